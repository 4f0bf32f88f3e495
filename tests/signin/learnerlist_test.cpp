// The roster file, the shared roster tables and the list lines of the
// sign-in form, without a window.
#include "signin/learnerlist.h"

#include "foundation/state.h"
#include "platform/textfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sys/stat.h>

namespace {
// List lines pad short names and blank counts with this character, so the expected strings below
// build their padding from it with repeated() instead of holding invisible characters.
const QString kFW = QStringLiteral("\u3000");  // full-width blank

// Builds rosters from text lines in memory, stores them into the shared state G and renders their
// list lines, so each test can check parsing, the shared tables and the display without a window.
class RosterTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Grades come from this school year and the birth year. For example, a learner born in
        // 2016 is in grade 2026 − 2016 − 6 = 4 and shows as 小４. Every expected label below relies
        // on 2026, which show() also passes to listOrder.
        G.schoolYear = Var(2026);
        // Flag-2 lines stay out of the list unless a test turns this on, as the flag test does.
        G.showFlag2Learners = Var(0);
    }
    // The path is only a label that messages can name; nothing is read from it. The result is a
    // shared pointer to const because storeRoster takes the parsed file that way.
    static std::shared_ptr<const RosterFile> parse(const QStringList& lines)
    {
        auto f = std::make_shared<RosterFile>();
        f->path = QStringLiteral("/data/新名簿.txt");
        int n = 0;
        for (const QString& l : lines)
            parseRosterLine(l, ++n, *f);
        return f;
    }
    // The visible lines and their parallel lines, as the list shows them.
    struct Lines { QStringList visible, parallel; };
    // listOrder returns indices into work in screen order for school year 2026 and the filter. The
    // default 全学年 takes every grade. The parallel line is the visible line plus "*" and the
    // learner number.
    static Lines show(const WorkList& work, const QString& filter = QStringLiteral("全学年"))
    {
        Lines l;
        for (int i : listOrder(work, 2026, filter)) {
            l.visible << visibleLine(work[i]);
            l.parallel << parallelLine(work[i]);
        }
        return l;
    }
    QStringList listed(const QStringList& lines, int mode, const QString& filter = QStringLiteral("全学年"))
    {
        // Storing also rewrites the shared roster tables in G, so every call replaces what an
        // earlier call stored.
        return show(storeRoster(parse(lines), mode).work, filter).visible;
    }
    // Writes one learner's four counters for one step at the slot stepLearnerIndex gives. The list
    // later sums these over all steps of that learner.
    static void addStats(int learner, int step, float todayPlays, int todayPoints, int totalPlays, int totalPoints)
    {
        const int i = stepLearnerIndex(step, learner);
        G.todayPlays[i] = todayPlays;
        G.todayPoints[i] = todayPoints;
        // The total-plays table holds 16-bit values; the counts used here are small.
        G.totalPlays[i] = qint16(totalPlays);
        G.totalPoints[i] = totalPoints;
    }
};

// Builds a well-formed eight-item line with the number, the birth year, two zero spare numbers,
// the quoted name, the flag and two empty quoted texts. For example, line(7, 2018, "山田太郎") gives
// 7,2018,0,0,"山田太郎",0,"","".
QString line(int n, int year, const QString& name, int flag = 0)
{
    return QStringLiteral("%1,%2,0,0,\"%3\",%4,\"\",\"\"").arg(n).arg(year).arg(name).arg(flag);
}
}

// Text items are padded to 20 characters or cut to 20. 山田太郎 gains 16 blanks, and the 22-letter
// full-width name keeps Ａ through Ｔ. A quoted number is still read as a number, and unquoted texts
// such as x and y are accepted.
TEST_F(RosterTest, SoundLinesAreReadWithTheirFieldsCutOrFilledToTwentyCharacters)
{
    const RosterFile f = *parse({QStringLiteral("12,2015,3,4,\"山田太郎\",0,\"メモ\",\"\""),
                          QStringLiteral("  "),  // a blank line is no record
                          QStringLiteral("\"13\",2014,,,\"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶ\",2,x,y")});
    // The streamed message is built only when the assertion fails, and then problems has an
    // element, so front() is valid.
    ASSERT_TRUE(f.problems.empty()) << f.problems.front().reason.toStdString();
    ASSERT_EQ(f.entries.size(), 2u);
    const RosterEntry& a = f.entries[0];
    EXPECT_EQ(a.line, 1);
    EXPECT_EQ(a.number, 12);
    EXPECT_EQ(a.birthYear, 2015);
    EXPECT_EQ(a.spareInt1, 3);
    EXPECT_EQ(a.spareInt2, 4);
    EXPECT_EQ(a.name, QStringLiteral("山田太郎") + QString(16, u' '));
    EXPECT_EQ(a.spareText1.size(), 20);
    const RosterEntry& b = f.entries[1];
    EXPECT_EQ(b.line, 3);
    EXPECT_EQ(b.number, 13);
    EXPECT_EQ(b.spareInt1, 0) << "an empty number item counts as 0";
    EXPECT_EQ(b.name, QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ"));
    EXPECT_EQ(b.displayFlag, 2);
}

TEST_F(RosterTest, MalformedLinesAreLeftOutWithTheirLineAndReason)
{
    struct Case { QString text; QString reasonHolds; };
    const Case cases[] = {
        {QStringLiteral("1,2015,0,0,\"七項目\",0,\"\""), QStringLiteral("7つしか")},
        {QStringLiteral("1,2015,0,0,\"九項目\",0,\"\",\"\",\"\""), QStringLiteral("8つより多く")},
        {QStringLiteral("0,2015,0,0,\"番号0\",0,\"\",\"\""), QStringLiteral("1～5000")},
        {QStringLiteral("5001,2015,0,0,\"番号5001\",0,\"\",\"\""), QStringLiteral("1～5000")},
        {QStringLiteral("-3,2015,0,0,\"負\",0,\"\",\"\""), QStringLiteral("1～5000")},
        {QStringLiteral("40000,2015,0,0,\"大\",0,\"\",\"\""), QStringLiteral("1～5000")},
        {QStringLiteral("7,2015,70000,0,\"大\",0,\"\",\"\""), QStringLiteral("3番目の項目「70000」が大きすぎます")},
        {QStringLiteral("7,2015,0,-40000,\"小\",0,\"\",\"\""), QStringLiteral("4番目の項目「-40000」が小さすぎます")},
        {QStringLiteral("7,2015,0,0,\"区分\",-32769,\"\",\"\""), QStringLiteral("表示区分）「-32769」が小さすぎます")},
        {QStringLiteral("7,15,0,0,\"二桁\",0,\"\",\"\""), QStringLiteral("4桁")},
        {QStringLiteral("7,20150,0,0,\"五桁\",0,\"\",\"\""), QStringLiteral("4桁")},
        {QStringLiteral("7,平成27,0,0,\"和暦\",0,\"\",\"\""), QStringLiteral("生まれ年")},
        {QStringLiteral("7,2015,0,0,\"区分\",a,\"\",\"\""), QStringLiteral("表示区分")},
        {QStringLiteral("7.5,2015,0,0,\"半端\",0,\"\",\"\""), QStringLiteral("生徒番号")},
    };
    for (const Case& c : cases) {
        // Each case parses afresh, so only this case's two lines are counted.
        const RosterFile f = *parse({line(1, 2015, QStringLiteral("良い行")), c.text});
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_EQ(f.entries.size(), 1u) << "the good line stays";
        ASSERT_EQ(f.problems.size(), 1u);
        EXPECT_EQ(f.problems[0].line, 2);
        EXPECT_TRUE(f.problems[0].reason.contains(c.reasonHolds)) << f.problems[0].reason.toStdString();
    }
}

TEST_F(RosterTest, ABadLineInTheFileNeverKeepsTheRestFromSigningIn)
{
    // Line 2 holds a byte pair that is not CP932; lines end in CR LF.
    QByteArray bytes = *cp932::encode(line(1, 2015, QStringLiteral("一郎")) + QStringLiteral("\r\n"));
    // This line is appended as raw bytes because it cannot come from encoding text.
    bytes += QByteArray("2,2015,0,0,\"\x85\x40\",0,\"\",\"\"\r\n");
    bytes += *cp932::encode(line(3, 2016, QStringLiteral("三郎")) + QStringLiteral("\r\n"));
    writeBytes(QStringLiteral("data/新名簿.txt"), bytes);

    const RosterFile f = *readRosterFile(path(QStringLiteral("data/新名簿.txt")));
    ASSERT_EQ(f.entries.size(), 2u);
    EXPECT_EQ(f.entries[1].number, 3);
    EXPECT_EQ(f.entries[1].line, 3);
    ASSERT_EQ(f.problems.size(), 1u);
    EXPECT_EQ(f.problems[0].line, 2);

    // The message names the file by its name and the failing line as 2行目.
    const QString m = rosterProblemsMessage(f.path, f.problems, RosterReader::SignIn);
    EXPECT_TRUE(m.contains(QStringLiteral("新名簿.txt"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("2行目"))) << m.toStdString();
}

TEST_F(RosterTest, EveryScreenTellsTheSameProblemsInOneWordingAndSaysWhatTheyMeanThere)
{
    // This gives two problems: learner number 0 out of range, and a line of only five items.
    const RosterFile f = *parse({line(1, 2015, QStringLiteral("一郎")), QStringLiteral("0,2015,0,0,\"零\",0,\"\",\"\""),
                                 QStringLiteral("2,2015,0,0,\"二郎\"")});
    ASSERT_EQ(f.problems.size(), 2u);
    const QString signIn = rosterProblemsMessage(f.path, f.problems, RosterReader::SignIn);
    const QString graph = rosterProblemsMessage(f.path, f.problems, RosterReader::Graph);
    const QString browser = rosterProblemsMessage(f.path, f.problems, RosterReader::Browser);
    // The heading and the lines with their reasons are the same words.
    auto heading = [](const QString& m) { return m.section(QStringLiteral("\r\n"), 0, 0); };
    auto reasons = [](const QString& m) { return m.section(QStringLiteral("\r\n"), 2); };
    for (const QString& m : {graph, browser}) {
        EXPECT_EQ(heading(m), heading(signIn));
        EXPECT_EQ(reasons(m), reasons(signIn));
    }
    EXPECT_TRUE(reasons(signIn).contains(QStringLiteral("2行目: 生徒番号 0 は 1～5000 の範囲にありません。")))
        << signIn.toStdString();
    // What a line left out means: the sign-in's list, the graph's list of
    // learners, and in the browser the names of the records.
    EXPECT_TRUE(signIn.contains(QStringLiteral("一覧に出ません")));
    EXPECT_TRUE(graph.contains(QStringLiteral("「他の人のデータを見る」")));
    EXPECT_FALSE(browser.contains(QStringLiteral("一覧"))) << browser.toStdString();
    EXPECT_TRUE(browser.contains(QStringLiteral("記録に名前")));
}

TEST_F(RosterTest, TextItemsKeepTheirCharactersAndAFinalEndMarkIsNoLine)
{
    // Texts written without quotes, one of them numeric, and a DOS
    // end-of-file mark on a line of its own, as an old editor leaves it.
    QByteArray bytes = *cp932::encode(QStringLiteral("1,2015,0,0,007,0,0012,メモ\r\n"
                                                     "2,2016,0,0,二郎,0,,\r\n"));
    // The mark follows the last CR LF and so stands alone as a final line. The read must neither
    // count it as a record nor report it.
    bytes += "\x1A";
    writeBytes(QStringLiteral("data/新名簿.txt"), bytes);
    const RosterFile f = *readRosterFile(path(QStringLiteral("data/新名簿.txt")));
    EXPECT_TRUE(f.problems.empty()) << rosterProblemsMessage(f.path, f.problems, RosterReader::SignIn).toStdString();
    ASSERT_EQ(f.entries.size(), 2u);
    // Unquoted items in text positions stay text, so leading zeros such as 007 and 0012 survive.
    EXPECT_EQ(f.entries[0].name, fixedText(QStringLiteral("007"), 20));
    EXPECT_EQ(f.entries[0].spareText1, fixedText(QStringLiteral("0012"), 20));
    EXPECT_EQ(f.entries[1].name, fixedText(QStringLiteral("二郎"), 20));
}

TEST_F(RosterTest, ARosterThatIsNoRegularFileIsOneProblemAndNeverBlocks)
{
    const QString fifo = path(QStringLiteral("data/新名簿.txt"));
    // mkfifo does not create parent directories, so the data directory is made first.
    QDir().mkpath(path(QStringLiteral("data")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A reader that opened a FIFO with a blocking open would wait for a writer forever. The test
    // therefore also checks that this call returns.
    const RosterFile f = *readRosterFile(fifo);
    EXPECT_TRUE(f.entries.empty());
    ASSERT_EQ(f.problems.size(), 1u);
    EXPECT_TRUE(f.problems[0].reason.contains(QStringLiteral("普通のファイルではありません"))) << f.problems[0].reason.toStdString();
}

TEST_F(RosterTest, AMissingRosterIsOneProblemNamingTheFile)
{
    const RosterFile f = *readRosterFile(path(QStringLiteral("nowhere/新名簿.txt")));
    EXPECT_TRUE(f.entries.empty());
    ASSERT_EQ(f.problems.size(), 1u);
    EXPECT_EQ(f.problems[0].line, 0);
    const QString m = rosterProblemsMessage(f.path, f.problems, RosterReader::SignIn);
    EXPECT_TRUE(m.contains(QStringLiteral("nowhere"))) << m.toStdString();
    // With no problems the message is empty, so callers can test isEmpty() before showing
    // anything.
    EXPECT_TRUE(rosterProblemsMessage(f.path, {}, RosterReader::SignIn).isEmpty());
}

TEST_F(RosterTest, SchoolYearTurnsInTheStartMonth)
{
    // Dates before the start month belong to the school year that began the calendar year before.
    // With start month 4, 31 March 2027 is still school year 2026, and 1 April starts 2027. With
    // start month 1, every date of 2027 is school year 2027.
    EXPECT_EQ(schoolYearOn(QDate(2027, 3, 31), Var(4)), 2026);
    EXPECT_EQ(schoolYearOn(QDate(2027, 4, 1), Var(4)), 2027);
    EXPECT_EQ(schoolYearOn(QDate(2027, 1, 5), Var(1)), 2027);
}

// gradeLabel gives a full-width label only for grades 0 to 10 and is empty otherwise. listLabel
// clamps to 幼- below −2 and 大+ from 13 up. fillWidth is 11 for grades up to 0 and 9 above in modes
// 0, 2 and 3, and always 9 in mode 1.
TEST_F(RosterTest, LabelsAndFillWidthsByGrade)
{
    struct Case { int grade; const char* full; const char* list; int fill0; };
    const Case cases[] = {
        {-5, "", "幼-", 11}, {-3, "", "幼-", 11}, {-2, "", "幼1", 11}, {-1, "", "幼2", 11},
        {0, "幼３", "幼3", 11}, {1, "小１", "小1", 9}, {6, "小６", "小6", 9}, {7, "中１", "中1", 9},
        {9, "中３", "中3", 9}, {10, "高１", "高1", 9}, {11, "", "高2", 9}, {12, "", "高3", 9}, {13, "", "大+", 9},
        {40, "", "大+", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(gradeLabel(c.grade), QString::fromUtf8(c.full));
        EXPECT_EQ(listLabel(c.grade), QString::fromUtf8(c.list));
        for (int mode : {0, 2, 3})
            EXPECT_EQ(fillWidth(c.grade, mode), c.fill0);
        EXPECT_EQ(fillWidth(c.grade, 1), 9);
    }
}

TEST_F(RosterTest, CountTextsKeepTheirWidthAndShowWideSumsWhole)
{
    // A zero leaves a blank of the same width as a number. The width holds when 回 and the
    // full-width blank each count as two half-width columns: "  3回" and five blanks both make
    // five. Numbers too wide for the field are shown whole, as with 1234回, 12345 and 123456789.
    EXPECT_EQ(todayPlaysText(0), QStringLiteral("     "));
    EXPECT_EQ(todayPlaysText(3), QStringLiteral("  3回"));
    EXPECT_EQ(todayPlaysText(123), QStringLiteral("123回"));
    EXPECT_EQ(todayPlaysText(1234), QStringLiteral("1234回"));
    EXPECT_EQ(todayPointsText(0), QStringLiteral("  ") + kFW);
    EXPECT_EQ(todayPointsText(25), QStringLiteral("  25"));
    EXPECT_EQ(todayPointsText(12345), QStringLiteral("12345"));
    EXPECT_EQ(totalPlaysText(0), QStringLiteral("     ") + kFW);
    EXPECT_EQ(totalPlaysText(12), QStringLiteral("   12回"));
    EXPECT_EQ(totalPointsText(0), QStringLiteral("       "));
    EXPECT_EQ(totalPointsText(130), QStringLiteral("    130"));
    EXPECT_EQ(totalPointsText(123456789), QStringLiteral("123456789"));
}

TEST_F(RosterTest, ListLinesOfEachDisplayMode)
{
    // Learner 7 has played; learner 8 has not, and shows blank fields.
    addStats(7, 2, 2, 20, 8, 100);
    // Learner 7's counters are summed over steps 2, 3 and 35. That gives today 3 plays and 25
    // points, and in total 12 plays and 130 points; step 35 adds nothing.
    addStats(7, 3, 1, 5, 4, 30);
    addStats(7, 35, 0, 0, 0, 0);
    const QStringList roster = {line(7, 2018, QStringLiteral("山田太郎")), line(8, 2019, QStringLiteral("佐藤花")),
                                line(9, 2021, QStringLiteral("幼児"))};
    struct Case { int mode; QStringList lines; };
    // Mode 0 shows today's plays over total plays, mode 1 today's points over total points, mode 2
    // today's points over today's plays, and mode 3 total points over total plays. Label, blank,
    // name and fill together make fillWidth characters. For example, in mode 0 幼2, a blank, 幼児 and
    // six fills make 3 + 2 + 6 = 11.
    const Case cases[] = {
        {0, {QStringLiteral("幼2 幼児") + kFW.repeated(6) + QStringLiteral("     /     ") + kFW,
             QStringLiteral("小1 佐藤花") + kFW.repeated(3) + QStringLiteral("     /     ") + kFW,
             QStringLiteral("小2 山田太郎") + kFW.repeated(2) + QStringLiteral("  3回/   12回")}},
        {1, {QStringLiteral("幼2 幼児") + kFW.repeated(4) + QStringLiteral("  ") + kFW + QStringLiteral("/       "),
             QStringLiteral("小1 佐藤花") + kFW.repeated(3) + QStringLiteral("  ") + kFW + QStringLiteral("/       "),
             QStringLiteral("小2 山田太郎") + kFW.repeated(2) + QStringLiteral("  25/    130")}},
        {2, {QStringLiteral("幼2 幼児") + kFW.repeated(6) + QStringLiteral("  ") + kFW + QStringLiteral("/     "),
             QStringLiteral("小1 佐藤花") + kFW.repeated(3) + QStringLiteral("  ") + kFW + QStringLiteral("/     "),
             QStringLiteral("小2 山田太郎") + kFW.repeated(2) + QStringLiteral("  25/  3回")}},
        {3, {QStringLiteral("幼2 幼児") + kFW.repeated(6) + QStringLiteral("       /     ") + kFW,
             QStringLiteral("小1 佐藤花") + kFW.repeated(3) + QStringLiteral("       /     ") + kFW,
             QStringLiteral("小2 山田太郎") + kFW.repeated(2) + QStringLiteral("    130/   12回")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(listed(roster, c.mode), c.lines);
    }
}

TEST_F(RosterTest, SharedTablesHoldTheRosterByNumberAndInFileOrder)
{
    // Learner number 30 is preset here to show that an empty grade label does not overwrite the
    // entry.
    G.learnerGradeLabels[30] = QStringLiteral("前のまま");
    const WorkList work = storeRoster(parse({line(20, 2016, QStringLiteral(" 田中 ")),
                                                          line(30, 1990, QStringLiteral("先生"), 9),
                                                          line(10, 2018, QStringLiteral("鈴木"))}),
                                                   0).work;
    // rosterCount counts only listed lines. rosterOrder and rosterRecords are 1-based and keep
    // file order, so 20 comes before 10.
    EXPECT_EQ(G.rosterCount.toDouble(), 2);
    EXPECT_EQ(G.rosterOrder[1].toDouble(), 20);
    EXPECT_EQ(G.rosterOrder[2].toDouble(), 10);
    EXPECT_EQ(G.rosterRecords[2].number.toDouble(), 10);
    EXPECT_EQ(G.rosterRecords[2].birthYear.toDouble(), 2018);
    // The stored name keeps its leading blank and is padded to 20 characters; only the list trims
    // it.
    EXPECT_EQ(G.learnerNames[20], QStringLiteral(" 田中 ") + QString(16, u' ')) << "the name field keeps its blanks";
    EXPECT_EQ(G.learnerGradeLabels[20], QStringLiteral("小４"));
    EXPECT_EQ(G.learnerBirthYears[20], 2016);
    // The unlisted teacher is still stored by number; grade 30 has no label,
    // so what the entry held before stays.
    EXPECT_EQ(trimBlanks(G.learnerNames[30]), QStringLiteral("先生"));
    EXPECT_EQ(G.learnerBirthYears[30], 1990);
    EXPECT_EQ(G.learnerGradeLabels[30], QStringLiteral("前のまま"));
    ASSERT_EQ(work.size(), 2u);
    EXPECT_TRUE(work[0].text < work[1].text) << "the work list is sorted by its text";

    const Lines l = show(work);
    // Row 1 is 田中 because the work list puts the younger 鈴木 first.
    EXPECT_TRUE(l.visible[1].startsWith(QStringLiteral("小4 田中") + kFW)) << "the list shows the trimmed name";
    EXPECT_EQ(l.parallel[1], l.visible[1] + QStringLiteral("*20"));
    EXPECT_EQ(numberAfterStar(l.parallel[1]), QStringLiteral("20"));
}

TEST_F(RosterTest, AnEmptyRosterListsNobody)
{
    EXPECT_TRUE(storeRoster(parse({}), 0).work.empty());
    EXPECT_EQ(G.rosterCount.toDouble(), 0);
    // An empty roster still stores the number 0 rather than leaving the count unset.
    EXPECT_TRUE(G.rosterCount.isNumber());
}

TEST_F(RosterTest, FlagTwoIsListedOnlyWhileTheCommonSettingSaysSo)
{
    // Flag 0 is always listed, flag 2 only while showFlag2Learners is 1, and flag 9 never.
    // rosterCount follows what is listed.
    const QStringList roster = {line(1, 2016, QStringLiteral("普通")), line(2, 2016, QStringLiteral("休会中"), 2),
                                line(3, 2016, QStringLiteral("退会"), 9)};
    G.showFlag2Learners = Var(0);
    QStringList lines = listed(roster, 0);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("普通")));
    EXPECT_EQ(G.rosterCount.toDouble(), 1);

    G.showFlag2Learners = Var(1);
    lines = listed(roster, 0);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.join(u'|').contains(QStringLiteral("休会中")));
    EXPECT_FALSE(lines.join(u'|').contains(QStringLiteral("退会")));
    EXPECT_EQ(G.rosterCount.toDouble(), 2);
}

TEST_F(RosterTest, TheFilterTakesItsSchoolYears)
{
    // School years 0 (幼), 1, 6, 7, 9, 10 (高1).
    const QStringList roster = {line(1, 2020, QStringLiteral("年長")), line(2, 2019, QStringLiteral("一年")),
                                line(3, 2014, QStringLiteral("六年")), line(4, 2013, QStringLiteral("中一")),
                                line(5, 2011, QStringLiteral("中三")), line(6, 2010, QStringLiteral("高一"))};
    struct Case { QString filter; QStringList names; };
    // Single grades match only the full-width labels, so the half-width 小1, an unknown word and an
    // empty filter list nobody. 小学生全体 takes grades 1 to 6 and 中学生全体 takes 7 to 9.
    const Case cases[] = {
        {QStringLiteral("全学年"), {"年長", "一年", "六年", "中一", "中三", "高一"}},
        {QStringLiteral("小学生全体"), {"一年", "六年"}},
        {QStringLiteral("中学生全体"), {"中一", "中三"}},
        {QStringLiteral("小１"), {"一年"}},
        {QStringLiteral("小６"), {"六年"}},
        {QStringLiteral("小２"), {}},
        {QStringLiteral("中１"), {"中一"}},
        {QStringLiteral("中３"), {"中三"}},
        {QStringLiteral("家族"), {}},
        {QStringLiteral("小1"), {}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        QStringList names;
        // Every name here has two characters, and mid(3, 2) skips the list label and its blank.
        for (const QString& l : listed(roster, 1, c.filter))
            names << l.mid(3, 2);
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(filterTexts().size(), 12);
}

TEST_F(RosterTest, YoungestComeFirstAndOneYearInDescendingTextOrder)
{
    const QStringList roster = {line(1, 2014, QStringLiteral("あさ")), line(2, 2018, QStringLiteral("いぬ")),
                                line(3, 2014, QStringLiteral("うみ")), line(4, 2016, QStringLiteral("えき")),
                                line(5, 2014, QStringLiteral("いけ"))};
    QStringList names;
    for (const QString& l : listed(roster, 0))
        names << l.mid(3, 2);
    // Younger birth years come first, and within 2014 the names run in descending text order: うみ,
    // いけ, あさ.
    EXPECT_EQ(names, QStringList({"いぬ", "えき", "うみ", "いけ", "あさ"}));
}

TEST_F(RosterTest, LearnersOfOneNameAndYearKeepTheirPlaceWhileTheirCountsChange)
{
    // Two 田中 of 2016 and a third listed between them in the file: the
    // list goes by learner number below the name, whatever the counts say.
    const QStringList roster = {line(30, 2016, QStringLiteral("田中")), line(12, 2016, QStringLiteral("田中")),
                                line(7, 2016, QStringLiteral("田中"))};
    // The roster is stored again on each call, so the list reflects the counters as they are at
    // that moment.
    auto numbers = [&] {
        QStringList n;
        for (const QString& p : show(storeRoster(parse(roster), 0).work).parallel)
            n << numberAfterStar(p);
        return n;
    };
    // Youngest first is descending, so within one head the higher number
    // comes first on screen.
    EXPECT_EQ(numbers(), QStringList({"30", "12", "7"}));
    addStats(7, 2, 3, 0, 40, 0);
    addStats(30, 3, 0, 0, 2, 0);
    // Counts changed after the first storing move no line.
    EXPECT_EQ(numbers(), QStringList({"30", "12", "7"}));
    const QStringList lines = listed(roster, 0);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("  3回/   40回"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("     /    2回"))) << lines[0].toStdString();
}

TEST_F(RosterTest, NamesThatWouldBreakALineNeverPointAtAnotherLearner)
{
    // "*" would end the line before the learner number, "/" would cut the
    // double-click text; both show as their full-width twins.
    const Lines l = show(storeRoster(parse({line(41, 2016, QStringLiteral("A*12/B"))}), 0).work);
    ASSERT_EQ(l.visible.size(), 1);
    // In the visible line "*" and "/" become ＊ and ／. The only half-width slash left is the one
    // separating the two counts.
    EXPECT_TRUE(l.visible[0].startsWith(QStringLiteral("小4 A＊12／B"))) << l.visible[0].toStdString();
    EXPECT_EQ(numberAfterStar(l.parallel[0]), QStringLiteral("41"));
    EXPECT_EQ(l.visible[0].count(u'/'), 1);
    EXPECT_EQ(trimBlanks(G.learnerNames[41]), QStringLiteral("A*12/B")) << "the stored name is the roster's";
}

TEST_F(RosterTest, ALongNameGetsNoFillAndIsNeverCut)
{
    const Lines l = show(storeRoster(parse({line(5, 2016, QStringLiteral("寿限無寿限無五劫の擦り切れ"))}), 0).work);
    ASSERT_EQ(l.visible.size(), 1);
    // 小4, a blank and 13 characters already exceed the fill width of 9, so no fill is added and
    // nothing is cut.
    EXPECT_EQ(l.visible[0], QStringLiteral("小4 寿限無寿限無五劫の擦り切れ     /     ") + kFW);
}

TEST_F(RosterTest, ASecondLineWithATakenNumberIsLeftOutAndNamed)
{
    // Learner 5 is listed on line 1.  Line 2 (unlisted) and line 3 (listed)
    // reuse the number and would otherwise put their names on learner 5.
    // Line 4 reuses the number of an unlisted line, which a listed line may.
    const StoredRoster stored = storeRoster(parse({line(5, 2016, QStringLiteral("本人")),
                                                   line(5, 2015, QStringLiteral("別人"), 9),
                                                   line(5, 2014, QStringLiteral("他人")),
                                                   line(6, 2016, QStringLiteral("旧"), 9),
                                                   line(6, 2017, QStringLiteral("新"))}),
                                            0);
    EXPECT_EQ(stored.work.size(), 2u);
    EXPECT_EQ(trimBlanks(G.learnerNames[5]), QStringLiteral("本人"));
    EXPECT_EQ(G.learnerBirthYears[5], 2016);
    EXPECT_EQ(trimBlanks(G.learnerNames[6]), QStringLiteral("新"));
    ASSERT_EQ(stored.problems.size(), 2u);
    EXPECT_EQ(stored.problems[0].line, 2);
    EXPECT_EQ(stored.problems[1].line, 3);
    EXPECT_TRUE(stored.problems[1].reason.contains(QStringLiteral("1行目"))) << stored.problems[1].reason.toStdString();
}

TEST_F(RosterTest, FiveThousandLearnersFillEveryPosition)
{
    auto f = std::make_shared<RosterFile>();
    // Birth years 2010 + n % 10 spread the learners over ten school years, so many share a year
    // and their order within it goes by text.
    for (int n = 1; n <= 5000; ++n)
        parseRosterLine(line(n, 2010 + n % 10, QStringLiteral("生徒%1").arg(n)), n, *f);
    // This 5001st line repeats number 77 and must be the only problem.
    parseRosterLine(line(77, 2012, QStringLiteral("重複")), 5001, *f);
    const StoredRoster stored = storeRoster(f, 1);
    EXPECT_EQ(stored.work.size(), 5000u);
    EXPECT_EQ(G.rosterCount.toDouble(), 5000);
    EXPECT_EQ(G.rosterOrder[5000].toDouble(), 5000);
    ASSERT_EQ(stored.problems.size(), 1u);
    EXPECT_EQ(stored.problems[0].line, 5001);
    for (size_t i = 1; i < stored.work.size(); ++i)
        ASSERT_LT(stored.work[i - 1].text, stored.work[i].text) << "with no two heads alike, the work list is in text order";
}
