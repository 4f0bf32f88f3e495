#include "settings.h"

#include "commonsettings.h"
#include "edition.h"
#include "progselbas.h"
#include "sounds.h"
#include "standardstable.h"
#include "state.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The product line's name; a path holding it is never a development folder.
const QString kProductLine = QStringLiteral("Veltaro");
// A program folder whose path holds this marker reads its data from the
// development data path below the root of its drive.
const QString kDevMarker = QStringLiteral("開発作業");
const QString kDevDataPath = QStringLiteral("開発作業/データ/");

QString lastComponent(const QString& path)
{
    QString p = path;
    while (p.endsWith(u'/') && p.size() > 1)
        p.chop(1);
    return p.mid(p.lastIndexOf(u'/') + 1);
}
}

void splitSiteCode(const QString& item, QString& siteCode, QString& siteText)
{
    const QString head = item.left(5);
    if (leadingNumber(head) != 0) {
        siteCode = head;
        siteText = item.mid(5);
    } else {
        siteCode.clear();
        siteText = item;
    }
}

quint32 seasonColourFor(const QDate& d)
{
    switch (d.month()) {
    case 1: case 2: return 0x000080FF;
    case 3: case 4: case 5: return 0x00C0FFC0;
    case 6: case 7: case 8: return 0x00C0C000;
    case 9: case 10: case 11: return 0x000040C0;
    default: return 0x00C0FFC0;
    }
}

bool isDevFolder(const QString& programFolder)
{
    return !programFolder.contains(kProductLine, Qt::CaseSensitive)
        && programFolder.contains(kDevMarker, Qt::CaseSensitive);
}

QString devDataRoot(const QString& programFolder)
{
    const qsizetype first = programFolder.indexOf(u'/');
    return programFolder.left(first + 1) + kDevDataPath;
}

namespace {
// Item 1 of the path file, the data root, is the start of every other data
// file's path.  A damaged or mistyped one is the path file's fault, and the
// message says so rather than name a common-settings file that was never
// there.  A data root that is a folder is taken as it stands.
void checkDataRoot(const ItemReader& in, const QString& root)
{
    const QString what = QStringLiteral("1番目の項目（データフォルダの場所）");
    for (const QChar c : root) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            in.fail(what + QStringLiteral("に制御文字があります。ファイルが壊れているかもしれません。"
                                          "データフォルダの場所を書き直してください。"));
    }
    if (root.isEmpty())
        in.fail(what + QStringLiteral("が空です。データフォルダの場所を「/」で終えて書いてください。"));
    if (!root.endsWith(u'/'))
        in.fail(what + QStringLiteral("「%1」が「/」で終わっていません。末尾に「/」を付けてください。")
                           .arg(root));
    QString folder = root;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QFileInfo info(folder);
    if (!info.exists())
        in.fail(what + QStringLiteral("に書かれたフォルダ「%1」がありません。").arg(root));
    if (!info.isDir())
        in.fail(what + QStringLiteral("「%1」はフォルダではありません。").arg(root));
}
}

namespace Main1 {

void LoadSettings()
{
    const QString programFolder = QDir::cleanPath(services().programFolder);
    G.appPathSlash = programFolder + u'/';

    {
        ItemReader in = ItemReader::open(QDir::cleanPath(G.appPathSlash + QStringLiteral("../パスデータ.txt")));
        G.dataRoot = in.nextText();
        // A development folder has its data root of its own.
        if (G.devFolderMode != 1)
            checkDataRoot(in, G.dataRoot);
        for (int item = 2; item <= 10; ++item)
            in.next();
    }
    if (G.devFolderMode == 1)
        G.dataRoot = devDataRoot(programFolder);

    {
        const CommonSettings common = readCommonSettings(G.dataRoot);
        G.schoolYearStartMonth = common.value(kCommonSchoolYearStartMonth);
        G.showFlag2Learners = common.value(kCommonShowFlag2Learners);
        // Item 4 has no effect; item 5 is the older revision's key-file
        // folder, which its teacher panel reads itself.
        if (!edition().older())
            // As read: an unquoted 0123 is the number 123, and "123" is what
            // the teacher types (a "0" typed on the step menu leaves it).
            G.teacherPassword = common.value(kCommonTeacherPassword);
        QString code;
        splitSiteCode(common.text(kCommonSite), code, G.siteText);
        G.siteCode = code.isEmpty() ? Var() : Var(code);
    }

    const QString ownName = lastComponent(programFolder);
    G.progDataFolder = G.devFolderMode == 1 ? G.appPathSlash : G.dataRoot + ownName + u'/';
    G.soundFolder = G.dataRoot + QStringLiteral("音フォルダ/");
    services().printFolder = G.dataRoot + QStringLiteral("印刷/");

    progselbas::InitRegion();
    loadStandardsTable(standardsTablePath());
    LoadSoundTable();
}

}
