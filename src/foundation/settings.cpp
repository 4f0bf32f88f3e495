#include "settings.h"

#include "edition.h"
#include "progselbas.h"
#include "sounds.h"
#include "state.h"
#include "platform/services.h"
#include "platform/textfile.h"

#include <QDir>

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

void loadStandardsTable(const QString& path)
{
    ItemReader in = ItemReader::open(path);
    int r = -1;
    while (!in.atEnd()) {
        ++r;
        if (r > kMaxStep) {
            in.next();
            in.fail(QStringLiteral("行が多すぎます（見出しと段階1～%1の%2行までです）。").arg(kMaxStep).arg(kStepSlots));
        }
        G.passTimeA[r] = in.nextInt32();
        G.passTimeB[r] = in.nextInt32();
        G.targetPoints[r] = in.nextInt32();
        G.targetPlays[r] = in.nextInt16();
        G.pointRate[r] = in.nextSingle();
        G.overdoPlayLimit[r] = in.next();
        G.overdoPointLimit[r] = in.next();
        G.passJudgeDays[r] = in.next();
        G.overdoJudgeDays[r] = in.next();
        G.standardsSpare10[r] = in.next();
        G.standardsSpare11[r] = in.next();
        G.standardsSpare12[r] = in.next();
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
    loadStandardsTable(G.progDataFolder + QStringLiteral("タイム回数データ.txt"));
    LoadSoundTable();
}

}
