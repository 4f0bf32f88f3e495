// The browser's lines: the record number, date, time, step, result, learner,
// name, grade label and site, and the roster as the browser reads it.
#include "signin/recordlist.h"

#include "foundation/gradefile.h"
#include "support/fakes.h"

namespace {
QString rosterLine(int n, int year, const QString& name, int flag = 0)
{
    return QStringLiteral("%1,%2,0,0,\"%3\",%4,\"\",\"\"\r\n").arg(n).arg(year).arg(name).arg(flag);
}

GradeRecord siteRecord(int learner, int step, int seconds, const char* site)
{
    GradeRecord g = playRecord(QDate(2026, 12, 5), QTime(9, 5, 7), learner, step, seconds);
    g.siteTag = gradeTextField(QString::fromUtf8(site));
    return g;
}
}

class RecordLines : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Learner 12 is hidden at sign-in (flag 1) but the browser shows it.
        writeFile(QStringLiteral("新名簿.txt"),
                  rosterLine(7, 2018, QStringLiteral(" 山田太郎 ")) + rosterLine(12, 2013, QStringLiteral("佐藤花子さん"), 1)
                      + rosterLine(30, 1990, QStringLiteral("先生")));
        roster = readBrowserRoster(path(QStringLiteral("新名簿.txt")), 2026);
        site.hasCode = true;
        site.code = gradeTextField(QStringLiteral("12345"));
        site.text = QStringLiteral("青葉台教室");
    }
    BrowserRoster roster;
    SiteMark site;
};

TEST_F(RecordLines, ALineHoldsEveryFieldInItsPlace)
{
    const struct {
        qint64 record;
        int width;
        GradeRecord g;
        bool siteHasCode;
        const char* line;
    } cases[] = {
        {5, 4, siteRecord(7, 3, 48, "12345"), true,
         "   5 2026/12/05　  9:05:07ﾚﾍﾞﾙ3　   48秒 　   7 山田太郎　　 小２++青葉台教室"},
        {12, 4, siteRecord(12, 11, 1234, "99999"), true,
         "  12 2026/12/05　  9:05:07ﾚﾍﾞﾙ11　 1234秒 　  12 佐藤花子さん 中１++他塾"},
        // Not in the roster: five full-width blanks, no grade label; a
        // grown-up's grade has no label either.
        {3, 4, siteRecord(44, 2, 90000, "12345"), true,
         "   3 2026/12/05　  9:05:07ﾚﾍﾞﾙ2　90000秒 　  44 　　　　　 ++青葉台教室"},
        {3, 4, siteRecord(30, 2, 60, "12345"), true,
         "   3 2026/12/05　  9:05:07ﾚﾍﾞﾙ2　   60秒 　  30 先生　　　　 ++青葉台教室"},
        // Without a site code every record is another site's, blanks too.
        {3, 4, siteRecord(7, 2, 60, ""), false,
         "   3 2026/12/05　  9:05:07ﾚﾍﾞﾙ2　   60秒 　   7 山田太郎　　 小２++他塾"},
        // Numbers wider than their fields are shown whole, never cut: the
        // record above 9999, a learner outside the tables, a long result.
        {12345, 5, siteRecord(-3, 2, 123456, "12345"), true,
         "12345 2026/12/05　  9:05:07ﾚﾍﾞﾙ2　123456秒 　  -3 　　　　　 ++青葉台教室"},
        {7, 5, siteRecord(32000, 2, 60, "12345"), true,
         "    7 2026/12/05　  9:05:07ﾚﾍﾞﾙ2　   60秒 　32000 　　　　　 ++青葉台教室"},
    };
    for (const auto& c : cases) {
        SiteMark s = site;
        s.hasCode = c.siteHasCode;
        EXPECT_EQ(recordLine(c.record, c.width, c.g, roster, s), QString::fromUtf8(c.line));
    }
}

TEST_F(RecordLines, TheChooserOffersEveryRosterLearnerAndNamesTheNumberBeforeTheSlash)
{
    EXPECT_EQ(roster.chooser, (QStringList{QStringLiteral("7 /  山田太郎"), QStringLiteral("12 /  佐藤花子さん"),
                                           QStringLiteral("30 /  先生")}));
    const struct { const char* text; int learner; } cases[] = {
        {"12 /  佐藤花子さん", 12}, {"7/x", 7}, {" 8.5 / x", 8}, {"9.5/", 10}, {"山田", 0}, {"/ 山田", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooserLearner(QString::fromUtf8(c.text)), c.learner) << c.text;
}

TEST(RecordListingOrder, ListsEveryStepButZeroInRecordOrderWithWideNumbersPadded)
{
    QByteArray bytes;
    for (int k = 1; k <= 10001; ++k)
        bytes += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), 7, k % 1000 == 0 ? 0 : 2, k));
    RecordListing l;
    l.setRecords(bytes);
    ASSERT_EQ(l.count(), 10001 - 10) << "step-0 records are not listed";
    EXPECT_EQ(l.numberWidth(), 5);
    EXPECT_EQ(l.recordNumber(998), 999);
    EXPECT_EQ(l.recordNumber(999), 1001) << "record 1000 (step 0) left out";
    EXPECT_EQ(l.record(999).result, 1001);
    EXPECT_EQ(l.recordBytes(999), bytes.mid(1000 * kGradeRecordSize, kGradeRecordSize));
    BrowserRoster none;
    SiteMark site;
    // The lines sorted as text stand in record order.
    QStringList lines;
    for (int i = 0; i < l.count(); ++i)
        lines << l.line(i, none, site);
    QStringList sorted = lines;
    sorted.sort();
    EXPECT_EQ(sorted, lines);
}

TEST(RecordListingOrder, OnlyStepZeroIsLeftOutWhateverTheStepsBytes)
{
    // A step is two bytes: 256 has a zero low byte, -256 a zero low byte
    // and a high byte of all ones; only both bytes zero is step 0.
    const int steps[] = {0, 256, -256, -1, 1, 0, 32767, -32768};
    QByteArray bytes;
    for (int k = 0; k < int(std::size(steps)); ++k)
        bytes += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), 7, steps[k], 100 + k));
    RecordListing l;
    l.setRecords(bytes);
    std::vector<qint64> listed;
    for (int i = 0; i < l.count(); ++i) {
        listed.push_back(l.recordNumber(i));
        EXPECT_EQ(l.record(i).step, steps[l.recordNumber(i) - 1]);
    }
    EXPECT_EQ(listed, (std::vector<qint64>{2, 3, 4, 5, 7, 8}));
}
