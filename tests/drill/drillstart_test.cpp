// A drill that its data cannot run says why, in Japanese, naming the file,
// and goes back to the step menu; nothing is recorded and nothing crashes.
#include "drillharness.h"

class DrillStart : public DrillTest {
protected:
    // Starts `step` and expects the drill to refuse; returns the message.
    QString refused(int step)
    {
        messages.clear();
        MainFrm* f = startDrill(step);
        EXPECT_EQ(f, nullptr);
        EXPECT_FALSE(Forms::isLoaded(FormName::MainFrm));
        EXPECT_TRUE(stepMenuShown());
        EXPECT_EQ(programEnds, 0);
        EXPECT_TRUE(gradeRecords().empty());
        EXPECT_EQ(messages.size(), 1u);
        return messages.empty() ? QString() : messages.back().text;
    }
    void writeRegions(const QString& text) { writeFile(QStringLiteral("prog/Talvora/開発.txt"), text); }
};

TEST_F(DrillStart, MalformedRegionFileNamesTheFileAndLine)
{
    struct Case { QString text; QString fragment; };
    const Case cases[] = {
        {QStringLiteral("0,\"海\",\"*\",1,1,0\r\n0,\"陸\",\"*\",2,2,0\r\n12,\"島\",\"*\",3,3,0\r\n"),
         QStringLiteral("3行目")},
        {QStringLiteral("0,\"海\",\"*\",1,1,0\r\n1,\"島\",\"*\",3\r\n"), QStringLiteral("2行目")},
    };
    for (const Case& c : cases) {
        writeRegions(c.text);
        const QString m = refused(2);
        EXPECT_TRUE(m.contains(QStringLiteral("開発.txt"))) << m.toStdString();
        EXPECT_TRUE(m.contains(c.fragment)) << m.toStdString();
    }
    QFile::remove(path(QStringLiteral("prog/Talvora/開発.txt")));
    EXPECT_TRUE(refused(1).contains(QStringLiteral("ファイルがありません")));
}

TEST_F(DrillStart, DataThatCannotFillTheDrillIsRefused)
{
    // Group 2 has no regions; eight regions in all cannot fill ten questions.
    QString text;
    for (int i = 1; i <= 4; ++i)
        text += QStringLiteral("0,\"外%1\",\"*\",1,1,0\r\n").arg(i);
    for (int i = 1; i <= 8; ++i)
        text += QStringLiteral("%1,\"地%2\",\"*\",%3,%3,0\r\n").arg(i <= 4 ? 1 : 3).arg(i).arg(10 * i);
    writeRegions(text);
    const QString m4 = refused(4);
    EXPECT_TRUE(m4.contains(QStringLiteral("開発.txt")));
    EXPECT_TRUE(m4.contains(QStringLiteral("グループ2"))) << m4.toStdString();
    EXPECT_TRUE(refused(9).contains(QStringLiteral("8")));
    EXPECT_TRUE(refused(8).contains(QStringLiteral("10問")));
    // Steps its data can fill still run.
    MainFrm* f = startDrill(2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(G.questionCount, 4);
}

TEST_F(DrillStart, NoLowestPassTimeMeansNoTimeLimit)
{
    G.standards.passTimeB[3] = 0;
    const QString m = refused(3);
    EXPECT_TRUE(m.contains(QStringLiteral("タイム回数データ.txt"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("地域１－２")));
    // A practice step has its own limit and does not need one.
    G.standards.passTimeB[1] = 0;
    EXPECT_NE(startDrill(1), nullptr);
}

TEST_F(DrillStart, RetryFromTheResultScreenThatCannotStartLeavesNoBackdrop)
{
    G.standards.passTimeB[2] = 0;
    Forms::show<BASEFRM>();
    Forms::unload(FormName::seisekitime1);
    G.currentStep = 2;
    Main1::StartDrill();
    EXPECT_FALSE(Forms::isLoaded(FormName::MainFrm));
    EXPECT_FALSE(Forms::isLoaded(FormName::BASEFRM));
    EXPECT_TRUE(stepMenuShown());
}
