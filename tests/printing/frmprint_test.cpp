// The preview and print screen: the canvas at 63 % with its rules and
// fitted texts, "印刷" printing one page per press and redrawing the
// preview, clicks while the table is drawn, a failing printer, "戻る".
#include "printfixture.h"

#include "foundation/formnames.h"
#include "printing/formprint0.h"
#include "printing/frmprint.h"
#include "printing/sheetbuilder.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "support/pdfprinter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <functional>
#include <set>

namespace {
constexpr double kA4Width = 11906;    // twips
constexpr double kA4Height = 16838;
}

class Preview : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        services().printFolder = path(QStringLiteral("data/印刷/"));
    }
    // The sheet as the builder leaves it, then the printer form over it.
    frmPrint* open(std::vector<SheetLine> lines = {}, int mode = ModeAll)
    {
        fillSheet(modPrint(), std::move(lines), false, mode);
        Forms::show(FormName::frmPrint);
        return Forms::find<frmPrint>();
    }
    PdfPrinter pdf{path(QStringLiteral("out"))};
};

TEST_F(Preview, ShowsThePageAtSixtyThreePercentWithOnePixelRules)
{
    frmPrint* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Kobaltia"));
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check2->isChecked());
    EXPECT_EQ(f->Picture5->geometry(), f->rect());
    // The page at 63 % in whole pixels, recorded before the canvas grew by 3 %.
    const PageMapping& page = f->page();
    EXPECT_FALSE(page.printMode);
    EXPECT_DOUBLE_EQ(page.W, qRound(0.63 * kA4Width / 15) * 15.0);
    EXPECT_DOUBLE_EQ(page.H, qRound(0.63 * kA4Height / 15) * 15.0);
    EXPECT_DOUBLE_EQ(f->Picture1->width(), qRound(1.03 * page.W / 15) * 15.0);
    EXPECT_DOUBLE_EQ(f->Picture1->height(), qRound(1.03 * page.H / 15) * 15.0);
    EXPECT_NEAR(page.PW, 1.06 * kA4Width, 1);
    EXPECT_NEAR(page.PH, 1.05 * kA4Height, 1);
    // The last cell drawn (empty) ended at size 20, drawn 0.9 × 0.63 × 20.
    EXPECT_EQ(f->cellSize(15, 4), 20);
    EXPECT_DOUBLE_EQ(f->Picture1->fontSize(), 0.9 * 0.63 * 20);
    EXPECT_EQ(f->Picture1->drawWidth(), 1);
    // The canvas draws in the Japanese face that stands in for its font, and
    // the printer takes the same.
    EXPECT_EQ(QFontInfo(f->Picture1->currentFont()).family(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(printer().fontName(), f->Picture1->fontName());

    // Down an empty column: the 17 rules, one pixel each, where the page puts
    // them (y = 300, 900 … 9300, 9900).
    const QImage& image = f->Picture1->image();
    const double pxPerUnit = page.H / 15 / 10000;
    const int x = qRound(page.W / 15 * (0.005 + 0.95));
    const std::vector<int> rows = darkRun(image, true, x, 0, image.height());
    ASSERT_EQ(rows.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        const int y = i < 16 ? 300 + 600 * i : 9900;
        EXPECT_NEAR(rows[size_t(i)], y * pxPerUnit, 1.0) << "rule at " << y;
    }
    // Across the foot of row 5, below its number: the five vertical rules.
    const int y = qRound(3850 * pxPerUnit);
    const std::vector<int> columns = darkRun(image, false, y, 0, image.width());
    const double edges[] = {0, 0.05, 0.6, 0.8, 1};
    ASSERT_EQ(columns.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(columns[size_t(i)], page.W / 15 * (0.005 + edges[i]), 1.0) << "edge " << edges[i];
}

TEST_F(Preview, EachCellIsDrawnAtTheLargestSizeThatFits)
{
    const QString twoLines = QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ０１２３４５６７８９あいう");
    frmPrint* f = open({{twoLines, QStringLiteral("東京"), QString()}});
    EXPECT_EQ(f->cellSize(1, 2), 13);   // two lines: 13 at most
    EXPECT_EQ(f->cellSize(1, 3), 20);   // one line at 20
    EXPECT_EQ(f->cellSize(1, 4), 20);   // empty
    EXPECT_EQ(f->cellSize(0, 1), 20);   // the empty header of the number column
    // Far fewer attempts than one per size from 50 down.
    EXPECT_LT(f->measurements(), 2 * 16 * 4);
    // The long text's two lines stand one pitch apart in its column.
    const QImage& image = f->Picture1->image();
    const double pxPerUnit = f->page().H / 15 / 10000;
    const int left = qRound(f->page().W / 15 * (0.005 + 0.06)) + 1;
    const int right = qRound(f->page().W / 15 * (0.005 + 0.6)) - 1;
    auto inkOn = [&](double pageY) {
        const int y = qRound(pageY * pxPerUnit);
        for (int dy = 0; dy < 6; ++dy)
            if (!darkRun(image, false, y + dy, left, right).empty())
                return true;
        return false;
    };
    EXPECT_TRUE(inkOn(1000 + 20));
    EXPECT_TRUE(inkOn(1000 + 13 * 25 * 10000.0 / kA4Height + 20));
}

TEST_F(Preview, PrintSendsOnePageEachPressAndRedrawsThePreview)
{
    frmPrint* f = open({{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}});
    // A mark that a redraw from a cleared canvas removes.
    f->Picture1->setDrawWidth(5);
    f->Picture1->pset(2000, 2000, 0x000000FF);
    const QPoint mark(qRound(2000 / 15.0), qRound(2000 / 15.0));
    ASSERT_EQ(f->Picture1->image().pixelColor(mark), QColor(255, 0, 0));
    const QImage before = [&] { QImage i = f->Picture1->image(); return i; }();

    f->Command9->click();
    ASSERT_EQ(pdf.jobs.size(), 1u);
    EXPECT_EQ(pdf.jobs[0].pages, 1);
    EXPECT_EQ(pdfPageCount(pdf.jobs[0].file), 1);
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_FALSE(f->page().printMode);
    EXPECT_FALSE(printer().jobOpen());
    EXPECT_NE(f->Picture1->image().pixelColor(mark), QColor(255, 0, 0));
    EXPECT_EQ(f->Picture1->image().width(), before.width());
    // The preview is whole again: its bottom rule is there.
    const int bottom = qRound(9900 * f->page().H / 15 / 10000);
    int bottomRule = 0;
    for (int y = bottom - 1; y <= bottom + 1; ++y)
        bottomRule += int(darkRun(f->Picture1->image(), false, y, 10, 50).size());
    EXPECT_EQ(bottomRule, 40);

    f->Command9->click();
    ASSERT_EQ(pdf.jobs.size(), 2u);
    EXPECT_EQ(pdf.jobs[1].pages, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(f->Command9->isEnabled());
}

TEST_F(Preview, ThePrintRunMeasuresAndPrintsOnA4EvenWhereThePrinterTakesLargerPaper)
{
    // Sixteen full-width characters: 16 em at size 20 is 6,400 twips, wider
    // than column 2's box on A4 (0.95 × 0.55 × A4's width, 6,221) and
    // narrower than that box on a paper 3 % larger (6,408).  The preview
    // fits the text on one line at 19, and so does the print run: what is
    // measured is what is drawn, on A4, although the PDF file (as queues
    // that take custom sizes) could have any paper.
    const QString text = QStringLiteral("一二三四五六七八九十一二三四五六");
    frmPrint* f = open({{text, QString(), QString()}});
    EXPECT_EQ(f->cellSize(1, 2), 19);
    // Cell (1, 3) comes next: at its yield cell (1, 2) has its size.
    int printed = 0;
    services().duringYield = [&] {
        if (f->page().printMode && printed == 0 && f->cellSize(1, 2) != 0)
            printed = f->cellSize(1, 2);
    };
    f->Command9_Click();
    services().duringYield = nullptr;
    EXPECT_EQ(printed, 19);
    EXPECT_EQ(f->cellSize(1, 2), 19) << "the preview again";
    ASSERT_EQ(pdf.jobs.size(), 1u);
    EXPECT_EQ(pdfPageSize(pdf.jobs[0].file).toStdString(), "595 x 842 pts (A4)");
}

TEST_F(Preview, PrintedTextStaysWithinItsColumnInTheNarrowColumnModes)
{
    // Fourteen full-width characters and a digit, 7.25 em: at size 4 that is
    // 1,160 twips, a line that fills the box of a narrow column (0.1 of the
    // page) measured on a paper 3 % larger (0.95 × 0.1 × 1.03 × A4's width,
    // 1,165) but not the box on A4 (1,131).  Drawn at 0.89 × 4 points in a
    // column of 0.1 × 0.89 × 1.06 of A4's width, such a line would reach
    // over the rule on its right by some 0.6 mm.
    const QString line = QStringLiteral("あいうえおかきくけこさしすせ1");
    const QString text = line.repeated(8);
    std::vector<SheetLine> lines(15, SheetLine{QStringLiteral("一"), text, text});
    const PrintedA4 a4{300};
    // Mode 5 moves texts 2 and 3 into the narrow columns 5 and 6.
    frmPrint* f = open(lines, ModeTwoSayings);
    f->Command9_Click();
    ASSERT_EQ(pdf.jobs.size(), 1u);
    const QImage page = printedPage(pdf.jobs[0].file, path(QStringLiteral("narrow")), int(a4.dpi));
    ASSERT_FALSE(page.isNull());
    // Right of each rule, before the next column's text begins (1 % of the
    // page to the right), nothing but the rule: no text of the column to the
    // left reaches over it.
    for (int r = 0; r <= 15; ++r) {
        const int top = int(std::ceil(a4.y(300 + 600 * r))) + 3;
        const int bottom = int(std::floor(a4.y(900 + 600 * r))) - 3;
        for (double edge : {500, 4000, 6000, 8000, 9000, 10000}) {
            const int from = int(std::ceil(a4.x(edge))) + 3;
            EXPECT_EQ(inkIn(page, from, int(std::floor(a4.x(edge + 80))), top, bottom), 0)
                << "row " << r << ", the rule at " << edge;
        }
    }
    EXPECT_GT(inkIn(page, int(a4.x(8100)), int(a4.x(8900)), int(a4.y(900)), int(a4.y(9900))), 0)
        << "the narrow column holds text";
}

TEST_F(Preview, SmallTextsStayInTheirColumnsOnThePreviewAndClearOfTheRulesOnPaper)
{
    // Fifteen rows of longer and longer texts: column 2 (0.05 .. 0.4) and
    // the narrow columns 5 and 6 (0.1 of the page each, where mode 5 moves
    // texts 2 and 3) take every size from over 12 down to 1.
    const QString kana = QStringLiteral("あいうえおかきくけこさしすせ1");
    const QString words = QStringLiteral("Tokyo Osaka Nagoya ");
    const int repeats[] = {1, 2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 30, 40, 50, 60};
    std::vector<SheetLine> lines;
    for (int r : repeats)
        lines.push_back({kana.repeated(r), kana.repeated(r), words.repeated(r)});
    frmPrint* f = open(lines, ModeTwoSayings);
    std::set<int> sizes;
    for (int r = 1; r <= 15; ++r)
        for (int c : {2, 5, 6})
            sizes.insert(f->cellSize(r, c));
    for (int size : {1, 2, 3, 4, 5})
        EXPECT_TRUE(sizes.count(size)) << "a cell at size " << size;
    EXPECT_GE(*sizes.rbegin(), 12);
    const QImage preview = f->Picture1->image();
    // The print run fits every cell as the preview did: at each of its
    // yields, the cells before have their sizes.
    std::vector<std::vector<int>> printed(16, std::vector<int>(7, 0));
    services().duringYield = [&] {
        if (!f->page().printMode)
            return;
        for (int r = 0; r <= 15; ++r)
            for (int c = 1; c <= 6; ++c)
                printed[size_t(r)][size_t(c)] = std::max(printed[size_t(r)][size_t(c)], f->cellSize(r, c));
    };
    f->Command9_Click();
    services().duringYield = nullptr;
    ASSERT_EQ(pdf.jobs.size(), 1u);
    for (int r = 0; r <= 15; ++r) {
        for (int c = 1; c <= 6; ++c) {
            if (r == 15 && c == 6)
                continue;   // the last cell has no yield after it
            EXPECT_EQ(printed[size_t(r)][size_t(c)], f->cellSize(r, c)) << "row " << r << ", column " << c;
        }
    }

    // The preview: nothing right of a rule before the next column's text
    // (1 % of the page), nothing right of the frame.
    const double w = f->page().W / 15, h = f->page().H / 15;
    auto px = [w](double units) { return w * (0.005 + units / 10000); };
    auto py = [h](double units) { return h * units / 10000; };
    for (int r = 0; r <= 15; ++r) {
        const int top = int(std::ceil(py(300 + 600 * r))) + 2;
        const int bottom = int(std::floor(py(900 + 600 * r))) - 2;
        for (double edge : {500, 4000, 6000, 8000, 9000}) {
            const int rule = int(std::lround(px(edge)));
            EXPECT_EQ(marksIn(preview, rule + 1, int(std::floor(px(edge + 100))) - 1, top, bottom), 0)
                << "preview, row " << r << ", right of the rule at " << edge;
        }
        const int frame = int(std::lround(px(10000)));
        EXPECT_EQ(marksIn(preview, frame + 1, preview.width() - 1, top, bottom), 0)
            << "preview, row " << r << ", right of the frame";
    }

    // The paper at 600 dpi: at least half a millimetre clear between the
    // text and the rule on its right, in the wide column and the narrow ones.
    const PrintedA4 a4{600};
    const QRect area(int(a4.x(3500)), int(a4.y(200)), int(a4.x(10000) - a4.x(3500)) + 40,
                     int(a4.y(10000) - a4.y(200)));
    const QImage paper = printedArea(pdf.jobs[0].file, path(QStringLiteral("clear")), int(a4.dpi), area);
    ASSERT_FALSE(paper.isNull());
    const int halfMillimetre = int(std::ceil(0.5 / 25.4 * a4.dpi));
    for (int r = 1; r <= 15; ++r) {
        const int top = int(std::ceil(a4.y(300 + 600 * r))) + 4 - area.y();
        const int bottom = int(std::floor(a4.y(900 + 600 * r))) - 4 - area.y();
        for (double edge : {4000, 9000, 10000}) {
            const int at = int(std::lround(a4.x(edge))) - area.x();
            // The rule's left edge, then the clear pixels left of it, down
            // the row; a text reaches no nearer than the least of them.
            int clear = 1 << 20;
            for (int y = top; y <= bottom; ++y) {
                int x = at;
                while (x > 0 && dark(paper, x - 1, y))
                    --x;
                int n = 0;
                while (x - 1 - n >= 0 && !marked(paper, x - 1 - n, y))
                    ++n;
                clear = std::min(clear, n);
            }
            EXPECT_GE(clear, halfMillimetre) << "paper, row " << r << ", left of the rule at " << edge;
        }
    }
}

TEST_F(Preview, ALineBreakInACellStartsALineAndTheTextStaysInItsRow)
{
    // A spreadsheet writes a line break inside a cell as LF, or CR LF,
    // within the quotes.
    QStringList many;
    for (int i = 1; i <= 42; ++i)
        many << QString::number(i);
    writeSource({QStringLiteral("1,\"東京\n大阪\n名古屋\",\"\",\"\",,,,,"),
                 QStringLiteral("1,\"%1\",\"\",\"\",,,,,").arg(many.join(QStringLiteral("\r\n")))});
    std::array<bool, 9> levelOne{};
    levelOne[1] = true;
    std::vector<SheetLine> lines = readSheetSource(path(QStringLiteral("prog/Talvora/プロト.csv")), levelOne);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][0], QStringLiteral("東京\n大阪\n名古屋"));
    EXPECT_EQ(lines[1][0], many.join(QStringLiteral("\r\n")));

    frmPrint* f = open(lines);
    EXPECT_EQ(f->cellSize(1, 2), 10) << "three lines";
    EXPECT_EQ(f->cellSize(2, 2), 1) << "forty-two lines fit at no size";
    f->Command9_Click();
    ASSERT_EQ(pdf.jobs.size(), 1u);

    // Column 2 (0.05 .. 0.6) on the preview and on paper: the three lines
    // of row 1 one pitch of size 10 apart, and nothing in rows 3 to 15.
    struct Surface { const char* what; QImage image; std::function<double(double)> x, y; };
    const double w = f->page().W / 15, h = f->page().H / 15;
    const PrintedA4 a4;
    const Surface surfaces[] = {
        {"preview", f->Picture1->image(), [w](double u) { return w * (0.005 + u / 10000); },
         [h](double u) { return h * u / 10000; }},
        {"paper", printedPage(pdf.jobs[0].file, path(QStringLiteral("breaks")), int(a4.dpi)),
         [a4](double u) { return a4.x(u); }, [a4](double u) { return a4.y(u); }},
    };
    const double pitch = 10 * 25 * 10000 / kA4Height;   // page units
    for (const Surface& s : surfaces) {
        SCOPED_TRACE(s.what);
        ASSERT_FALSE(s.image.isNull());
        const int left = int(std::ceil(s.x(500))) + 2, right = int(std::floor(s.x(6000))) - 2;
        for (int n = 0; n < 3; ++n)
            EXPECT_GT(inkIn(s.image, left, right, int(s.y(1000 + n * pitch)), int(s.y(1000 + (n + 0.8) * pitch))), 0)
                << "line " << n + 1;
        for (int r = 3; r <= 15; ++r)
            EXPECT_EQ(inkIn(s.image, left, right, int(std::ceil(s.y(300 + 600 * r))) + 2,
                            int(std::floor(s.y(900 + 600 * r))) - 2),
                      0)
                << "row " << r;
    }
}

TEST_F(Preview, ThePrintedPageHasItsRulesFourPrinterPixelsWide)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    frmPrint* f = open();
    f->Command9_Click();
    ASSERT_EQ(pdf.jobs.size(), 1u);
    expectPrintedTable(pdf.jobs[0].file, path(QStringLiteral("page")), {0, 500, 6000, 8000, 10000});
}

TEST_F(Preview, ClicksWhileTheTableIsDrawnChangeNothing)
{
    frmPrint* f = open();
    int yields = 0;
    bool disabledSeen = true;
    services().duringYield = [&] {
        ++yields;
        disabledSeen = disabledSeen && !f->Command9->isEnabled() && !f->Command8->isEnabled();
        // What a click that got through would run.
        f->Command9_Click();
        f->Command8_Click();
        EXPECT_FALSE(f->page().printMode);
    };
    f->DrawLayout();
    services().duringYield = nullptr;
    EXPECT_GT(yields, 0);
    EXPECT_TRUE(disabledSeen);
    EXPECT_TRUE(pdf.jobs.empty());
    EXPECT_TRUE(Forms::isLoaded(FormName::frmPrint));
    EXPECT_TRUE(f->Command9->isEnabled());
    EXPECT_TRUE(f->Command8->isEnabled());
    EXPECT_EQ(f->cellSize(15, 4), 20) << "the table was finished";

    // While printing too: one page, then the preview.
    services().duringYield = [&] {
        f->Command9_Click();
        f->Command8_Click();
    };
    f->Command9_Click();
    services().duringYield = nullptr;
    EXPECT_EQ(pdf.jobs.size(), 1u);
    EXPECT_TRUE(Forms::isLoaded(FormName::frmPrint));
    EXPECT_FALSE(f->page().printMode);
}

TEST_F(Preview, AFailingPrinterSaysSoAndTheScreenStays)
{
    frmPrint* f = open();
    services().openPrintJob = [](const QString&) {
        PrintTarget t;
        t.error = QStringLiteral("プリンタが見つかりません。");
        return t;
    };
    f->Command9->click();
    EXPECT_EQ(programEnds, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("プリンタが見つかりません。"))) << messages[0].text.toStdString();
    EXPECT_TRUE(Forms::isLoaded(FormName::frmPrint));
    EXPECT_FALSE(f->page().printMode);
    EXPECT_FALSE(printer().jobOpen());
    EXPECT_EQ(f->cellSize(15, 4), 20);
}

TEST_F(Preview, BackClosesOverTheBuilder)
{
    writeSource({record(1, "一", "二", "三")});
    Forms::show(FormName::FormPrint0);
    FormPrint0* builder = Forms::find<FormPrint0>();
    ASSERT_NE(builder, nullptr);
    builder->Command1->click();
    frmPrint* f = Forms::find<frmPrint>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Forms::active(), f);
    f->Command8->click();
    yieldToEvents();
    EXPECT_FALSE(Forms::isLoaded(FormName::frmPrint));
    EXPECT_EQ(Forms::active(), builder);
    EXPECT_TRUE(pdf.jobs.empty());
    EXPECT_FALSE(printer().jobOpen());
}
