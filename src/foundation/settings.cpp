#include "settings.h"

#include "edition.h"
#include "progselbas.h"
#include "sounds.h"
#include "state.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <limits>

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

QStringList standardsColumnCaptions()
{
    return {QStringLiteral("目標Time"), QStringLiteral("最低Time"), QStringLiteral("ｸﾘｱﾎﾟｲﾝﾄ"),
            QStringLiteral("ｸﾘｱ回数"),  QStringLiteral("ﾎﾟｲﾝﾄ倍率"), QStringLiteral("禁回"),
            QStringLiteral("禁点"),     QStringLiteral("判期間"),   QStringLiteral("禁期間")};
}

QString standardsColumnName(int column)
{
    const QStringList captions = standardsColumnCaptions();
    if (column >= 1 && column <= captions.size())
        return QStringLiteral("%1列目「%2」").arg(column).arg(captions[column - 1]);
    return QStringLiteral("%1列目").arg(column);
}

namespace {
// A window of days reaches back from now over dates: more days than any
// calendar holds is no window but a mistake in the file.
void checkDays(const ItemReader& in, const Var& days)
{
    constexpr double kMostDays = 1e9;
    if (!(std::fabs(days.toDouble()) <= kMostDays))
        in.fail(QStringLiteral("日数 %1 が大きすぎます。").arg(days.toText()));
}
}

StandardsTable parseStandardsTable(const QString& text, const QString& pathForMessages)
{
    StandardsTable t;
    ItemReader in(text, pathForMessages);
    int r = -1;
    while (!in.atEnd()) {
        ++r;
        if (r > kMaxStep) {
            in.next();
            in.fail(QStringLiteral("行が多すぎます（見出しと段階1～%1の%2行までです）。").arg(kMaxStep).arg(kStepSlots));
        }
        // A refusal names the column the teacher has to look at.
        int column = 0;
        try {
            column = 1;
            t.passTimeA[r] = in.nextInt32();
            column = 2;
            t.passTimeB[r] = in.nextInt32();
            // Five times the lowest pass time is the drill's time limit.
            if (qint64(t.passTimeB[r]) * 5 > std::numeric_limits<qint32>::max()
                || qint64(t.passTimeB[r]) * 5 < std::numeric_limits<qint32>::min())
                in.fail(QStringLiteral("最低タイム %1 が大きすぎます（その5倍が制限時間です）。").arg(t.passTimeB[r]));
            column = 3;
            t.targetPoints[r] = in.nextInt32();
            column = 4;
            t.targetPlays[r] = in.nextInt16();
            column = 5;
            t.pointRate[r] = in.nextSingle();
            column = 6;
            t.overdoPlayLimit[r] = in.next();
            column = 7;
            t.overdoPointLimit[r] = in.next();
            column = 8;
            t.passJudgeDays[r] = in.next();
            checkDays(in, t.passJudgeDays[r]);
            column = 9;
            t.overdoJudgeDays[r] = in.next();
            checkDays(in, t.overdoJudgeDays[r]);
            column = 10;
            t.standardsSpare10[r] = in.next();
            column = 11;
            t.standardsSpare11[r] = in.next();
            column = 12;
            t.standardsSpare12[r] = in.next();
        } catch (const DataFileError& e) {
            throw e.inField(standardsColumnName(column));
        }
    }
    t.lines = r + 1;
    return t;
}

void applyStandardsTable(const StandardsTable& t)
{
    for (int r = 0; r < t.lines; ++r) {
        G.passTimeA[r] = t.passTimeA[r];
        G.passTimeB[r] = t.passTimeB[r];
        G.targetPoints[r] = t.targetPoints[r];
        G.targetPlays[r] = t.targetPlays[r];
        G.pointRate[r] = t.pointRate[r];
        G.overdoPlayLimit[r] = t.overdoPlayLimit[r];
        G.overdoPointLimit[r] = t.overdoPointLimit[r];
        G.passJudgeDays[r] = t.passJudgeDays[r];
        G.overdoJudgeDays[r] = t.overdoJudgeDays[r];
        G.standardsSpare10[r] = t.standardsSpare10[r];
        G.standardsSpare11[r] = t.standardsSpare11[r];
        G.standardsSpare12[r] = t.standardsSpare12[r];
    }
}

QString standardsTablePath()
{
    return G.progDataFolder + QStringLiteral("タイム回数データ.txt");
}

void loadStandardsTable(const QString& path)
{
    // The whole file is parsed before any array changes, so a bad file
    // leaves the arrays as they were.
    applyStandardsTable(parseStandardsTable(readDataFileText(path), path));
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
        ItemReader in = ItemReader::open(G.dataRoot + QStringLiteral("共通データ.txt"));
        G.schoolYearStartMonth = in.next();
        const QString item2 = in.nextText();
        G.showFlag2Learners = in.next();
        in.next(); // item 4 has no effect
        in.next(); // item 5: the older revision's key-file folder, read by its teacher panel
        const Var item6 = in.next();
        for (int item = 7; item <= 10; ++item)
            in.next();
        if (!edition().older())
            // As read: an unquoted 0123 is the number 123, and "123" is what
            // the teacher types (a "0" typed on the step menu leaves it).
            G.teacherPassword = item6;
        QString code;
        splitSiteCode(item2, code, G.siteText);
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
