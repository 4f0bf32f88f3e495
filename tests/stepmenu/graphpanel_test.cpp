#include "menufixture.h"

#include "stepmenu/graphpanel.h"
#include "stepmenu/sortedlist.h"
#include "support/pdfprinter.h"
#include "platform/printer.h"
#include "platform/surface.h"

#include <QComboBox>
#include <QProcess>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {
bool dark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
bool red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool blue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }

class GraphPanelTest : public StepMenuTest {
protected:
    void SetUp() override
    {
        StepMenuTest::SetUp();
        writeFile(QStringLiteral("data/新名簿.txt"),
                  QStringLiteral("1,2019,0,0,\"青木　陽菜\",0,\"\",\"\"\r\n"
                                 "2,2018,0,0,\"石井　湊\",0,\"\",\"\"\r\n"
                                 "3,2017,0,0,\"上田　結衣\",0,\"\",\"\"\r\n"
                                 "9,1980,0,0,\"佐々木先生\",0,\"\",\"\"\r\n"));
    }

    // The menu in "個人ﾀｲﾑ", the graph panel's lists filled.
    GraphPanel* openListing()
    {
        menu = showMenu();
        menu->Option2[2]->click();
        return menu->Picture11;
    }

    static void select(QListWidget* l, std::initializer_list<int> rows)
    {
        l->blockSignals(true);
        l->clearSelection();
        for (int r : rows)
            l->item(r)->setSelected(true);
        l->blockSignals(false);
    }

    // Pixel of a position in twips on the picture.
    static QRgb at(GraphPanel* g, double x, double y)
    {
        return g->Picture12->image().pixel(int(x / 15), int(y / 15));
    }

    seisekitime1* menu = nullptr;
};
}

TEST_F(GraphPanelTest, OpeningDrawsTheFirstThreeStepsWithRedBestsBlueDotsAndTheBestLine)
{
    // Learner 1's plays of step 2: 50 (best), 60 (slower), 40 (best).
    addRecord(clock.date().addDays(-2), QTime(9, 0), 1, 2, 50);
    addRecord(clock.date().addDays(-1), QTime(9, 0), 1, 2, 60);
    addToday(1, 2, 40);
    addToday(2, 2, 35);
    GraphPanel* g = openListing();
    EXPECT_TRUE(g->isHidden());
    G.listLearner = 0;
    G.listSecondsText.clear();
    menu->Command17->click();
    ASSERT_FALSE(g->isHidden());
    EXPECT_TRUE(g->List2->isHidden());
    EXPECT_FALSE(g->Command25->isHidden());
    EXPECT_EQ(g->graphLearner, 1);
    EXPECT_EQ(g->graphStep, 3);
    EXPECT_EQ(g->List3->selectedItems().size(), 3);
    EXPECT_EQ(g->plays.playCount, 0) << "the state of the last block drawn: step 3";
    EXPECT_EQ(G.listLearner, 2) << "the listing fields hold the last record walked";
    EXPECT_EQ(G.listSecondsText, QStringLiteral("35秒"));

    // Step 2 is the second block.
    const double W = g->Picture12->width(), H = g->Picture12->height();
    const double u = W / 2, v = H / 3, y0 = 0.35 * H;
    const int axis = 70;
    auto x = [&](int c) { return (0.2 + 0.7 * c / 3) * u; };
    auto y = [&](int s) { return y0 + (0.8 - 0.7 * s / double(axis)) * v; };
    // The best line crosses the red dots' centres: they are probed two
    // pixels above it.
    EXPECT_TRUE(red(at(g, x(1), y(50) - 30)));
    EXPECT_TRUE(blue(at(g, x(2), y(60))));
    EXPECT_TRUE(red(at(g, x(3), y(40) - 30)));
    EXPECT_TRUE(dark(at(g, (x(1) + x(3)) / 2, (y(50) + y(40)) / 2))) << "the line joining the bests";
    EXPECT_FALSE(dark(at(g, (x(1) + x(2)) / 2, (y(50) + y(60)) / 2))) << "no line to a slower play";
    // The axis label "70秒" is smooth: its glyphs blend into the background.
    const QImage label = g->Picture12->image().copy(int(0.12 * u / 15), int((y0 + 0.1 * v) / 15), 20, 10);
    int shades = 0;
    for (int py = 0; py < label.height(); ++py)
        for (int px = 0; px < label.width(); ++px)
            shades += !dark(label.pixel(px, py)) && label.pixel(px, py) != QColor(0x80, 0xFF, 0xFF).rgb();
    EXPECT_GT(shades, 0);
    // The three frames, and nothing below the third block.
    for (double top : {0.05 * H, 0.35 * H, 0.65 * H})
        EXPECT_TRUE(dark(at(g, W / 2, top))) << top;
    EXPECT_EQ(g->Picture12->image().pixel(5, int(0.99 * H / 15)), QColor(0x80, 0xFF, 0xFF).rgb());

    // Step 2's figures: learner 2 is faster.  The hidden rankings hold the
    // last step drawn, where nobody has a record.
    EXPECT_EQ(g->timeRankByStep[2], QStringLiteral("  2"));
    EXPECT_EQ(g->timeRankByStep[3], QStringLiteral("---"));
    EXPECT_EQ(g->List4[1]->count(), 6);
    EXPECT_TRUE(g->List4[1]->line(0).startsWith(QStringLiteral("---")));

    // A fourth step clears the picture: the last block stands alone.
    select(g->List3, {0, 1, 2, 3});
    g->Command24_Click(0);
    EXPECT_EQ(g->graphStep, 4);
    EXPECT_TRUE(dark(at(g, W / 2, 0.05 * H)));
    EXPECT_FALSE(dark(at(g, W / 2, 0.65 * H)));

    // A block with a best ends by enabling the option frame; a block
    // without one leaves the frame as it is.
    menu->Picture1->setEnabled(false);
    select(g->List3, {2});
    g->Command24_Click(0);
    EXPECT_FALSE(menu->Picture1->isEnabled()) << "step 3: no plays";
    select(g->List3, {1});
    g->Command24_Click(0);
    EXPECT_TRUE(menu->Picture1->isEnabled()) << "step 2: bests";

    // No step chosen: the picture is only cleared.
    select(g->List3, {});
    g->Command24_Click(0);
    EXPECT_FALSE(dark(at(g, W / 2, 0.05 * H)));
    EXPECT_TRUE(messages.empty());

    g->Command18->click();
    EXPECT_TRUE(g->isHidden());
}

TEST_F(GraphPanelTest, OpeningAgainKeepsTheStepsChosenAndSelectsTheFirstThree)
{
    GraphPanel* g = openListing();
    auto chosen = [&] {
        std::vector<int> rows;
        for (int r = 0; r < g->List3->count(); ++r)
            if (g->List3->item(r)->isSelected())
                rows.push_back(r);
        return rows;
    };
    menu->Command17->click();
    EXPECT_EQ(chosen(), std::vector<int>({0, 1, 2}));
    // The learner adds "5" and leaves; the learners chosen are forgotten.
    g->List3->item(4)->setSelected(true);
    g->Command25->click();
    g->List2->item(1)->setSelected(true);
    g->Command18->click();
    menu->Command17->click();
    EXPECT_EQ(chosen(), std::vector<int>({0, 1, 2, 4}));
    EXPECT_TRUE(g->List2->selectedItems().isEmpty());
    EXPECT_EQ(g->graphStep, 5) << "the draw takes every chosen step";
    // Steps taken away are chosen again: lines 0 to 2 are always selected.
    select(g->List3, {4});
    g->Command18->click();
    menu->Command17->click();
    EXPECT_EQ(chosen(), std::vector<int>({0, 1, 2, 4}));
}

TEST_F(GraphPanelTest, PrintingGivesOneJobPerLearnerAndThreeBlocksAPage)
{
    PdfPrinter pdf(path(QStringLiteral("out")));
    addToday(1, 2, 40);
    addToday(2, 3, 50);
    signIn(9, QStringLiteral("佐々木先生"));
    GraphPanel* g = openListing();
    EXPECT_FALSE(g->Command24[1]->isHidden()) << "teachers print";
    menu->Command17->click();

    // Four steps for the signed-in teacher: two pages.
    select(g->List3, {0, 1, 2, 3});
    g->Command24[1]->click();
    ASSERT_EQ(pdf.jobs.size(), 1u);
    EXPECT_EQ(pdf.jobs[0].pages, 2);
    EXPECT_EQ(pdfPageCount(pdf.jobs[0].file), 2);
    EXPECT_TRUE(pdfPageSize(pdf.jobs[0].file).contains(QStringLiteral("A4")));

    // Three learners, two steps: three jobs of one page, in list order.
    g->Command25->click();
    EXPECT_FALSE(g->List2->isHidden());
    select(g->List3, {1, 2});
    select(g->List2, {0, 1, 2});
    g->Command24[1]->click();
    ASSERT_EQ(pdf.jobs.size(), 4u);
    for (size_t j = 1; j < 4; ++j) {
        EXPECT_EQ(pdf.jobs[j].pages, 1) << j;
        EXPECT_EQ(pdfPageCount(pdf.jobs[j].file), 1) << j;
    }
    EXPECT_EQ(g->graphLearner, g->List2->item(2)->data(Qt::UserRole).toInt()) << "the last learner drawn";
    EXPECT_TRUE(messages.empty());

    // A learner sees no print button.
    leaveMenu();
    signIn(1, QStringLiteral("青木　陽菜"));
    EXPECT_TRUE(openListing()->Command24[1]->isHidden());
}

TEST_F(GraphPanelTest, ResultsAtTheEndsOfTheRecordsRangeDrawAndPrintOffTheChart)
{
    PdfPrinter pdf(path(QStringLiteral("out")));
    addToday(1, 2, 2147483647);
    addToday(1, 2, -2147483647 - 1);
    addToday(1, 2, 40);
    signIn(1, QStringLiteral("青木　陽菜"));
    GraphPanel* g = openListing();
    menu->Command17->click();
    select(g->List3, {1});
    g->Command24_Click(0);
    EXPECT_EQ(g->graphStep, 2);
    ASSERT_EQ(g->plays.bests.size(), 1u);
    EXPECT_EQ(g->plays.bests[0].seconds, QStringLiteral("40秒"));
    // The block, the first of the picture, ends a third of the way down:
    // nothing is drawn below it.
    const QImage& img = g->Picture12->image();
    const QRgb back = img.pixel(img.width() - 1, img.height() - 1);
    int below = 0;
    for (int y = int((0.05 + 1.0 / 3) * img.height()) + 3; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            below += img.pixel(x, y) != back;
    EXPECT_EQ(below, 0);
    g->Command24_Click(1);
    EXPECT_EQ(pdf.jobs.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

namespace {
// The first page of a printed job read back at 72 dpi in grey (one pixel a
// point, 20 twips); null when it cannot be read.
QImage printedPage(const QString& file, const QString& base)
{
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                                       QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                                       file, base})
        != 0)
        return QImage();
    return QImage(base + QStringLiteral(".pgm"));
}

// Rows 0 .. rows − 1 of two pictures alike, pixel for pixel: the count of
// pixels that differ.
int differingAbove(const QImage& a, const QImage& b, int rows)
{
    int n = 0;
    for (int y = 0; y < rows && y < a.height() && y < b.height(); ++y)
        for (int x = 0; x < a.width() && x < b.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
}

TEST_F(GraphPanelTest, SlowPlaysDrawNothingAboveTheirBlockOnScreenOrPaper)
{
    // Learner 1's plays of step 4, the third block under steps 2 and 3.  A
    // slow first play is a best far above the chart; plays slower than the
    // top of the seconds axis lie above it; the fast plays are the ordinary
    // case.  What stands above step 4's block (the blocks of steps 2 and 3
    // and the learner's name) is what it is without step 4's plays.
    struct Case {
        const char* what;
        std::vector<qint32> plays;
        int axis;                   // the top of the seconds axis
    };
    const Case cases[] = {
        {"a slow first play", {5000, 40, 30}, 50},
        {"plays above the axis top", {40, 1799, 30, 2500}, 1000},
        {"a first play above the axis top", {2500, 40, 30}, 50},
        {"fast plays only", {40, 30}, 50},
    };
    const double twipsAPoint = 20;
    QImage screenWithout, paperWithout;
    for (int round = -1; round < int(std::size(cases)); ++round) {
        const Case* c = round >= 0 ? &cases[round] : nullptr;
        SCOPED_TRACE(c ? c->what : "without plays of step 4");
        QFile::remove(gradeFilePath());
        addToday(2, 2, 50);
        addToday(2, 3, 70);
        if (c)
            for (size_t i = 0; i < c->plays.size(); ++i)
                addToday(1, 4, c->plays[i], QTime(9, int(i)));
        PdfPrinter pdf(path(QStringLiteral("out%1").arg(round + 1)));
        signIn(9, QStringLiteral("佐々木先生"));
        GraphPanel* g = openListing();
        menu->Command17->click();
        g->Command25->click();
        int learner1 = -1;
        for (int r = 0; r < g->List2->count(); ++r)
            if (g->List2->item(r)->data(Qt::UserRole).toInt() == 1)
                learner1 = r;
        ASSERT_GE(learner1, 0);
        select(g->List2, {learner1});
        select(g->List3, {1, 2, 3});            // steps 2, 3 and 4
        g->Command24_Click(0);
        ASSERT_EQ(g->graphStep, 4);
        const QImage screen = g->Picture12->image();
        const double W = g->Picture12->width(), H = g->Picture12->height();
        g->Command24_Click(1);
        ASSERT_EQ(pdf.jobs.size(), 1u);
        const QImage paper = printedPage(pdf.jobs[0].file, path(QStringLiteral("page%1").arg(round + 1)));
        ASSERT_FALSE(paper.isNull());
        leaveMenu();
        if (!c) {
            screenWithout = screen;
            paperWithout = paper;
            continue;
        }

        // Step 4's block starts at 0.65 H; its chart below the line under
        // its title, 0.09 of a block (a third of H) lower, two pixels wide.
        const double chartTop = 0.65 * H + 0.09 * H / 3;
        EXPECT_EQ(differingAbove(screen, screenWithout, int(chartTop / 15) - 1), 0) << "on the screen";
        const double paperH = printer().height();
        const double paperChartTop = Printer::marginTwips + 0.65 * paperH + 0.09 * paperH / 3;
        EXPECT_EQ(differingAbove(paper, paperWithout, int(paperChartTop / twipsAPoint) - 1), 0) << "on paper";

        // The fast bests are red dots where their seconds put them (probed
        // below their centres, clear of the best line), joined by the line.
        const double u = W / 2, v = H / 3, y0 = 0.65 * H;
        const auto counted = std::count_if(c->plays.begin(), c->plays.end(), [](qint32 s) { return s < 1800; });
        int n = 0;
        std::vector<QPointF> bests;
        for (qint32 s : c->plays) {
            n += s < 1800;
            if (s != 40 && s != 30)
                continue;
            const QPointF p((0.2 + 0.7 * n / double(counted)) * u, y0 + (0.8 - 0.7 * s / double(c->axis)) * v);
            bests.push_back(p);
            EXPECT_TRUE(red(screen.pixel(int(p.x() / 15), int(p.y() / 15) + 2))) << s << " s";
        }
        ASSERT_EQ(bests.size(), 2u);
        const QPointF mid = (bests[0] + bests[1]) / 2;
        EXPECT_TRUE(dark(screen.pixel(int(mid.x() / 15), int(mid.y() / 15)))) << "the line joining the fast bests";
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(GraphPanelTest, ClicksDuringADrawStartNoOtherAndClosingStopsIt)
{
    addToday(1, 2, 40);
    GraphPanel* g = openListing();
    menu->Command17->click();
    const double H = g->Picture12->height(), W = g->Picture12->width();

    // During the draw's first yield the learner picks step 5 alone and
    // clicks "表示": both are ignored and the draw goes on unchanged.
    select(g->List3, {0, 1, 2});
    int yields = 0;
    services().duringYield = [&] {
        if (++yields != 1)
            return;
        g->List3->clearSelection();
        g->List3->item(4)->setSelected(true);   // a List3 click
        g->Command24[0]->click();
    };
    g->Command24_Click(0);
    services().duringYield = nullptr;
    EXPECT_GT(yields, 1);
    EXPECT_EQ(g->graphStep, 3) << "the steps chosen when the draw began";
    EXPECT_TRUE(dark(at(g, W / 2, 0.65 * H)));

    // Closing the panel during a print stops the draw; no job is sent.
    PdfPrinter pdf(path(QStringLiteral("out")));
    bool jobWasOpen = false;
    services().duringYield = [&] {
        // The first yield after the block's frame is drawn.
        if (!jobWasOpen && printer().jobOpen()) {
            jobWasOpen = true;
            g->Command18->click();
        }
    };
    EXPECT_FALSE(g->Command21(1));
    services().duringYield = nullptr;
    EXPECT_TRUE(jobWasOpen);
    EXPECT_TRUE(g->isHidden());
    EXPECT_TRUE(pdf.jobs.empty());
    EXPECT_FALSE(printer().jobOpen());
    EXPECT_FALSE(g->drawing());
}

TEST_F(GraphPanelTest, AFailingJobIsReportedOnceAndStopsTheJobsOfFurtherLearners)
{
    PdfPrinter pdf(path(QStringLiteral("out")));
    services().openPrintJob = [](const QString&) {
        PrintTarget t;
        t.error = QStringLiteral("用紙がありません。");
        return t;
    };
    addToday(1, 2, 40);
    signIn(9, QStringLiteral("佐々木先生"));
    GraphPanel* g = openListing();
    menu->Command17->click();
    select(g->List3, {1});
    select(g->List2, {0, 1, 2});
    g->Command24[1]->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("用紙がありません。")));
    EXPECT_EQ(g->graphLearner, g->List2->item(0)->data(Qt::UserRole).toInt()) << "no job for the others";
    EXPECT_FALSE(printer().jobOpen());
    EXPECT_EQ(programEnds, 0);
    EXPECT_FALSE(g->isHidden());
}

TEST_F(GraphPanelTest, AnUnreadableGradeFileIsReportedAndThePanelStaysUsable)
{
    GraphPanel* g = openListing();
    QFile::remove(gradeFilePath());
    ASSERT_TRUE(QDir().mkpath(gradeFilePath()));   // a folder where the file should be
    menu->Command17->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("成績ファイル")));
    EXPECT_EQ(programEnds, 0);
    EXPECT_FALSE(g->drawing());
    ASSERT_TRUE(QDir().rmdir(gradeFilePath()));
    addToday(1, 2, 40);
    g->Command24_Click(0);
    EXPECT_FALSE(g->isHidden());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(GraphPanelTest, TheStepsListSelectsTheLineAboveTheSignedInLearner)
{
    // A points listing chosen under "個人ﾀｲﾑ" leaves the panel's button; a
    // draw then selects, in the menu's list of each step drawn, the line
    // above the signed-in learner's ("●") and leaves it selected.
    for (int i = 0; i < 3; ++i)
        addToday(2, 2, 20, QTime(9, i));
    addToday(1, 2, 40);
    GraphPanel* g = openListing();
    menu->Option1[1]->click();
    ASSERT_FALSE(menu->Command17->isHidden());
    SortedListBox* list = menu->List5[2];
    int own = -1;
    for (int row = 0; row < list->count(); ++row)
        if (list->line(row).contains(QStringLiteral("●")))
            own = row;
    ASSERT_GE(own, 1) << "learner 2 has more points";
    EXPECT_FALSE(list->hasSelectedLine());
    menu->Command17->click();
    ASSERT_FALSE(g->isHidden());
    const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].row(), own - 1);
    // Own plays listed again: no line holds the mark, nothing is selected.
    menu->Option2[2]->click();
    menu->Command17->click();
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(GraphPanelTest, WhenTheSignedInLearnerLeadsTheStepsListIsLeftWithoutASelection)
{
    // The signed-in learner's line is the first: there is no line above it,
    // and a line selected before does not stay selected.
    for (int i = 0; i < 3; ++i)
        addToday(1, 2, 20, QTime(9, i));
    addToday(2, 2, 40);
    GraphPanel* g = openListing();
    menu->Option1[1]->click();
    SortedListBox* list = menu->List5[2];
    ASSERT_GE(list->count(), 2);
    ASSERT_TRUE(list->line(0).contains(QStringLiteral("●")));
    list->selectLine(1);
    ASSERT_TRUE(list->hasSelectedLine());
    menu->Command17->click();
    ASSERT_FALSE(g->isHidden());
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(GraphPanelTest, ThePointsFiguresFollowTheMenusPeriodAndAnUnchosenPeriodBecomesTotal)
{
    // Step 2: the signed-in learner 1 played yesterday only (the faster),
    // learner 2 today.  In total both have points and learner 1 leads;
    // today only learner 2 has any, and learner 1 has no points rank.
    addRecord(clock.date().addDays(-1), QTime(9, 0), 1, 2, 40);
    addToday(2, 2, 50);
    struct Case {
        const char* what;
        int option;            // the points listing clicked, 0 none
        Var stored;            // else the menu's period as it stands
        int schoolCount;
        const char* rank;
        double periodAfter;
    };
    const Case cases[] = {
        {"the listing in total", 1, Var(), 2, "  1", 1},
        {"the listing of today", 2, Var(), 1, "---", 2},
        {"no period chosen yet", 0, Var(), 2, "  1", 1},
        {"a period of 0", 0, Var(0), 2, "  1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphPanel* g = openListing();
        if (c.option != 0)
            menu->Option1[size_t(c.option)]->click();
        else
            menu->pointsPeriod = c.stored;
        ASSERT_FALSE(menu->Command17->isHidden());
        menu->Command17->click();
        ASSERT_FALSE(g->isHidden());
        EXPECT_EQ(g->schoolPointsCount[2], c.schoolCount);
        EXPECT_EQ(g->pointsRankByStep[2], QString::fromLatin1(c.rank));
        EXPECT_EQ(menu->pointsPeriod.toDouble(), c.periodAfter) << "the menu keeps the period the graph settled";
        leaveMenu();
    }
    EXPECT_TRUE(messages.empty());
}
