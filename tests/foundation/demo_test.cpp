/*
 * Checks the demo installation written by layOutDemo. Each edition must load its settings, pass
 * standards and sound files from it, and its sample grade records must fall before the moment of
 * the layout. The worksheet source written for each edition must list only the regions its region
 * file would ask. Every test lays out into its own folder under the test's path.
 */
#include "demolayout.h"
#include "editions/editions.h"
#include "foundation/settings.h"
#include "foundation/sounds.h"
#include "support/fakes.h"
#include "platform/dates.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>

// The demo installation that ./run.sh lays out loads in every edition.
class DemoInstallation : public ProgramTest {};

TEST_F(DemoInstallation, LoadsInEveryEdition)
{
    // One tool lays out everything, the sounds included: an installation
    // laid out by hand with it starts.
    layOutDemo(path(QStringLiteral("demo")), QString(), QStringLiteral(EDITIONS_SOURCE_DIR));
    for (const QString& ed : editionNames()) {
        // Shared state is reset so values loaded for one edition cannot satisfy the checks for the
        // next.
        G = SharedState();
        useEdition(ed);
        // LoadSettings finds demo/data from the edition's program folder, as the next checks show.
        services().programFolder = path(QStringLiteral("demo/") + ed);
        Main1::LoadSettings();
        EXPECT_EQ(G.dataRoot, path(QStringLiteral("demo/data/")));
        EXPECT_EQ(G.progDataFolder, path(QStringLiteral("demo/data/") + ed + u'/'));
        EXPECT_EQ(G.siteCode.toText(), QStringLiteral("12345"));
        EXPECT_EQ(G.siteText, QStringLiteral("青葉台教室"));
        const int steps = edition().stepCount;
        // Step 1 has no standard. Every later step needs a positive A time, a B time no shorter
        // than A, and a positive point rate.
        for (int s = 2; s <= steps; ++s) {
            EXPECT_GT(G.standards.passTimeA[s], 0) << ed.toStdString() << " step " << s;
            EXPECT_GE(G.standards.passTimeB[s], G.standards.passTimeA[s]);
            EXPECT_GT(G.standards.pointRate[s], 0.0f);
        }
        EXPECT_EQ(G.standards.passTimeA[steps + 1], 0) << "no line beyond the catalogue";
        // Sound table rows start at 1. Each row's names are read up to its first empty column, and
        // each name must have a .wav file.
        for (int c = 1; c < int(G.soundTable.size()); ++c)
            for (int i = 1; i < kSoundCountColumn && !G.soundTable[c][i].isEmpty(); ++i)
                EXPECT_TRUE(QFile::exists(G.soundFolder + G.soundTable[c][i] + QStringLiteral(".wav")))
                    << G.soundTable[c][i].toStdString();
        for (const QString& fixed : {QStringLiteral("最高1"), QStringLiteral("合格")})
            EXPECT_TRUE(QFile::exists(G.soundFolder + fixed + QStringLiteral(".wav"))) << fixed.toStdString();
        EXPECT_FALSE(G.soundTable[kCorrectSound][1].isEmpty()) << "the sound list names sounds";
        // Older editions carry no teacher password; newer ones carry a non-empty one.
        if (edition().older())
            EXPECT_TRUE(G.teacherPassword.isEmpty());
        else
            EXPECT_FALSE(G.teacherPassword.toText().isEmpty());
    }
}

TEST_F(DemoInstallation, SamplePlaysLieBeforeTheMomentOfTheLayout)
{
    // A morning run, and one just after midnight.
    for (const QTime& at : {QTime(8, 30), QTime(0, 0, 3)}) {
        // At 00:00:03 only three seconds of the layout day have passed, yet some records must
        // still fall on that day and before that moment.
        const QDateTime laidOutAt(QDate(2026, 12, 12), at);
        const QString demo = path(QStringLiteral("demo") + at.toString(QStringLiteral("HHmmss")));
        layOutDemo(demo, QString(), QStringLiteral(EDITIONS_SOURCE_DIR), laidOutAt);
        QFile f(demo + QStringLiteral("/data/Talvora/成績累積データ.dat"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_GT(bytes.size(), 0);
        int today = 0;
        // Only whole records are decoded; a trailing partial record would be skipped.
        for (qsizetype at = 0; at + kGradeRecordSize <= bytes.size(); at += kGradeRecordSize) {
            const GradeRecord r = decodeGradeRecord(bytes.constData() + at);
            const QDateTime played(oaToDate(r.date), oaToTime(r.time));
            EXPECT_LT(played, laidOutAt) << played.toString(Qt::ISODate).toStdString();
            if (played.date() == laidOutAt.date())
                ++today;
        }
        EXPECT_GT(today, 0) << "the listings of today have something to show";
    }
}

TEST_F(DemoInstallation, TheWorksheetSourceListsTheAskedRegionsOfTheRegionFile)
{
    // The region file as the drill reads it: regions 1 to 4 (the sea and the
    // land around the map) and regions of group 0 are never asked, whatever
    // their group; names keep their characters, quoted or not; a second
    // name "*" is none.
    const QString regions = QStringLiteral(
        "1,\"海\",\"*\",1,1,0\r\n"
        "0,\"陸\",\"*\",2,2,0\r\n"
        "0,\"湖\",\"*\",3,3,0\r\n"
        "2,\"外国\",\"島\",4,4,0\r\n"
        "2,007,\"*\",10,10,0\r\n"
        "0,\"飛び地\",\"*\",11,11,0\r\n"
        "3,甲州,かい,20,20,x\r\n"
        "1,\"北島\",\"北\",30.5,30,0\r\n");
    const QString editions = path(QStringLiteral("editions"));
    for (const QString& ed : editionNames()) {
        QDir().mkpath(editions + u'/' + ed);
        QFile f(editions + u'/' + ed + QStringLiteral("/regions.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(regions.toUtf8());
    }
    layOutDemo(path(QStringLiteral("demo")), QString(), editions);
    for (const QString& ed : editionNames()) {
        const QString csv = readDataFileText(path(QStringLiteral("demo/") + ed + QStringLiteral("/プロト.csv")));
        // Regions 1 to 4 and the group-0 region 飛び地 are left out. 007 stays as text, a "*" second
        // name becomes an empty text, and neither the coordinates nor the last item are carried
        // over.
        EXPECT_EQ(csv, QStringLiteral("2,\"007\",\"\",\"\",,,,,\r\n"
                                      "3,\"甲州\",\"かい\",\"\",,,,,\r\n"
                                      "1,\"北島\",\"北\",\"\",,,,,\r\n"))
            << ed.toStdString();
    }
}
