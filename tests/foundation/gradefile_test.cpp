#include "foundation/gradefile.h"
#include "foundation/statistics.h"
#include "support/fakes.h"
#include "platform/dates.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {
QByteArray fileBytes(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class GradeFileTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        writeBytes(QStringLiteral("data/Talvora/.keep"), QByteArray());
    }
    QString gradePath() const { return path(QStringLiteral("data/Talvora/成績累積データ.dat")); }
};

TEST_F(GradeFileTest, AppendWritesTheRecordByteByByte)
{
    setNow(QDateTime(QDate(2026, 12, 12), QTime(18, 0, 0)));
    G.currentLearner = 1234;
    G.currentStep = 7;
    G.resultTime = 0x01020304;
    Main1::AppendGradeRecord();

    const QByteArray b = fileBytes(gradePath());
    ASSERT_EQ(b.size(), 44) << "the first append creates the file and writes record 1 at byte 0";
    double date, time;
    std::memcpy(&date, b.constData(), 8);
    std::memcpy(&time, b.constData() + 8, 8);
    EXPECT_EQ(date, toOaDate(QDate(2026, 12, 12)));
    EXPECT_EQ(time, 0.75);
    EXPECT_EQ(b.mid(16, 2), QByteArray::fromHex("d204")) << "learner 1234, little-endian";
    EXPECT_EQ(b.mid(18, 2), QByteArray::fromHex("0700"));
    EXPECT_EQ(b.mid(20, 4), QByteArray::fromHex("04030201"));
    EXPECT_EQ(b.mid(24, 15), QByteArray("          0    ")) << "no site code: blanks but byte 34 \"0\"";
    EXPECT_EQ(b.mid(39, 5), QByteArray(5, '\0'));
}

TEST_F(GradeFileTest, AppendGoesAfterTheLastWholeRecord)
{
    // Two records and 12 stray bytes: the new record is record 3 at byte 88.
    QByteArray old(100, 'x');
    writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), old);
    G.currentLearner = 5;
    G.currentStep = 2;
    G.resultTime = 61;
    Main1::AppendGradeRecord();
    const QByteArray b = fileBytes(gradePath());
    ASSERT_EQ(b.size(), 132);
    EXPECT_EQ(b.left(88), old.left(88));
    const GradeRecord r = decodeGradeRecord(b.constData() + 88);
    EXPECT_EQ(r.learner, 5);
    EXPECT_EQ(r.step, 2);
    EXPECT_EQ(r.result, 61);
}

TEST_F(GradeFileTest, CountPlaysOfAnEmptyOrMissingFile)
{
    Main1::CountPlays();
    EXPECT_TRUE(QFileInfo::exists(gradePath())) << "the reader creates the missing file";
    EXPECT_EQ(G.recordCount, 0);
    EXPECT_EQ(G.learnerBestTimes[stepLearnerIndex(3, 17)].toDouble(), kNoRecord);
    EXPECT_EQ(G.stepBestTimes[3].toDouble(), kNoRecord);
    EXPECT_EQ(G.totalPlays[stepLearnerIndex(3, 17)], 0);
}
