/*
 * Drives the seisekitime1 step menu through the StepMenuTest fixture. Each test seeds grade
 * records and globals in G, opens the form with showMenu, and acts on it through its handlers,
 * clicks and key presses; leaveMenu closes it between visits. The checks cover column layout in
 * twips and its scroll bar, header and count labels, the over-practice locks, and the ways a step
 * is started or the menu left. They also cover the listing modes, periods and school-year filter,
 * scrolling to the signed-in learner, and a listing replaced while it is being built. StandInForm
 * records which drills or forms the menu opened.
 */
#include "menufixture.h"

#include "platform/twips.h"
#include "stepmenu/sortedlist.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWindow>

namespace {
QStringList listLines(seisekitime1* m, int step)
{
    // Element 0 of List5 is the hidden template, so a step number indexes its list directly.
    return m->List5[size_t(step)]->lines();
}

bool anySelected(seisekitime1* m)
{
    // Starts at 1 to skip the hidden template list.
    for (size_t i = 1; i < m->List5.size(); ++i)
        if (m->List5[i]->hasSelectedLine())
            return true;
    return false;
}

// Sends a typed character to the form's window, as the keyboard does: the
// form's key handler sees it first, then the control with the focus.
void typeInto(seisekitime1* m, QChar c)
{
    // Key code 0 with only text, so the event reads like a typed character rather than a special
    // key.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(m->windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(m->windowHandle(), &release);
}
}

TEST_F(StepMenuTest, NineColumnsScrollAndParkTheColumnsLeftOfTheView)
{
    seisekitime1* m = showMenu();
    // One template plus nine step columns.
    ASSERT_EQ(m->List5.size(), 10u);
    // Columns start at a left margin of 2% of the form's width.
    const double margin = 0.02 * m->formWidth();
    // Each column is 3456 twips wide. In each column, Label1 takes the first fifth, Label3 the
    // rest and Label14 half.
    EXPECT_DOUBLE_EQ(twips::width(m->List5[1]), 3456);
    EXPECT_DOUBLE_EQ(twips::width(m->Label1[3]), 0.2 * 3456);
    EXPECT_DOUBLE_EQ(twips::width(m->Label3[3]), 3456 - 0.2 * 3456);
    EXPECT_DOUBLE_EQ(twips::width(m->Label14[3]), 3456 / 2.0);
    EXPECT_FALSE(m->HScroll1->isHidden());
    // The view shows four columns, so nine columns scroll over 6 positions (9 − 4 + 1).
    EXPECT_EQ(m->HScroll1->maximum(), 6);
    EXPECT_FALSE(m->List5[0]->isVisible()) << "element 0 is the hidden template";
    // Lists are placed at rounded positions, so column 3 sits at the rounded margin + 2 × 3456.
    EXPECT_DOUBLE_EQ(twips::left(m->List5[3]), std::nearbyint(margin + 2 * 3456));
    EXPECT_DOUBLE_EQ(twips::top(m->Label1[1]), 1200 + 1.05 * 525);

    m->HScroll1->setValue(6);
    // At position 6, columns 1–5 are parked at the form's right edge, out of view.
    for (int i = 1; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(twips::left(m->List5[size_t(i)]), m->formWidth()) << i;
    // Unlike the lists, the buttons keep the unrounded margin.
    EXPECT_DOUBLE_EQ(twips::left(m->Command4[6]), margin) << "the scroll bar keeps the fraction";
    EXPECT_DOUBLE_EQ(twips::left(m->Label3[6]), margin + 0.2 * 3456);
    // Label15 sits in the second half of its column: column 7 is the second in view, so margin +
    // 3456 + 3456 / 2.
    EXPECT_DOUBLE_EQ(twips::left(m->Label15[7]), margin + 3456 + 3456 / 2.0);
    EXPECT_DOUBLE_EQ(twips::left(m->Label1[9]), margin + 3 * 3456);

    // The scroll position carries over to the next visit.
    leaveMenu();
    m = showMenu();
    EXPECT_EQ(m->HScroll1->value(), 6);
    EXPECT_DOUBLE_EQ(twips::left(m->List5[6]), std::nearbyint(margin));
    EXPECT_DOUBLE_EQ(twips::left(m->List5[5]), m->formWidth());

    // A stored position beyond the scroll bar comes back as 1.
    leaveMenu();
    // The stored first visible step is read at the next visit; 7 exceeds the maximum of 6.
    G.firstVisibleStep = Var(7);
    m = showMenu();
    EXPECT_EQ(G.firstVisibleStep.toDouble(), 1);
    EXPECT_DOUBLE_EQ(twips::left(m->List5[1]), std::nearbyint(margin));
}

TEST_F(StepMenuTest, ThreeColumnsWithoutScrollBarAndKeysBeyondThemDoNothing)
{
    // An edition with three steps: four lists counting the template, wider columns, and no scroll
    // bar.
    setUpEdition(QStringLiteral("Dravik"));
    signIn(1, QStringLiteral("青木　陽菜"));
    seisekitime1* m = showMenu();
    ASSERT_EQ(m->List5.size(), 4u);
    EXPECT_DOUBLE_EQ(twips::width(m->List5[2]), 4864);
    EXPECT_TRUE(m->HScroll1->isHidden());
    EXPECT_EQ(m->Label3[2]->text(), QStringLiteral("レベル１"));
    // Digits past the last step and letters start nothing.
    for (QChar c : {u'4', u'9', u'a'})
        m->Form_KeyPress(QString(c));
    EXPECT_TRUE(StandInForm::drillSteps().empty());
    m->Form_KeyPress(QStringLiteral("3"));
    EXPECT_EQ(StandInForm::drillSteps(), std::vector<int>{3});
}

TEST_F(StepMenuTest, ActivationShowsHeaderCountsTargetsAndThePointsRanking)
{
    // Step 5's target of 9999 points and 90-second pass time show up in Label7[5]; step 3's rate
    // of 0.7 scales its points.
    G.standards.targetPoints[5] = 9999;
    G.standards.passTimeA[5] = 90;
    G.standards.pointRate[3] = 0.7f;
    // Learner 1 plays step 2 twice today (11 + 5 = 16 points) and step 3 once, three days ago.
    addToday(1, 2, 30);                           // 11 points
    addToday(1, 2, 45);                           // 5 points
    addRecord(clock.date().addDays(-3), QTime(9, 0), 1, 3, 30);
    addToday(2, 2, 0);                            // 55 points
    addToday(3, 2, 59);                           // 5 points
    seisekitime1* m = showMenu();

    EXPECT_EQ(m->acceptKeys, 1);
    EXPECT_TRUE(m->Picture2->isHidden());
    EXPECT_TRUE(m->Picture6->isHidden());
    EXPECT_EQ(m->Label11->text(), QStringLiteral("Talvora"));
    EXPECT_EQ(m->Label11->font().pointSizeF(), 24);
    EXPECT_EQ(m->Label12->text(), QStringLiteral("小１ 青木　陽菜"));
    EXPECT_EQ(m->Label13->text(), QStringLiteral("青葉台教室:1"));
    EXPECT_EQ(m->Label17->text(), QStringLiteral("起動後60分"));
    // Only the signed-in learner's plays today are counted: two.
    EXPECT_EQ(m->Label18->text(), QStringLiteral("本日総回数＝2回"));
    EXPECT_EQ(G.todayPlayTotal, 2);

    // Label14 shows today and Label15 shows the running total; step 2 is the same in both.
    EXPECT_EQ(m->Label14[2]->text(), QStringLiteral("2回/16点"));
    EXPECT_EQ(m->Label15[2]->text(), QStringLiteral("2回/16点"));
    // Step 3 has no play today, so today's figure is dashes.
    EXPECT_EQ(m->Label14[3]->text(), QStringLiteral("-----"));
    // 11 × 0.7 = 7.7, shown as 7.
    EXPECT_EQ(m->Label15[3]->text(), QStringLiteral("1回/7点")) << "11 points at 0.7";
    // Step 4 was never played, so both figures are dashes.
    EXPECT_EQ(m->Label15[4]->text(), QStringLiteral("------"));
    EXPECT_EQ(m->Label7[2]->text(), QStringLiteral("目標=60秒 3回/50点(×1)"));
    EXPECT_EQ(m->Label7[3]->text(), QStringLiteral("目標=60秒 3回/50点(×0.7)"));
    EXPECT_EQ(m->Label7[5]->text(), QStringLiteral("目標=90秒 --------"));
    // Label8 keeps the text it got when the form loaded.
    EXPECT_EQ(m->Label8[2]->text(), QStringLiteral("最近7日=0回 / 0点")) << "written at load, before the recount";
    EXPECT_EQ(m->Label9[2]->text(), QStringLiteral("今日"));
    EXPECT_EQ(m->Label10[2]->text(), QStringLiteral("今まで"));

    // The practice step keeps its number, name and start button only.
    EXPECT_EQ(G.standards.passTimeA[1], 600);
    EXPECT_EQ(G.standards.passTimeB[1], 600);
    EXPECT_FALSE(m->Command4[1]->isHidden());
    EXPECT_FALSE(m->Label3[1]->isHidden());
    for (QWidget* w : std::initializer_list<QWidget*>{m->List5[1], m->Label7[1], m->Label8[1], m->Label14[1],
                                                      m->Label15[1], m->Label9[1], m->Label10[1]})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(m->List5[2]->isHidden());

    // The default listing: points in total, captions as Activate wrote them.
    EXPECT_EQ(m->Label5->text(), QStringLiteral("獲得ポイント（今まで順位）"));
    EXPECT_TRUE(m->Option1[1]->isChecked());
    EXPECT_TRUE(m->Option2[1]->isChecked());
    EXPECT_EQ(m->Option1[1]->text(), QStringLiteral("累計順"));
    EXPECT_EQ(m->Option1[2]->text(), QStringLiteral("本日順"));
    EXPECT_EQ(m->Option1[3]->text(), QStringLiteral("オール表示"));
    const QStringList lines = listLines(m, 2);
    // The list holds one line per roster learner, whether or not they have points.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" 1②石井")));
    // Learner 2's 55 points today are also all its points: " 55/   55".
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 55/   55")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" 2●青木")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral(" 3③上田")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral(" 4④江口")));
    EXPECT_FALSE(anySelected(m));
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(m->Command4[size_t(i)]->isEnabled()) << i;
}

TEST_F(StepMenuTest, TheOverPracticeLockAndTheQualifyingStep)
{
    // Step 3 locks after 2 plays today, step 4 after 20 points, and step 9 after 1 play.
    G.standards.overdoPlayLimit[3] = Var(2);
    G.standards.overdoPointLimit[4] = Var(20);
    G.standards.overdoPlayLimit[9] = Var(1);
    for (int k = 0; k < 2; ++k)
        addToday(1, 3, 59);
    addToday(1, 4, 0);     // 55 points
    addToday(1, 9, 59);
    seisekitime1* m = showMenu();
    for (int i : {3, 4}) {
        EXPECT_FALSE(m->Command4[size_t(i)]->isEnabled()) << i;
        EXPECT_FALSE(m->Text1[size_t(i)]->isHidden()) << i;
        EXPECT_EQ(m->Text1[size_t(i)]->text(), QStringLiteral("やりすぎ禁止"));
    }
    // Step 9's limit is reached, yet it stays enabled.
    EXPECT_TRUE(m->Command4[9]->isEnabled()) << "the last step is never locked";
    EXPECT_TRUE(m->Text1[2]->isHidden());
    // None of today's step 9 plays has cleared it yet.
    EXPECT_EQ(G.qualifyingStepCleared.toDouble(), 0);

    // A locked step starts neither by key, by button nor by name.
    m->Form_KeyPress(QStringLiteral("3"));
    m->Command4_Click(3);
    m->Label3_Click(4);
    EXPECT_TRUE(StandInForm::drillSteps().empty());
    EXPECT_TRUE(Forms::isLoaded(FormName::seisekitime1));

    // Clearing the qualifying step lifts every lock.
    leaveMenu();
    // Two zero-second plays of step 9 set qualifyingStepCleared when the menu is next shown.
    addToday(1, 9, 0);
    addToday(1, 9, 0);
    m = showMenu();
    EXPECT_EQ(G.qualifyingStepCleared.toDouble(), 1);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_TRUE(m->Command4[size_t(i)]->isEnabled()) << i;
        EXPECT_TRUE(m->Text1[size_t(i)]->isHidden()) << i;
    }
}

TEST_F(StepMenuTest, StartingAStepByKeyButtonAndName)
{
    seisekitime1* m = showMenu();
    // 'A' is upper case and 'd' would be step 13; neither starts a step.
    m->Form_KeyPress(QStringLiteral("A"));
    m->Form_KeyPress(QStringLiteral("d"));
    EXPECT_TRUE(StandInForm::drillSteps().empty()) << "upper case and steps beyond nine start nothing";
    m->Form_KeyPress(QStringLiteral("2"));
    EXPECT_EQ(StandInForm::drillSteps(), std::vector<int>{2});
    EXPECT_EQ(G.currentStep, 2);
    // Starting a step stops key handling and unloads the form.
    EXPECT_EQ(m->acceptKeys, 0);
    EXPECT_FALSE(m->Picture2->isHidden()) << "the busy panel covers the menu until the drill takes over";
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
    // A second key after the start is ignored, so exactly one drill was opened.
    m->Form_KeyPress(QStringLiteral("3"));
    EXPECT_EQ(StandInForm::drillSteps().size(), 1u) << "no keys once a step is being started";
    leaveMenu();

    m = showMenu();
    // Each visit starts one more step; drillSteps keeps every step started so far.
    m->Command4[5]->click();
    EXPECT_EQ(StandInForm::drillSteps(), (std::vector<int>{2, 5}));
    leaveMenu();

    m = showMenu();
    // Starting by the step's name does not show the busy panel.
    m->Label3_Click(7);
    EXPECT_EQ(StandInForm::drillSteps(), (std::vector<int>{2, 5, 7}));
    EXPECT_TRUE(m->Picture2->isHidden()) << "no busy panel on the name road";
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
}

TEST_F(StepMenuTest, BackByButtonAndKeyOnlyWhileTheBackButtonIsEnabled)
{
    seisekitime1* m = showMenu();
    // '0' means back, but only while the back button is enabled.
    m->Command1->setEnabled(false);   // as while a listing is built
    m->Form_KeyPress(QStringLiteral("0"));
    EXPECT_TRUE(StandInForm::shown().isEmpty());
    m->Command1->setEnabled(true);
    m->Form_KeyPress(QStringLiteral("0"));
    EXPECT_EQ(StandInForm::shown(), QStringList{FormName::namesel});
    EXPECT_FALSE(Forms::isLoaded(FormName::seisekitime1));
}

TEST_F(StepMenuTest, WithThePasswordPanelOpenOnlyTheBackKeyWorksAndTypesIntoTheBox)
{
    // Learner 900 gets the button that opens the password panel.
    signIn(900, QStringLiteral("先生"));
    seisekitime1* m = showMenu();
    ASSERT_FALSE(m->Command8->isHidden());
    m->Command8_Click();
    ASSERT_FALSE(m->Picture7->isHidden());
    // Keys reach the form's handler first and then the focused password box.
    m->Text3->setFocus();
    typeInto(m, u'2');
    // With the panel open, the step buttons and names start nothing.
    m->Command4_Click(3);
    m->Label3_Click(4);
    EXPECT_TRUE(StandInForm::drillSteps().empty());
    EXPECT_EQ(m->Text3->text(), QStringLiteral("2")) << "keys still reach the password box";
    // '0' both goes back and is typed into the box, so the box holds "20".
    typeInto(m, u'0');
    EXPECT_EQ(StandInForm::shown(), QStringList{FormName::namesel});
    EXPECT_EQ(m->Text3->text(), QStringLiteral("20"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(StepMenuTest, ListingModesTitlesCaptionsAndPeriods)
{
    // Learner 2 plays step 2 in 40 s at 9:05:03. Learner 1 plays it at 9:10 with 90000, which is
    // beyond the time field. Learner 3 played step 3 twenty days ago.
    addToday(2, 2, 40, QTime(9, 5, 3));
    addToday(1, 2, 90000, QTime(9, 10));
    addRecord(clock.date().addDays(-20), QTime(8, 0), 3, 3, 70);
    seisekitime1* m = showMenu();

    // Times: best-time ranking.
    m->Option2[0]->click();
    EXPECT_EQ(m->Label5->text(), QStringLiteral("ベスト成績"));
    EXPECT_EQ(m->Option1[1]->text(), QStringLiteral("BEST表示"));
    EXPECT_EQ(m->Option1[3]->text(), QStringLiteral("オール表示"));
    QStringList lines = listLines(m, 2);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" 1②石井")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" 2●青木")));
    // A time of 90000 still fits the six-character field, and the signed-in learner's second mark
    // follows it.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("90000 ●")));
    // The third line has dashes for its rank: a learner with no record.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("--")));

    // Today's results.
    m->Option1[2]->click();
    EXPECT_EQ(m->Label5->text(), QStringLiteral("本日の成績"));
    lines = listLines(m, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("  40秒 09:05②石井")));
    // The 90000 play shows as a cross instead of seconds, behind two ideographic spaces.
    EXPECT_TRUE(lines[1].startsWith(QString(2, QChar(0x3000)) + QStringLiteral("× 09:10●青木")));

    // All results of the period: the month by default; the box appears.
    m->Option1[3]->click();
    EXPECT_EQ(m->Label5->text(), QString());
    EXPECT_FALSE(m->Combo2->isHidden());
    EXPECT_EQ(G.periodDays.toDouble(), 30);
    // The default period is 30 days, so step 3's 20-day-old play is listed.
    EXPECT_EQ(listLines(m, 3).size(), 1);

    // This week (Monday to Saturday the 12th) leaves out the 20-day-old play.
    m->Combo2->setCurrentIndex(0);
    // Selecting index 0 needs the click handler to take effect; it sets code 1, a 6-day week.
    m->Combo2_Click();
    EXPECT_EQ(G.periodCode.toDouble(), 1);
    EXPECT_EQ(G.periodDays.toDouble(), 6);
    EXPECT_TRUE(listLines(m, 3).isEmpty());
    EXPECT_EQ(listLines(m, 2).size(), 2);

    // With another option selected the period box changes nothing.
    m->Option1[1]->click();
    // The period box is ignored while "all" is not the selected option, so the code stays 1.
    m->Combo2->setCurrentIndex(4);
    m->Combo2_Click();
    EXPECT_EQ(G.periodCode.toDouble(), 1);
    EXPECT_EQ(m->Label5->text(), QStringLiteral("ベスト成績"));

    // Points and back to times: the third option now reads "すべて".
    m->Option2[1]->click();
    EXPECT_EQ(m->Option1[1]->text(), QStringLiteral("合計累計"));
    EXPECT_EQ(m->Label5->text(), QStringLiteral("獲得ポイント（今まで順位）"));
    m->Option2[0]->click();
    EXPECT_EQ(m->Option1[3]->text(), QStringLiteral("すべて"));

    // Points of the period are listed lowest first, with the seconds.
    m->Option2[1]->click();
    m->Option1[3]->click();
    lines = listLines(m, 2);
    ASSERT_EQ(lines.size(), 2);
    // The period listing for points shows the seconds and sorts lowest first.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("    6 12/12②石井")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("40秒")));

    // Today's points: only learners with points today.
    m->Option1[2]->click();
    EXPECT_EQ(m->Label5->text(), QStringLiteral("獲得ポイント（今日の順位）"));
    // Learner 1's 90000 play earns nothing today, so only learner 2 is listed for step 2; step 3's
    // play is 20 days old.
    EXPECT_EQ(listLines(m, 2).size(), 1);
    EXPECT_TRUE(listLines(m, 3).isEmpty());
    EXPECT_TRUE(m->List5[1]->isHidden()) << "practice lists stay hidden in every kind";
    EXPECT_FALSE(anySelected(m));
    EXPECT_TRUE(m->Command1->isEnabled());
    EXPECT_TRUE(m->Picture1->isEnabled());
}

TEST_F(StepMenuTest, TheSchoolYearBoxFiltersTheListedLearnersButNotTheirRanks)
{
    for (int l = 1; l <= 6; ++l)
        addToday(l, 2, 10 * l);
    seisekitime1* m = showMenu();
    m->Combo1->setCurrentIndex(m->Combo1->findText(QStringLiteral("小３")));
    // The filter applies only through the click handler.
    m->Combo1_Click();
    const QStringList lines = listLines(m, 2);
    ASSERT_EQ(lines.size(), 1);
    // Learner 3 is the only one of school year 3 and keeps its rank of 3.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(" 3③上田")));
}

TEST_F(StepMenuTest, TheRankingScrollsToTheSignedInLearner)
{
    for (int l = 1; l <= 200; ++l) {
        G.rosterOrder[size_t(l)] = Var(l);
        G.learnerNames[size_t(l)] = QStringLiteral("生徒%1").arg(l);
        G.learnerBirthYears[size_t(l)] = 2015;
        // Times l % 60 give many shared ranks among 200 learners; learner 150's line carries the
        // filled mark.
        addToday(l, 2, l % 60);
    }
    G.rosterCount = Var(200);
    signIn(150, QStringLiteral("生徒150"));
    seisekitime1* m = showMenu();
    SortedListBox* list = m->List5[2];
    const QStringList lines = list->lines();
    const int row = int(lines.indexOf(QRegularExpression(QStringLiteral(".*●.*"))));
    // Row 20 lies beyond the first screen of the list.
    ASSERT_GT(row, 20);
    const QRect view = list->viewport()->rect();
    // The list scrolls so the learner's line and the line above it are in view, without selecting
    // any line.
    EXPECT_TRUE(view.intersects(list->lineRect(row)));
    EXPECT_TRUE(view.intersects(list->lineRect(row - 1)));
    EXPECT_FALSE(view.intersects(list->lineRect(0)));
    EXPECT_FALSE(anySelected(m));
    // Ranks past 99 keep their digits and sort after 99.
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1].section(QRegularExpression(QStringLiteral("[^ 0-9]")), 0, 0).trimmed().toInt(),
                  lines[i].section(QRegularExpression(QStringLiteral("[^ 0-9]")), 0, 0).trimmed().toInt())
            << i;
}

TEST_F(StepMenuTest, TodaysResultsReadOnlyTheLastThousandRecords)
{
    // One step 3 play, then 1000 plays of step 30, which lies beyond the nine steps and pushes it
    // out of the last thousand records.
    addToday(2, 3, 40);
    for (int k = 0; k < 1000; ++k)
        addToday(2, 30, 40);
    seisekitime1* m = showMenu();
    m->Option2[0]->click();
    m->Option1[2]->click();
    // Today's results find nothing for step 3: its play is the 1001st record from the end.
    EXPECT_TRUE(listLines(m, 3).isEmpty());
    m->Option1[3]->click();
    EXPECT_EQ(listLines(m, 3).size(), 1) << "the period reads the last 20000";
}

TEST_F(StepMenuTest, GradeFilesBeyond32767RecordsAreListedFromTheirEnd)
{
    // 33,000 records: the last one, far beyond a 16-bit record number, is
    // today's play of learner 2 in step 3.
    QByteArray bytes;
    GradeRecord r;
    r.date = toOaDate(clock.date().addDays(-400));
    r.learner = 4;
    r.step = 3;
    r.result = 50;
    // 32999 plays by learner 4, all 400 days old; the 33000th record is learner 2's play today.
    for (int k = 0; k < 32999; ++k)
        bytes += encodeGradeRecord(r);
    r.date = toOaDate(clock.date());
    r.time = toOaTime(QTime(9, 41));
    r.learner = 2;
    r.result = 44;
    bytes += encodeGradeRecord(r);
    writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), bytes);
    seisekitime1* m = showMenu();
    m->Option2[0]->click();
    m->Option1[2]->click();
    ASSERT_EQ(listLines(m, 3).size(), 1);
    // The last record is read although its record number is past 32767.
    EXPECT_TRUE(listLines(m, 3)[0].startsWith(QStringLiteral("  44秒 09:41②石井")));
    m->Option1[3]->click();
    EXPECT_EQ(listLines(m, 3).size(), 1) << "the month: only the last play, the others are 400 days old";
}

TEST_F(StepMenuTest, ALongEditionTitleIsSetSmaller)
{
    G.regionTitle = QStringLiteral("Talvoraland");
    seisekitime1* m = showMenu();
    EXPECT_EQ(m->Label11->text(), QStringLiteral("Talvoraland"));
    EXPECT_EQ(m->Label11->font().pointSizeF(), 20);
}

TEST_F(StepMenuTest, MinutesSinceSignInCountOnPastMidnightAndNeverBackwards)
{
    // The sign-in time is rounded to the nearest second, so it may lie up to
    // half a second ahead of the clock the menu reads.
    const QDate today = clock.date(), tomorrow = today.addDays(1);
    const struct { int start; QDateTime at; const char* shown; } cases[] = {
        // Signed in at 100.6 s (rounded up to 101), the menu reads 100.8 s.
        {101, QDateTime(today, QTime::fromMSecsSinceStartOfDay(100800)), "起動後0分"},
        // A clock set back: the start a whole second ahead.
        {101, QDateTime(today, QTime::fromMSecsSinceStartOfDay(100000)), "起動後0分"},
        {101, QDateTime(today, QTime(0, 11, 41)), "起動後10分"},
        // Signed in at 23:59:59.6 (rounded to 86400), read at 0:00:00.2.
        {86400, QDateTime(tomorrow, QTime(0, 0, 0, 200)), "起動後0分"},
        {86400, QDateTime(tomorrow, QTime(0, 10, 0, 200)), "起動後10分"},
        // Signed in at 23:50; back at 0:10, at 9:00 and, the same day, 23:59.
        {23 * 3600 + 50 * 60, QDateTime(tomorrow, QTime(0, 10, 0)), "起動後20分"},
        {23 * 3600 + 50 * 60, QDateTime(tomorrow, QTime(9, 0, 59)), "起動後550分"},
        {23 * 3600 + 50 * 60, QDateTime(today, QTime(23, 59, 59)), "起動後9分"},
    };
    for (const auto& c : cases) {
        G.learnerStartSeconds = c.start;
        setNow(c.at);
        seisekitime1* m = showMenu();
        EXPECT_EQ(m->Label17->text(), QString::fromUtf8(c.shown)) << c.start << " " << c.at.toString().toStdString();
        leaveMenu();
    }
}

TEST_F(StepMenuTest, AnOptionChosenWhileAListingIsBuiltReplacesIt)
{
    for (int l = 1; l <= 6; ++l)
        addToday(l, 3, 20 + l);
    seisekitime1* m = showMenu();
    // While the points ranking of step 3 waits in its yield, the learner
    // picks the time kind.
    bool fired = false;
    // The hook runs in each yield of a listing build. It fires once: during the points build, when
    // step 2 is filled and step 3 is still empty, it switches to times.
    services().duringYield = [&] {
        if (!fired && m->Label5->text() == QStringLiteral("獲得ポイント（今まで順位）") && m->List5[3]->count() == 0
            && m->List5[2]->count() > 0) {
            fired = true;
            m->Option2[0]->click();
        }
    };
    m->Option2[1]->click();
    // Cleared so later yields run no hook.
    services().duringYield = nullptr;
    ASSERT_TRUE(fired);
    EXPECT_EQ(m->Label5->text(), QStringLiteral("ベスト成績"));
    const QStringList lines = listLines(m, 3);
    // Step 3 ends up with six time lines, proving the interrupted points build left none of its
    // lines behind.
    EXPECT_EQ(lines.size(), 6) << lines.join(u'|').toStdString();
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains(u'/')) << "no points line mixed into the time listing: " << l.toStdString();
    // After the replaced build, the back button and controls are usable again and the busy panel
    // is gone.
    EXPECT_TRUE(m->Command1->isEnabled());
    EXPECT_TRUE(m->Picture6->isHidden());
    EXPECT_TRUE(m->Picture1->isEnabled());
    EXPECT_FALSE(m->List5[3]->isHidden());
}
