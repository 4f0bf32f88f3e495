/*
 * Builds the graph panel's controls on the step menu, turns clicks into draws, and draws one
 * learner's blocks per step on the screen surface or the printer. A press of "表示" (or a change of
 * the learner or step selection) runs Command24_Click, which calls Command21 once per selected
 * learner. Command21 sets up the target, reads the grade file once and, for each chosen step, runs
 * Command23 for the points and the time ranking (each through Command22) and then Command19, which
 * draws the block from those figures and the records. The drawing_ flag blocks a second draw while
 * one yields, fromCode_ keeps selections made by code from starting draws, and closeCount_ tells a
 * yielding draw that the panel was closed.
 */
#include "graphpanel.h"

#include "graphroster.h"
#include "listings.h"
#include "sortedlist.h"
#include "foundation/rosterfile.h"
#include "foundation/schoolyear.h"
#include "foundation/state.h"
#include "platform/colour.h"
#include "platform/dates.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/surface.h"
#include "platform/twips.h"
#include "platform/variant.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(uiFont(10));
    return b;
}

QListWidget* makeList(QWidget* parent, const char* name)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(uiFont(10));
    // Several learners or steps may be chosen at once; Command24_Click draws once per selected
    // learner and Command21 one block per selected step.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

// Restores a flag when a scope ends, however it ends.
struct FlagScope {
    // The flag is true for the scope's life and false after it, whatever it held before.
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};
}

// The panel starts hidden; Command17 is parented to the menu's form, so the "グラフ" button sits on
// the menu rather than on the panel.
GraphPanel::GraphPanel(GraphPanelMenu* menu) : QFrame(menu->menuForm()), menu_(menu)
{
    setObjectName(QStringLiteral("Picture11"));
    setAutoFillBackground(true);
    setBackground(this, 0x000080FF);
    twips::setRect(this, 120, 1740, 15045, 9045);
    hide();

    Picture12 = new PictureBox(this);
    Picture12->setObjectName(QStringLiteral("Picture12"));
    Picture12->setBackColor(0x00FFFF80);
    Picture12->setFontName(uiFontFamily());
    Picture12->setSizeTwips(8355, 8715);
    twips::setRect(Picture12, 120, 165, 8355, 8715);

    Label27 = new QLabel(QStringLiteral("ﾚﾍﾞﾙ"), this);
    Label27->setObjectName(QStringLiteral("Label27"));
    Label27->setFont(uiFont(10, true));
    twips::setRect(Label27, 8640, 165, 1200, 300);
    List3 = makeList(this, "List3");
    twips::setRect(List3, 8640, 480, 1200, 4800);

    Command24[0] = makeButton(this, "Command24_0", QStringLiteral("表示"));
    twips::setRect(Command24[0], 8640, 5460, 1200, 480);
    Command24[1] = makeButton(this, "Command24_1", QStringLiteral("印刷"));
    twips::setRect(Command24[1], 8640, 6060, 1200, 480);
    // With "印刷" hidden, Command24_Click(1) is reached only by a call from code.
    Command24[1]->hide();
    Command18 = makeButton(this, "Command18", QStringLiteral("戻る"));
    twips::setRect(Command18, 8640, 8280, 1200, 600);

    // Command25 and List2 start at the same place; Command25_Click hides the button and shows the
    // list there.
    Command25 = makeButton(this, "Command25", QStringLiteral("他の人のデータを見る"));
    twips::setRect(Command25, 9960, 165, 4900, 480);
    List2 = makeList(this, "List2");
    twips::setRect(List2, 9960, 165, 4900, 8715);
    List2->hide();

    // Only slots 1 and 2 are made; slot 0 stays null, and Command22 picks only slot 1 or 2.
    for (int i = 1; i <= 2; ++i) {
        List4[size_t(i)] = new SortedListBox(this);
        List4[size_t(i)]->setObjectName(QStringLiteral("List4_%1").arg(i));
        List4[size_t(i)]->hide();
    }

    Command17 = makeButton(menu->menuForm(), "Command17", QStringLiteral("グラフ"));
    twips::setRect(Command17, 10900, 720, 1200, 420);
    Command17->hide();

    connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(Command18, &QPushButton::clicked, this, [this] { Command18_Click(); });
    for (int i = 0; i <= 1; ++i)
        connect(Command24[size_t(i)], &QPushButton::clicked, this, [this, i] { Command24_Click(i); });
    connect(Command25, &QPushButton::clicked, this, [this] { Command25_Click(); });
    // itemSelectionChanged also fires when code changes the selection; fromCode_ filters those
    // changes out.
    connect(List2, &QListWidget::itemSelectionChanged, this, [this] {
        if (!fromCode_)
            List2_Click();
    });
    connect(List3, &QListWidget::itemSelectionChanged, this, [this] {
        if (!fromCode_)
            List3_Click();
    });
}

GraphPanel::~GraphPanel() = default;

// --- Lists -------------------------------------------------------------------

void GraphPanel::LoadRosterList()
{
    const GraphRoster roster =
        loadGraphRoster(rosterPath(G.dataRoot), today(), G.schoolYearStartMonth);
    {
        FlagScope quiet(fromCode_);
        List2->clear();
        for (const GraphRosterLine& l : roster.lines) {
            auto* item = new QListWidgetItem(l.text, List2);
            // The learner's number rides on the item, and Command24_Click reads it back from
            // Qt::UserRole.
            item->setData(Qt::UserRole, l.learner);
        }
    }
    // Told once a session: the listing reads the roster at every visit of
    // the menu, and the roster has not changed.
    if (!roster.problems.isEmpty() && roster.problems != G.graphRosterProblemsTold) {
        G.graphRosterProblemsTold = roster.problems;
        showRosterProblems(roster.problems);
    }
}

void GraphPanel::fillStepList(int stepCount)
{
    FlagScope quiet(fromCode_);
    List3->clear();
    // Row r holds step r + 1; Command21 turns selected row r back into step graphFirstStep + r.
    for (int s = 1; s <= stepCount; ++s)
        List3->addItem(QString::number(s));
}

void GraphPanel::deselectFromCode(QListWidget* list)
{
    FlagScope quiet(fromCode_);
    list->clearSelection();
}

void GraphPanel::selectFromCode(QListWidget* list, const std::vector<int>& rows)
{
    FlagScope quiet(fromCode_);
    // Rows out of range are skipped, and nothing already selected is cleared.
    for (int r : rows)
        if (r >= 0 && r < list->count())
            list->item(r)->setSelected(true);
}

// --- Handlers ------------------------------------------------------------------

void GraphPanel::Command17_Click()
{
    Form::HandlerScope handler(menu_->menuForm());
    if (drawing_)
        return;
    // The signed-in learner is drawn, and List2 is cleared. Later presses with no learner selected
    // draw this learner again.
    graphLearner = G.currentLearner;
    List2->hide();
    Command25->show();
    deselectFromCode(List2);
    // Steps 1 to 3 join the steps chosen before, which stay chosen.
    selectFromCode(List3, {0, 1, 2});
    baseFontSize = 6;
    graphFirstStep = 1;
    // Command21 is called directly here, not through Command24_Click, so this guard must be set
    // here as well.
    FlagScope running(drawing_);
    Command21(0);
}

void GraphPanel::Command18_Click()
{
    closePanel();
}

void GraphPanel::closePanel()
{
    // A running draw recorded the count at its start; a change here makes its next yieldDraw
    // return false.
    ++closeCount_;
    hide();
}

void GraphPanel::Command25_Click()
{
    Command25->hide();
    List2->show();
}

void GraphPanel::List2_Click()
{
    Command24_Click(0);
}

void GraphPanel::List3_Click()
{
    // A step change while the panel is hidden only changes the selection.
    if (!isHidden())
        Command24_Click(0);
}

void GraphPanel::Command24_Click(int index)
{
    Form::HandlerScope handler(menu_->menuForm());
    if (drawing_ || index < 0 || index > 1)
        return;
    FlagScope running(drawing_);
    // The learners' jobs of one press find the printer once.
    std::optional<PrintRun> run;
    if (index != 0)
        run.emplace();
    // One draw (and on paper one job) per selected learner, in list order.
    std::vector<int> learners;
    for (int r = 0; r < List2->count(); ++r)
        if (List2->item(r)->isSelected())
            learners.push_back(List2->item(r)->data(Qt::UserRole).toInt());
    // With no learner selected, graphLearner as it stands is drawn: the learner from "グラフ" or the
    // last one drawn.
    if (learners.empty()) {
        Command21(index);
        return;
    }
    for (int learner : learners) {
        graphLearner = learner;
        // The first draw that stops early ends the run, and later learners are not drawn.
        if (!Command21(index))
            return;
    }
}

// --- Drawing -------------------------------------------------------------------

bool GraphPanel::yieldDraw()
{
    yieldToEvents();
    // For example, closeCount_ is 3 when the draw starts, and a close during the yield makes it 4,
    // so the draw stops.
    return !menu_->menuUnloaded() && closeCount_ == drawCloseCount_;
}

bool GraphPanel::readGradeFile()
{
    // Every record, as the menu's listings read theirs.
    return menu_->readAllRecords(records_);
}

bool GraphPanel::Command21(int index)
{
    Form::HandlerScope running(menu_->menuForm());
    drawCloseCount_ = closeCount_;
    const bool toPrinter = index != 0;
    if (toPrinter) {
        Printer& p = printer();
        drawToPrinter = 1;
        p.setDrawWidth(30);
        p.setPaperSize(9);
        p.setOrientation(1);
        p.setFontSize(6);
        p.setFontName(Picture12->fontName());
        // The clamp keeps the index inside the name table.
        const size_t l = size_t(std::clamp(graphLearner, 0, kMaxLearner));
        p.setJobName(G.learnerNames[l].trimmed());
        drawTarget_ = &p;
    } else {
        drawToPrinter = 0;
        Picture12->setDrawWidth(5);
        Picture12->setFontSize(baseFontSize);
        drawTarget_ = Picture12;
    }
    twips::setLeft(this, 120);
    twips::setTop(this, 1740);
    // Only the screen is cleared; on paper the blocks start on the job's current page.
    if (!toPrinter)
        Picture12->clear();

    // The grade file is read once for every block of the draw.
    if (!readGradeFile())
        return false;

    // The steps chosen now are drawn, whatever is chosen while the draw
    // yields.
    std::vector<int> chosen;
    // The selection is copied before the first yield, so a change made during the draw does not
    // alter this draw.
    for (int i = 1; i <= List3->count(); ++i)
        if (List3->item(i - 1)->isSelected())
            chosen.push_back(i);

    const double H = drawTarget_->height();
    // Starts one pitch above 0.05·H so that the first step of the loop lands on it. With H = 10000
    // the blocks start at 500, 3500 and 6500; the fourth would start at 9500, above 9000, so it
    // starts a new page at 500. That gives three blocks a page.
    drawY = 0.05 * H - kGraphBlockPitch * H;
    bool finished = true;
    for (int i : chosen) {
        drawY += kGraphBlockPitch * H;
        if (drawY > kGraphLastBlockTop * H) {
            if (toPrinter)
                printer().newPage();
            else
                Picture12->clear();
            drawY = 0.05 * H;
        }
        graphStep = graphFirstStep + i - 1;
        // The points figures and then the time rank are stored for graphStep before Command19
        // reads them into the column.
        if (!Command23(0) || !Command23(1)) {
            finished = false;
            break;
        }
        // A step past the step count has had its rankings run but gets no block, and the loop ends
        // there.
        if (graphStep > G.stepCount)
            break;
        if (!Command19()) {
            finished = false;
            break;
        }
    }
    // The records are held only for the length of one draw.
    records_.clear();
    if (toPrinter) {
        // A draw that stopped half way prints nothing.  A job that fails
        // (its message has said why) stops the jobs of further learners,
        // which would fail alike.
        if (!finished)
            printer().killDoc();
        else if (printer().jobOpen() && !printer().endDoc())
            finished = false;
    }
    drawTarget_ = nullptr;
    return finished;
}

bool GraphPanel::Command19()
{
    DrawSurface& target = *drawTarget_;
    const bool toPrinter = drawToPrinter != 0;
    const double W = target.width(), H = target.height();
    const size_t learner = size_t(std::clamp(graphLearner, 0, kMaxLearner));
    G.periodDays = Var(3650);

    GraphPassInput in;
    in.learner = graphLearner;
    in.step = graphStep;
    in.stepCount = G.stepCount;
    in.nowOa = toOaDateTime(now());
    in.periodDays = 3650;
    // The learner's school year (the school year minus the birth year minus 6) is passed to the
    // menu's filter. The learner counts as shown only when the result is the number 1.
    const Var match = Main1::GradeFilterMatch(G.schoolYear.toDouble() - G.learnerBirthYears[learner] - 6,
                                              menu_->schoolYearFilter());
    in.learnerShown = match.isNumber() && match.toDouble() == 1;
    in.u = W / 2;
    in.v = H / 3;
    // The dots and figures stay in plays after the block. Command19 reads them again at once for
    // the column and the bests.
    plays = graphPlays(records_, in);
    // Like every walk over the grade file, the block leaves the last record
    // it accepted in the listing fields.
    if (plays.lastAccepted >= 0)
        takeListingRecord(records_[size_t(plays.lastAccepted)]);
    const double n = double(records_.size());
    // For example, 1000 records give a maximum of int(1101.1) = 1101 and a value of 1000. The bar
    // therefore stays short of full, and both numbers fit in an int.
    const int progressMaximum = int(std::min(1.1 * (n + 1), 2e9));
    menu_->setListingProgress(int(std::min<double>(n, progressMaximum)), progressMaximum);

    const size_t s = size_t(std::clamp(graphStep, 0, kMaxStep));
    GraphColumnInput column;
    column.timeRank = timeRankByStep[s];
    column.pointsRank = pointsRankByStep[s];
    column.learnerPoints = learnerPointsByStep[s];
    column.schoolPointsSum = schoolPointsSum[s];
    column.schoolPointsCount = schoolPointsCount[s];

    GraphBlockLayout layout;
    layout.width = W;
    layout.height = H;
    layout.drawY = drawY;
    layout.printer = toPrinter;
    layout.baseFontSize = baseFontSize;
    layout.heading = G.learnerNames[learner].trimmed();
    const QString caption = menu_->stepCaption(int(s));
    layout.title = G.regionTitle + u' ' + caption;
    // The column combines this walk's counts with the ranking figures that Command23 stored for
    // the step.
    const GraphBlockOps ops = graphBlockOps(layout, plays, graphColumn(plays, column));

    // The frame and titles are drawn and the panel is shown before the yield. If the draw stops
    // there, the chart of the block is never drawn.
    drawGraphOps(target, ops.head);
    show();
    raise();
    if (!yieldDraw())
        return false;
    // The chart is clipped to the block's area, so slow plays cannot run into the title or the
    // blocks above.
    drawGraphOps(target, ops.body, ops.area);
    // A block without a best ends with its chart: no yield, and the option
    // frame is left as it is.
    if (plays.bests.empty())
        return true;
    if (!yieldDraw())
        return false;
    menu_->enableListingOptions();
    return true;
}

// --- Rankings and figures ---------------------------------------------------------

std::shared_ptr<const RankingSheet> GraphPanel::Command22()
{
    // A kind not yet set is taken as the time ranking.
    if (rankKind == 0)
        rankKind = 1;
    const PointsPeriod period = menu_->settlePointsPeriod();
    const RankingKind kind = rankKind == 2 ? RankingKind::Points : RankingKind::Times;
    const RankingOrder order = rankStepFromState(graphStep, kind, period);
    // The points ranking goes to List4[2]; any other kind goes to List4[1].
    SortedListBox* list = List4[size_t(rankKind == 2 ? 2 : 1)];
    list->clearLines();
    // A close or a way out seen here stops the draw at the caller's yield,
    // which follows at once.
    yieldToEvents();
    // The sheet is shared by the hidden list and the caller, which reads its figures after
    // yielding.
    auto sheet = std::make_shared<RankingSheet>(
        rankingSheet(order, kind, period, menu_->rankingViewer(), RankingFormat::Graph));
    list->setSheet(sheet);

    // The menu's list of the step is left with the line above the signed-in
    // learner's selected.
    menu_->selectLineAboveSignedIn(graphStep);
    return sheet;
}

bool GraphPanel::Command23(int index)
{
    const size_t s = size_t(std::clamp(graphStep, 0, kMaxStep));
    // An empty sheet stands in for the ranking that this index does not compute.
    const RankingSheet none;
    if (index == 0) {
        // The step's school figures are zeroed before the ranking. A draw that stops at the yield
        // leaves them at zero.
        schoolPointsCount[s] = 0;
        schoolPointsSum[s] = 0;
        rankKind = 2;
        const auto sheet = Command22();
        if (!yieldDraw())
            return false;
        const GraphRankFigures f = graphRankFigures(none, *sheet, graphLearner);
        schoolPointsCount[s] = f.schoolPointsCount;
        schoolPointsSum[s] = f.schoolPointsSum;
        pointsRankByStep[s] = f.pointsRank;
        learnerPointsByStep[s] = f.learnerPoints;
    } else {
        rankKind = 1;
        const auto sheet = Command22();
        if (!yieldDraw())
            return false;
        timeRankByStep[s] = graphRankFigures(*sheet, none, graphLearner).timeRank;
    }
    return true;
}
