#include "demolayout.h"
#include "soundset.h"
#include "editions/editions.h"
#include "foundation/settings.h"
#include "support/fakes.h"

// The demo installation that ./run.sh lays out loads in every edition.
class DemoInstallation : public ProgramTest {};

TEST_F(DemoInstallation, LoadsInEveryEdition)
{
    layOutDemo(path(QStringLiteral("demo")), QString(), QStringLiteral(EDITIONS_SOURCE_DIR));
    makeDemoSounds(path(QStringLiteral("demo/data/音フォルダ")));
    for (const QString& ed : editionNames()) {
        G = SharedState();
        useEdition(ed);
        services().programFolder = path(QStringLiteral("demo/") + ed);
        Main1::LoadSettings();
        EXPECT_EQ(G.dataRoot, path(QStringLiteral("demo/data/")));
        EXPECT_EQ(G.progDataFolder, path(QStringLiteral("demo/data/") + ed + u'/'));
        EXPECT_EQ(G.siteCode.toText(), QStringLiteral("12345"));
        EXPECT_EQ(G.siteText, QStringLiteral("青葉台教室"));
        const int steps = edition().stepCount;
        for (int s = 2; s <= steps; ++s) {
            EXPECT_GT(G.passTimeA[s], 0) << ed.toStdString() << " step " << s;
            EXPECT_GE(G.passTimeB[s], G.passTimeA[s]);
            EXPECT_GT(G.pointRate[s], 0.0f);
        }
        EXPECT_EQ(G.passTimeA[steps + 1], 0) << "no line beyond the catalogue";
        if (edition().older())
            EXPECT_TRUE(G.teacherPassword.isEmpty());
        else
            EXPECT_FALSE(G.teacherPassword.toText().isEmpty());
    }
}
