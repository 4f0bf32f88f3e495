// The step menu's listing modes: the option handlers that choose what the
// step lists show, the period procedures and the clearing of the lists.
#include "seisekitime1.h"

#include "graphpanel.h"
#include "sortedlist.h"
#include "foundation/state.h"
#include "platform/services.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {
// A null button counts as not chosen, so a missing option never matches.
bool selected(const QRadioButton* b) { return b && b->isChecked(); }
}

// Yields to pending events, then tells whether this listing may go on. It returns false once the
// form is unloaded or another listing has raised the generation meanwhile, and callers then return
// at once, leaving the screen to the newer listing.
bool seisekitime1::yieldCurrent(int generation)
{
    yieldToEvents();
    return !unloaded_ && generation == listingGeneration_;
}

// Locks the menu while a listing runs: the back button and each step's start button are disabled
// and its list hidden, until finishListing undoes it.
void seisekitime1::beginListing()
{
    Command1->setEnabled(false);
    for (int i = 1; i <= stepCount(); ++i) {
        Command4[size_t(i)]->setEnabled(false);
        List5[size_t(i)]->hide();
    }
}

void seisekitime1::finishListing()
{
    Command1->setEnabled(true);
    // Start buttons come back only through the availability routine, so a locked step stays
    // disabled after a listing.
    Command9_Click();
    // Practice steps list nothing, so their lists stay hidden.
    for (int i = 1; i <= stepCount(); ++i)
        if (!isPractice(i))
            List5[size_t(i)]->show();
    Picture6->hide();
}

void seisekitime1::selectOption1(int index)
{
    Option1[size_t(index)]->setChecked(true);
    Option1_Click(index);
}

void seisekitime1::selectOption2(int index)
{
    Option2[size_t(index)]->setChecked(true);
    Option2_Click(index);
}

void seisekitime1::Option1_Click(int index)
{
    HandlerScope running(this);
    if (index < 1 || index > 3 || unloaded_)
        return;
    // A newer listing started while this one yields makes this one give way.
    const int generation = ++listingGeneration_;
    beginListing();
    Picture6->show();
    Picture6->raise();
    Combo2->hide();
    Picture1->setEnabled(false);
    if (!yieldCurrent(generation))
        return;
    // An unset kind falls back to times (1).
    if (listKind.isEmpty())
        listKind = Var(1);
    const int n = stepCount();
    // Times listing: options 1, 2 and 3 go to Command6, Command5 and Command7, each of which
    // returns false when a newer listing took over.
    if (listKind.toDouble() == 1) {
        bool current = true;
        if (index == 1)
            current = Command6_Click();
        else if (index == 2)
            current = Command5_Click();
        else
            current = Command7_Click();
        if (!current)
            return;
    } else {
        if (pointsPeriod.isEmpty())
            pointsPeriod = Var(1);
        // Points in total ranks each step in turn, and both bars count steps: with 13 steps each
        // ends at 13. Today's order moves only the columns' bar.
        if (index == 1) {
            pointsPeriod = Var(1);
            Label5->setText(QStringLiteral("獲得ポイント（今まで順位）"));
            ProgressBar1->setValue(0);
            ProgressBar2->setValue(0);
            ProgressBar2->setMaximum(n);
            for (int i = 1; i <= n; ++i) {
                ProgressBar1->setValue(i);
                ProgressBar2->setValue(i);
                if (!Command3_Click(i))
                    return;
            }
        } else if (index == 2) {
            Label5->setText(QStringLiteral("獲得ポイント（今日の順位）"));
            pointsPeriod = Var(2);
            ProgressBar2->setValue(0);
            ProgressBar2->setMaximum(n);
            for (int i = 1; i <= n; ++i) {
                ProgressBar2->setValue(i);
                if (!Command3_Click(i))
                    return;
            }
        } else if (!Command7_Click()) {
            return;
        }
        // Only the points path enables the option frame again here.
        Picture1->setEnabled(true);
    }
    finishListing();
}

void seisekitime1::Option2_Click(int index)
{
    HandlerScope running(this);
    if (index < 0 || index > 2 || unloaded_)
        return;
    // The generation is read, not raised, so a listing started during this yield makes this
    // handler give way.
    int generation = listingGeneration_;
    Command17->hide();
    Picture11->closePanel();
    beginListing();
    Picture6->show();
    Picture6->raise();
    if (!yieldCurrent(generation))
        return;
    // During Activate (optionsLocked 1) the handler stops after clearing the screen.
    if (optionsLocked == 1)
        return;   // Activate restores the screen itself
    // Raising the generation here makes any listing still yielding give way to the one this option
    // starts.
    generation = ++listingGeneration_;
    // Index 0 lists times, 1 points, and 2 the learner's own plays with the graph button.
    if (index == 0) {
        Option1[1]->setText(QStringLiteral("BEST表示"));
        Option1[2]->setText(QStringLiteral("本日のみ"));
        Option1[3]->setEnabled(true);
        listKind = Var(1);
        // Reruns the first checked option; with none checked nothing is listed.
        for (int i = 1; i <= 3; ++i)
            if (selected(Option1[size_t(i)])) {
                Option1_Click(i);
                break;
            }
    } else if (index == 1) {
        Combo2->hide();
        Option1[1]->setText(QStringLiteral("合計累計"));
        Option1[2]->setText(QStringLiteral("合計本日"));
        Option1[3]->setText(QStringLiteral("すべて"));
        Option1[3]->setEnabled(true);
        listKind = Var(2);
        if (!yieldCurrent(generation))
            return;
        // The points period follows the checked option, 1 for total and 2 for today; the "すべて"
        // option keeps the period as it stands.
        if (selected(Option1[1])) {
            pointsPeriod = Var(1);
            Option1_Click(1);
        } else if (selected(Option1[3])) {
            Option1_Click(3);
        } else if (selected(Option1[2])) {
            pointsPeriod = Var(2);
            Option1_Click(2);
        }
    } else {
        Command17->show();
        Combo2->hide();
        Command16_Click();
    }
}

void seisekitime1::Combo1_Click()
{
    HandlerScope running(this);
    // A new school year rebuilds the view: times when option 0 is chosen, otherwise points, even
    // when option 2 was the one chosen.
    Option2_Click(selected(Option2[0]) ? 0 : 1);
    if (!unloaded_ && Command4.size() > 1)
        Command4[1]->setFocus();
}

void seisekitime1::Combo2_Click()
{
    HandlerScope running(this);
    // The period box acts only while the all-results option (3) is chosen.
    if (!selected(Option1[3]))
        return;
    switch (Combo2->currentIndex()) {
    case 0: ShowAllResultsThisWeek(); break;
    case 1: ShowAllResultsSinceLastWeek(); break;
    case 2: ShowAllResultsMonth(); break;
    case 3: ShowAllResultsYear(); break;
    case 4: ShowAllResultsToDate(); break;
    default: break;
    }
}

void seisekitime1::showAllResults(int code)
{
    HandlerScope running(this);
    // Codes 1 to 5 follow Combo2's order from this week to date; box index 2 gives 3, the month,
    // as Load sets it.
    G.periodCode = Var(code);
    Option1_Click(3);
}

void seisekitime1::ShowAllResultsThisWeek() { showAllResults(1); }
void seisekitime1::ShowAllResultsSinceLastWeek() { showAllResults(2); }
void seisekitime1::ShowAllResultsMonth() { showAllResults(3); }
void seisekitime1::ShowAllResultsYear() { showAllResults(4); }
void seisekitime1::ShowAllResultsToDate() { showAllResults(5); }

// Resets each step's headings and clears its list.
void seisekitime1::回数など表示()
{
    for (int i = 1; i <= stepCount(); ++i) {
        Label9[size_t(i)]->setText(QStringLiteral("今日"));
        Label10[size_t(i)]->setText(QStringLiteral("今まで"));
        List5[size_t(i)]->clearLines();
    }
}

void seisekitime1::成績リスト色表示()
{
    for (int i = 1; i <= stepCount(); ++i)
        List5[size_t(i)]->clearSelectedLine();
}

void seisekitime1::成績リスト色表示単独(qint16 step)
{
    // Steps outside the columns are ignored.
    if (step >= 1 && step < qint16(List5.size()))
        List5[size_t(step)]->clearSelectedLine();
}
