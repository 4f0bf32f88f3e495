#include "menufixture.h"

#include "stepmenu/graphpanel.h"
#include "stepmenu/ownplays.h"
#include "stepmenu/sortedlist.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QDate kDay(2004, 1, 31);

QStringList items(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
}

TEST(OwnPlayLine, DateTimeAndResult)
{
    struct Case {
        QTime time;
        qint32 seconds;
        const char16_t* line;
    };
    const Case cases[] = {
        {QTime(9, 5, 3), 123, u"2004/01/31 9:05:03 123秒"},
        {QTime(9, 5, 3), 1234, u"2004/01/31 9:05:031234秒"},  // four digits follow the time at once
        {QTime(9, 5, 3), 7, u"2004/01/31 9:05:03   7秒"},
        {QTime(14, 30, 0), 90000, u"2004/01/31 14:30:00"},     // aborted: date and time only
        {QTime(14, 30, 0), 99998, u"2004/01/31 14:30:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ownPlayLine(kDay, c.time, c.seconds), QString::fromUtf16(c.line)) << c.seconds;
}

class OwnPlays : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        G.schoolYear = Var(2026);
        G.learnerBirthYears[9] = 2026 - 6 - 5;   // school year 5
        G.learnerBirthYears[7] = 2026 - 6 - 8;   // lower secondary 2
        ctx.stepCount = 9;
        ctx.currentLearner = 9;
        ctx.nowOa = toOaDateTime(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        ctx.periodDays = kOwnPlaysDays;
        ctx.filterText = QStringLiteral("全学年");
    }
    ListingContext ctx;
};

TEST_F(OwnPlays, OnlyTheLearnersPlaysOfTheStepsAndTheWindow)
{
    const QDate today(2026, 12, 12);
    const QDate oldest = today.addDays(-3650);   // not after now − 3650 days
    const std::vector<GradeRecord> records{
        playRecord(today, QTime(9, 0, 0), 9, 2, 45),
        playRecord(today, QTime(9, 1, 0), 7, 2, 30),         // another learner
        playRecord(oldest, QTime(9, 0, 0), 9, 2, 50),        // too old
        playRecord(oldest.addDays(1), QTime(9, 0, 0), 9, 3, 51),
        playRecord(today, QTime(9, 2, 0), 9, 10, 40),        // no such step
        playRecord(today, QTime(9, 3, 0), 9, 0, 40),
        playRecord(today, QTime(9, 4, 0), 9, 4, 90000),
    };
    const std::vector<ListingLine> lines = ownPlaysListing(records, ctx);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].step, 2);
    EXPECT_EQ(lines[0].text, QStringLiteral("2026/12/12 9:00:00  45秒"));
    EXPECT_EQ(lines[1].step, 3);
    EXPECT_EQ(lines[1].text, QStringLiteral("2016/12/15 9:00:00  51秒"));
    EXPECT_EQ(lines[2].step, 4);
    EXPECT_EQ(lines[2].text, QStringLiteral("2026/12/12 9:04:00"));
    EXPECT_EQ(G.listLearner, 9) << "the listing fields hold the last record taken";
    EXPECT_EQ(G.listSecondsText, QStringLiteral("90000秒"));

    // The learner's own school year must pass the school-year box.
    ctx.filterText = QStringLiteral("中学生全体");
    EXPECT_TRUE(ownPlaysListing(records, ctx).empty());
    ctx.filterText = QStringLiteral("小５");
    EXPECT_EQ(ownPlaysListing(records, ctx).size(), 3u);
}

// --- On the step menu -----------------------------------------------------------

class OwnPlaysMenu : public StepMenuTest {
protected:
    void SetUp() override
    {
        StepMenuTest::SetUp();
        // Roster: learners 1, 2, 3 and 5 listed, 4 not (display flag 1).
        writeFile(QStringLiteral("data/新名簿.txt"),
                  QStringLiteral("1,2019,0,0,\"青木　陽菜\",0,\"\",\"\"\r\n"
                                 "2,2018,0,0,\"いしい\",0,\"\",\"\"\r\n"
                                 "3,2017,0,0,\"上田　結衣\",0,\"\",\"\"\r\n"
                                 "4,2016,0,0,\"江口　蓮\",1,\"\",\"\"\r\n"
                                 "5,2018,0,0,\"アオキ\",0,\"\",\"\"\r\n"));
    }
};

TEST_F(OwnPlaysMenu, ChoosingPersonalTimesListsOwnPlaysAndShowsTheGraphButton)
{
    addToday(1, 2, 40, QTime(9, 5, 3));
    addToday(1, 2, 1234, QTime(10, 0, 0));
    addToday(2, 2, 30);
    addToday(1, 1, 50);                       // practice step: its list stays hidden
    seisekitime1* m = showMenu();
    EXPECT_TRUE(m->Command17->isHidden());
    m->Option2[2]->click();
    EXPECT_EQ(m->Label5->text(), QStringLiteral("個人別ﾀｲﾑ"));
    EXPECT_EQ(G.periodDays.toDouble(), 3650);
    // The sorted list orders by text: "10:00:00" before "9:05:03".
    EXPECT_EQ(m->List5[2]->lines(),
              QStringList({QStringLiteral("2026/12/12 10:00:001234秒"), QStringLiteral("2026/12/12 9:05:03  40秒")}));
    EXPECT_EQ(m->List5[1]->lines(), QStringList({QStringLiteral("2026/12/12 9:30:00  50秒")}));
    EXPECT_TRUE(m->List5[1]->isHidden());
    EXPECT_FALSE(m->List5[2]->isHidden());
    EXPECT_FALSE(m->Command17->isHidden());
    EXPECT_TRUE(m->Picture6->isHidden());
    EXPECT_TRUE(m->Command1->isEnabled());
    EXPECT_TRUE(m->Command4[2]->isEnabled());
    EXPECT_TRUE(messages.empty());

    // The graph panel's lists: steps "1".."9"; the listed learners.
    GraphPanel* g = m->Picture11;
    EXPECT_EQ(g->graphStep, 1);
    EXPECT_EQ(g->graphLearner, 1);
    ASSERT_EQ(g->List3->count(), 9);
    EXPECT_EQ(g->List3->item(8)->text(), QStringLiteral("9"));
    EXPECT_EQ(items(g->List2),
              QStringList({QStringLiteral("小１ /  青木　陽菜/1"), QStringLiteral("小２ /  アオキ/5"),
                           QStringLiteral("小２ /  いしい/2"), QStringLiteral("小３ /  上田　結衣/3")}))
        << "Japanese order: アオキ before いしい (by code point it would come after)";
    EXPECT_EQ(G.learnerNames[1], QStringLiteral("青木　陽菜")) << "the graph's roster keeps names trimmed";

    // A school year chosen now builds the points listing and hides the button.
    m->Combo1_Click();
    EXPECT_TRUE(m->Option2[2]->isChecked());
    EXPECT_TRUE(m->Command17->isHidden());
    EXPECT_EQ(m->Label5->text(), QStringLiteral("獲得ポイント（今まで順位）"));
}

TEST_F(OwnPlaysMenu, OnlyTheNewest20000RecordsAreListedOfAFileBeyond32767Records)
{
    // 33000 records: the learner's first play lies before the newest 20000,
    // the second inside them, near the end of a file longer than 16-bit
    // record numbers reach.
    const QByteArray other = encodeGradeRecord(playRecord(clock.date(), QTime(8, 0, 1), 2, 3, 60));
    QByteArray bytes = encodeGradeRecord(playRecord(clock.date(), QTime(8, 0, 0), 1, 3, 77));
    for (int r = 2; r <= 33000; ++r)
        bytes += r == 32990 ? encodeGradeRecord(playRecord(clock.date(), QTime(8, 30, 0), 1, 3, 66)) : other;
    writeBytes(QStringLiteral("data/Talvora/") + gradeFileName(), bytes);
    ASSERT_EQ(QFileInfo(gradeFilePath()).size(), 33000 * kGradeRecordSize);
    seisekitime1* m = showMenu();
    m->Option2[2]->click();
    EXPECT_EQ(m->List5[3]->lines(), QStringList({QStringLiteral("2026/12/12 8:30:00  66秒")}));
    EXPECT_EQ(m->List5[2]->count(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OwnPlaysMenu, AnUnreadableRosterIsReportedAndTheListingStillRuns)
{
    // A bad line and a learner number beyond the tables: both named, the
    // other lines taken.
    writeFile(QStringLiteral("data/新名簿.txt"),
              QStringLiteral("1,2019,0,0,\"青木　陽菜\",0,\"\",\"\"\r\n"
                             "2,2018,0,0,\"石井　湊\"\r\n"
                             "6001,2017,0,0,\"上田　結衣\",0,\"\",\"\"\r\n"));
    addToday(1, 2, 40);
    seisekitime1* m = showMenu();
    m->Option2[2]->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, QStringLiteral("名簿の誤り")) << "as the sign-in form titles it";
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("新名簿.txt")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("2行目")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("3行目")));
    EXPECT_EQ(items(m->Picture11->List2), QStringList({QStringLiteral("小１ /  青木　陽菜/1")}));
    EXPECT_EQ(m->List5[2]->count(), 1);
    EXPECT_EQ(programEnds, 0);

    // No roster at all: one message naming it; the listing is there.
    QFile::remove(path(QStringLiteral("data/新名簿.txt")));
    messages.clear();
    m->Option2[2]->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("新名簿.txt")));
    EXPECT_EQ(m->Picture11->List2->count(), 0);
    EXPECT_EQ(m->List5[2]->count(), 1);
}

TEST_F(OwnPlaysMenu, TheRostersProblemsAreToldOnceASession)
{
    // A session runs from sign-in until the learner leaves the menu for
    // the sign-in form; the menu is loaded afresh for every visit (after
    // every drill) within it.
    writeFile(QStringLiteral("data/新名簿.txt"),
              QStringLiteral("1,2019,0,0,\"青木　陽菜\",0,\"\",\"\"\r\n"
                             "2,2018,0,0,\"石井　湊\"\r\n"));
    addToday(1, 2, 40);
    struct Step {
        const char* what;
        bool newVisit;          // the menu unloaded and shown again (a drill between)
        bool newSession;        // left for the sign-in form and signed in again
        size_t told;            // messages told so far
    };
    const Step steps[] = {
        {"the first choice of the visit", false, false, 1},
        {"chosen again in the same visit", false, false, 1},
        {"a later visit of the same session", true, false, 1},
        {"a visit of the next session", true, true, 2},
        {"chosen again in that visit", false, false, 2},
    };
    seisekitime1* m = showMenu();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.newSession) {
            m->Command1->click();
            ASSERT_FALSE(Forms::isLoaded(FormName::seisekitime1)) << "the sign-in form took over";
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            signIn(1, QStringLiteral("青木　陽菜"));
            m = showMenu();
        } else if (s.newVisit) {
            leaveMenu();
            m = showMenu();
        }
        m->Option2[0]->click();
        m->Option2[2]->click();
        EXPECT_EQ(messages.size(), s.told);
        EXPECT_EQ(items(m->Picture11->List2), QStringList({QStringLiteral("小１ /  青木　陽菜/1")}))
            << "the lines that could be read are listed every time";
    }
    EXPECT_TRUE(messages.back().text.contains(QStringLiteral("2行目")));
}
