// The step menu's listings: the per-step rankings, today's results, the
// results of a period and the signed-in learner's own plays.
#include "seisekitime1.h"

#include "graphpanel.h"
#include "linetext.h"
#include "listings.h"
#include "ownplays.h"
#include "rankings.h"
#include "sortedlist.h"
#include "foundation/gradefile.h"
#include "foundation/schoolyear.h"
#include "foundation/state.h"
#include "platform/dates.h"
#include "platform/services.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <limits>
#include <optional>

// --- Rankings ----------------------------------------------------------------

bool seisekitime1::Command6_Click()
{
    // Fills the columns of steps 1 to stepCount in turn, moving ProgressBar2 on by one per step; a
    // practice step gets no ranking and its list and six labels are hidden, yet it is still
    // coloured.
    HandlerScope running(this);
    Label5->setText(QStringLiteral("ベスト成績"));
    回数など表示();
    const int n = stepCount();
    ProgressBar2->setValue(0);
    ProgressBar2->setMaximum(n);
    for (int i = 1; i <= n; ++i) {
        ProgressBar2->setValue(i);
        if (isPractice(i)) {
            for (QWidget* c : std::initializer_list<QWidget*>{List5[size_t(i)], Label7[size_t(i)], Label8[size_t(i)],
                                                              Label14[size_t(i)], Label15[size_t(i)], Label9[size_t(i)],
                                                              Label10[size_t(i)]})
                c->hide();
        } else if (!Command3_Click(i)) {
            // Command3_Click returns false only when yieldCurrent refuses to go on; the later
            // columns stay unfilled and Picture1 keeps its enabled state.
            return false;
        }
        成績リスト色表示単独(qint16(i));
    }
    Picture1->setEnabled(true);
    return true;
}

bool seisekitime1::Command3_Click(int s)
{
    HandlerScope running(this);
    // A step outside 1 to stepCount is skipped as a success, so a calling loop goes on.
    if (s < 1 || s > stepCount())
        return true;
    // Read before the list is cleared; this value is later given to yieldCurrent to decide whether
    // this listing may go on.
    const int generation = listingGeneration_;
    const size_t k = size_t(s);
    Label9[k]->setText(QStringLiteral("今日"));
    Label10[k]->setText(QStringLiteral("今まで"));

    // An empty setting becomes 1; only the value 2 picks points or today's points, so 1, 3 or any
    // other number gives times or the running total.
    if (listKind.isEmpty())
        listKind = Var(1);
    if (pointsPeriod.isEmpty())
        pointsPeriod = Var(1);
    const RankingKind kind = listKind.toDouble() == 2 ? RankingKind::Points : RankingKind::Times;
    const PointsPeriod period = pointsPeriod.toDouble() == 2 ? PointsPeriod::Today : PointsPeriod::Total;

    const RankingOrder order = rankStepFromState(s, kind, period);

    SortedListBox* list = List5[k];
    list->clearLines();
    if (!yieldCurrent(generation))
        return false;

    auto sheet = std::make_shared<RankingSheet>(rankingSheet(order, kind, period, rankingViewer()));
    // own ends as the last row whose learner is the signed-in one, or -1 when that learner has no
    // row.
    int own = -1;
    for (size_t row = 0; row < sheet->size(); ++row)
        if (sheet->rows[row].learner == G.currentLearner)
            own = int(row);
    // The list was cleared above, so setSheet keeps the sheet whole instead of writing it out as
    // lines; an empty sheet leaves the list empty.
    list->setSheet(std::move(sheet));
    // Scroll to the signed-in learner, with the line above in view, and
    // leave no line selected.
    if (own >= 0)
        list->bringIntoView(own);
    成績リスト色表示単独(qint16(s));
    return true;
}

std::shared_ptr<const RankingViewer> seisekitime1::rankingViewer()
{
    // Who is shown and how depends on the school-year box and the roster
    // alone, so one viewer serves every step until the box changes.
    const QString filter = Combo1->currentText();
    // The cache is keyed by the filter text only: the same text returns the earlier viewer without
    // reading G again.
    if (viewer_ && viewerFilter_ == filter)
        return viewer_;
    auto viewer = std::make_shared<RankingViewer>();
    const int schoolYear = int(G.schoolYear.toDouble());
    const int current = G.currentLearner;
    // A negative roster count gives an empty viewer; counts above kMaxLearner are cut to it.
    const int n = std::clamp(int(G.rosterCount.toDouble()), 0, kMaxLearner);
    const QString blank = wideSpaces(1);
    viewer->reserve(n);
    for (int i = 1; i <= n; ++i) {
        const double l = G.rosterOrder[size_t(i)].toDouble();
        // Roster entries outside 0 to kMaxLearner are skipped; a fraction is cut, so 3.7 stands
        // for learner 3.
        if (l < 0 || l > kMaxLearner)
            continue;
        const int L = int(l);
        // Each listed learner's name is also copied into G.rankingNames.
        G.rankingNames[size_t(L)] = Var(G.learnerNames[size_t(L)]);
        // A school year 13 above the birth year gives y = 7, the value passed to GradeFilterMatch
        // and CourseMark.
        const int y = schoolYear - G.learnerBirthYears[size_t(L)] - 6;
        const Var match = Main1::GradeFilterMatch(y, filter);
        // Only the number 1 shows a learner; any other number or a non-number hides them.
        const bool shown = match.isNumber() && match.toDouble() == 1;
        // The signed-in learner gets the ● mark in both mark places, which selectLineAboveSignedIn
        // later searches for.
        if (L == current)
            viewer->set(L, shown, QStringLiteral("●"), QStringLiteral("●"), G.learnerNames[size_t(L)]);
        else
            viewer->set(L, shown, Main1::CourseMark(y), blank, G.learnerNames[size_t(L)]);
    }
    viewer->finish();
    viewer_ = std::move(viewer);
    viewerFilter_ = filter;
    return viewer_;
}

// --- Today's results and results of a period -----------------------------------

bool seisekitime1::readLastRecords(qint64 count, std::vector<GradeRecord>& out)
{
    // out is emptied first, so a failed read hands the caller no records.
    out.clear();
    try {
        GradeFile file = OpenGradeFile(GradeFileReadOnly);
        // The shared lock is held from before the length is taken until the
        // read is done, so another machine's append never shows as a
        // half-written last record.
        const bool locked = file.lock(LockKind::Shared);
        const qint64 n = file.recordCount();
        // first is 1-based: with 1500 records and count 1000 it is 501 and 1000 records are read;
        // with 300 records it is 1 and all 300 are read.
        const qint64 first = std::max<qint64>(n - count, 0) + 1;
        const QByteArray bytes = file.readRecords(first, n - first + 1);
        // The read goes ahead even when the lock was not granted; only a granted lock is released.
        if (locked)
            file.unlock();
        ProgressBar2->setValue(0);
        // The maximum is about a tenth above the record count, capped at 2e9 to fit an int; with
        // 1000 records it is 1101 and the bar stops at 1000.
        ProgressBar2->setMaximum(int(std::min<double>((n + 1) * 1.1, 2e9)));
        // Bytes past the last whole record are dropped by the integer division.
        const qsizetype records = bytes.size() / kGradeRecordSize;
        out.reserve(size_t(records));
        for (qsizetype r = 0; r < records; ++r)
            out.push_back(decodeGradeRecord(bytes.constData() + r * kGradeRecordSize));
        ProgressBar2->setValue(int(std::min<qint64>(n, ProgressBar2->maximum())));
        return true;
    } catch (const GradeFileError& e) {
        // The listing handlers in this file ignore the result and list from the empty vector.
        msgBox(QStringLiteral("成績ファイルを読めません。\n") + e.description(), QStringLiteral("注意"));
        return false;
    }
}

namespace {
void addListingLines(std::vector<SortedListBox*>& lists, const std::vector<ListingLine>& lines, int stepCount)
{
    // Index 0 stays unused so step numbers index directly; each line is its own sort key, so each
    // column is ordered by text.
    std::vector<std::vector<SortedListBox::Line>> byStep(size_t(stepCount) + 1);
    for (const ListingLine& l : lines)
        byStep[size_t(l.step)].push_back({l.text, l.text});
    for (int s = 1; s <= stepCount; ++s)
        lists[size_t(s)]->addLines(std::move(byStep[size_t(s)]));
}
}

bool seisekitime1::Command5_Click()
{
    // Today's listing uses only the last 1000 records and, unlike the other listings, has no
    // generation check.
    HandlerScope running(this);
    Label5->setText(QStringLiteral("本日の成績"));
    回数など表示();
    std::vector<GradeRecord> records;
    readLastRecords(1000, records);
    ListingContext ctx;
    ctx.stepCount = stepCount();
    ctx.currentLearner = G.currentLearner;
    ctx.listKind = int(listKind.toDouble());
    ctx.today = today();
    ctx.filterText = Combo1->currentText();
    addListingLines(List5, todayListing(records, ctx), ctx.stepCount);
    成績リスト色表示();
    Picture1->setEnabled(true);
    return true;
}

bool seisekitime1::Command7_Click()
{
    HandlerScope running(this);
    // Taken first so that yieldCurrent can stop the listing after the lines are added.
    const int generation = listingGeneration_;
    回数など表示();
    std::vector<GradeRecord> records;
    readLastRecords(kMaxRecordsRead, records);
    const int code = int(G.periodCode.toDouble());
    ListingContext ctx;
    const QDateTime clockNow = now(); // one reading for the day and the moment
    ctx.today = clockNow.date();
    ctx.periodDays = periodDaysFor(code, ctx.today);
    G.periodDays = Var(ctx.periodDays);
    // Codes 1 to 5 clear the heading; other codes leave whatever Label5 showed.
    if (code >= 1 && code <= 5)
        Label5->clear();
    ctx.stepCount = stepCount();
    ctx.currentLearner = G.currentLearner;
    ctx.listKind = int(listKind.toDouble());
    ctx.nowOa = toOaDateTime(clockNow);
    ctx.filterText = Combo1->currentText();
    addListingLines(List5, periodListing(records, ctx), ctx.stepCount);
    // When yieldCurrent refuses, the added lines stay but colouring, Picture1 and Combo2 are left
    // untouched.
    if (!yieldCurrent(generation))
        return false;
    成績リスト色表示();
    Picture1->setEnabled(true);
    Combo2->show();
    return true;
}

void seisekitime1::Command16_Click()
{
    HandlerScope running(this);
    const int generation = listingGeneration_;
    // The graph panel is set to step 1 and the signed-in learner before the records are read.
    Picture11->LoadRosterList();
    Picture11->fillStepList(stepCount());
    Picture11->graphStep = 1;
    Picture11->graphLearner = G.currentLearner;
    回数など表示();
    std::vector<GradeRecord> records;
    readLastRecords(kMaxRecordsRead, records);
    G.periodDays = Var(kOwnPlaysDays);
    Label5->setText(QStringLiteral("個人別ﾀｲﾑ"));
    ListingContext ctx;
    ctx.stepCount = stepCount();
    ctx.currentLearner = G.currentLearner;
    ctx.nowOa = toOaDateTime(now());
    ctx.periodDays = kOwnPlaysDays;
    ctx.filterText = Combo1->currentText();
    addListingLines(List5, ownPlaysListing(records, ctx), ctx.stepCount);
    // Ends quietly, without finishListing, when the form was unloaded or another listing began
    // while this one ran.
    if (unloaded_ || generation != listingGeneration_)
        return;
    // The end of every listing; the option frame stays as it is.
    finishListing();
}

// --- What the graph panel reaches ------------------------------------------------

bool seisekitime1::readAllRecords(std::vector<GradeRecord>& out)
{
    // With the largest count, first becomes 1 and every record is read.
    return readLastRecords(std::numeric_limits<qint64>::max(), out);
}

QString seisekitime1::schoolYearFilter() const
{
    return Combo1->currentText();
}

void seisekitime1::setListingProgress(int value, int maximum)
{
    // The maximum is set first, since QProgressBar leaves its value unchanged when given one
    // outside the current range.
    ProgressBar2->setMaximum(maximum);
    ProgressBar2->setValue(value);
}

QString seisekitime1::stepCaption(int step) const
{
    return step >= 0 && size_t(step) < Label3.size() ? Label3[size_t(step)]->text() : QString();
}

void seisekitime1::enableListingOptions()
{
    Picture1->setEnabled(true);
}

PointsPeriod seisekitime1::settlePointsPeriod()
{
    // Unlike Command3_Click, a stored 0 is also turned into 1 here.
    if (pointsPeriod.isEmpty() || pointsPeriod.toDouble() == 0)
        pointsPeriod = Var(1);
    return pointsPeriod.toDouble() == 2 ? PointsPeriod::Today : PointsPeriod::Total;
}

void seisekitime1::selectLineAboveSignedIn(int step)
{
    if (step < 1 || size_t(step) >= List5.size())
        return;
    SortedListBox* list = List5[size_t(step)];
    // The last marked line wins.
    std::optional<int> above;
    for (int row = 0; row < list->count(); ++row)
        if (list->line(row).contains(QChar(0x25CF)))
            above = row - 1;
    if (above)
        list->selectLine(*above);
}
