// The picture box that keeps its drawing, and the printer, whose jobs the
// tests read back as PDF files.
#include "platform/colour.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "support/fakes.h"
#include "support/pdfprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <limits>
#include <optional>

namespace {
const quint32 white = 0x00FFFFFF;
const quint32 red = 0x000000FF;
const quint32 blue = 0x00FF0000;

quint32 at(const QImage& image, int x, int y)
{
    return toColorRef(image.pixelColor(x, y));
}

// Pixels of `image` inside `r` that are not `back`, and those outside it.
// Pixels of `image` inside `r` that are none of `flat`.
int blendsIn(const QImage& image, const QRect& r, std::initializer_list<quint32> flat)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += std::find(flat.begin(), flat.end(), at(image, x, y)) == flat.end();
    return n;
}

std::pair<int, int> inkInsideAndOutside(const QImage& image, const QRect& r, quint32 back)
{
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != back)
                ++(r.contains(x, y) ? inside : outside);
    return {inside, outside};
}
}

// ---- Picture box -----------------------------------------------------------

TEST(PictureBox, LinesAndDotsLandOnThePixelsTheirTwipsGive)
{
    PictureBox box;
    box.setSizeTwips(1500, 1500); // 100 × 100 pixels
    ASSERT_EQ(box.image().size(), QSize(100, 100));

    box.line(150, 300, 1350, 300, red); // row 20, columns 10..90
    EXPECT_EQ(box.currentX(), 1350);
    EXPECT_EQ(box.currentY(), 300) << "the current position moves to the line's end";
    for (int x : {10, 50, 90})
        EXPECT_EQ(at(box.image(), x, 20), red) << x;
    EXPECT_EQ(at(box.image(), 50, 19), white);
    EXPECT_EQ(at(box.image(), 50, 21), white);
    EXPECT_EQ(at(box.image(), 95, 20), white);

    box.setDrawWidth(3);
    box.setForeColor(blue);
    box.line(450, 600, 450, 1200); // column 30, rows 40..80, three pixels wide
    for (int x : {29, 30, 31})
        EXPECT_EQ(at(box.image(), x, 60), blue) << x;
    EXPECT_EQ(at(box.image(), 27, 60), white);
    EXPECT_EQ(at(box.image(), 33, 60), white);

    box.setDrawWidth(1);
    box.pset(150, 150, red);
    EXPECT_EQ(at(box.image(), 10, 10), red);
    EXPECT_EQ(at(box.image(), 11, 10), white);
    EXPECT_EQ(at(box.image(), 10, 11), white);

    box.setDrawWidth(5);
    box.pset(750, 1050, blue); // a dot five pixels wide round (50, 70)
    for (const QPoint p : {QPoint(50, 70), QPoint(48, 70), QPoint(52, 70), QPoint(50, 68), QPoint(50, 72)})
        EXPECT_EQ(at(box.image(), p.x(), p.y()), blue) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(45, 70), QPoint(55, 70), QPoint(50, 65), QPoint(50, 75)})
        EXPECT_EQ(at(box.image(), p.x(), p.y()), white) << p.x() << "," << p.y();
    EXPECT_EQ(box.currentX(), 750);
    EXPECT_EQ(box.currentY(), 1050);

    // Slanted lines and dots of every width stay flat colours, so that a
    // probe finds the colour drawn or the one beneath, never a blend.
    for (int w : {1, 2, 3, 5}) {
        box.setDrawWidth(w);
        box.line(100, 1400, 1400, 900, red);
        box.pset(200 + 250 * w, 300, blue);
    }
    EXPECT_EQ(blendsIn(box.image(), box.image().rect(), {white, red, blue}), 0);
}

TEST(PictureBox, TextStandsInItsBoxFromTheCurrentPosition)
{
    PictureBox box;
    box.setSizeTwips(4500, 3000);
    box.setFontName(QStringLiteral("ＭＳ ゴシック"));
    box.setFontSize(12);
    EXPECT_TRUE(QFontInfo(box.currentFont()).family().contains(QStringLiteral("IPA")))
        << "the UI font maps to the installed Japanese font: " << QFontInfo(box.currentFont()).family().toStdString();
    box.setFontName(QString());
    EXPECT_EQ(box.currentFont().family(), QFont(QStringLiteral("ＭＳ ゴシック")).family())
        << "no font name is the UI font";
    EXPECT_EQ(box.currentFont().pixelSize(), 16) << "12 points at 96 dpi";

    const QString text = QStringLiteral("日本地図");
    const double w = box.textWidth(text);
    const double h = box.textHeight(text);
    EXPECT_GT(w, 0);
    EXPECT_NEAR(box.textWidth(text + text), 2 * w, 15);
    EXPECT_NEAR(box.textHeight(text + u'\n' + text), 2 * h, 1);

    box.setForeColor(red);
    box.printAt(600, 450, text);
    EXPECT_EQ(box.currentX(), 0);
    EXPECT_DOUBLE_EQ(box.currentY(), 450 + h) << "the next print goes one line lower";
    const QRect where(40, 30, int(w / 15) + 1, int(h / 15) + 1);
    const auto [inside, outside] = inkInsideAndOutside(box.image(), where, white);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(blendsIn(box.image(), where, {white, red}), 0)
        << "text is smooth: its edges blend its colour with the background";

    box.print(text); // on the next line, from the left edge
    const auto [inside2, outside2] =
        inkInsideAndOutside(box.image(), QRect(0, 30, int(w / 15) + 41, int(2 * h / 15) + 2), white);
    EXPECT_GT(inside2, inside);
    EXPECT_EQ(outside2, 0);
}

TEST(PictureBox, ClearFillsWithTheBackColourAndRestartsAtTheCorner)
{
    PictureBox box;
    box.setSizeTwips(600, 600);
    box.setDrawWidth(4);
    box.line(0, 0, 600, 600, red);
    box.printAt(60, 60, QStringLiteral("字"));
    box.clear();
    EXPECT_EQ(inkInsideAndOutside(box.image(), QRect(), white), std::make_pair(0, 0));
    EXPECT_EQ(box.currentX(), 0);
    EXPECT_EQ(box.currentY(), 0);

    box.pset(300, 300, red);
    box.setBackColor(0x00C0FFFF);
    EXPECT_EQ(inkInsideAndOutside(box.image(), QRect(), 0x00C0FFFF), std::make_pair(0, 0))
        << "a new background clears the drawing";
    box.pset(300, 300, red);
    box.clear();
    EXPECT_EQ(at(box.image(), 20, 20), 0x00C0FFFFu);
}

TEST(PictureBox, SizeIsSetInTwipsAndResizingKeepsWhatFits)
{
    PictureBox box;
    box.setSizeTwips(3000, 1500);
    EXPECT_EQ(box.size(), QSize(200, 100));
    EXPECT_EQ(box.image().size(), QSize(200, 100));
    EXPECT_EQ(box.width(), 3000);
    EXPECT_EQ(box.height(), 1500);

    box.setDrawWidth(1);
    box.pset(150, 150, red);   // (10, 10)
    box.pset(2850, 150, blue); // (190, 10)
    box.setSizeTwips(4500, 1500);
    EXPECT_EQ(box.image().size(), QSize(300, 100));
    EXPECT_EQ(at(box.image(), 10, 10), red);
    EXPECT_EQ(at(box.image(), 190, 10), blue);
    EXPECT_EQ(at(box.image(), 250, 50), white) << "the new part is the background";

    box.setSizeTwips(1500, 1500);
    EXPECT_EQ(at(box.image(), 10, 10), red) << "a smaller box keeps what still fits";
    box.setSizeTwips(4500, 1500);
    EXPECT_EQ(at(box.image(), 190, 10), white) << "what was cut off is gone";

    // A box of no size draws nothing and does not fail.
    box.setSizeTwips(0, 0);
    box.line(0, 0, 300, 300, red);
    box.printAt(0, 0, QStringLiteral("字"));
    EXPECT_EQ(box.width(), 0);
}

namespace {
// Positions no drawing can reach: from a grade record of ±2147483647
// seconds on a chart, and what no arithmetic should give but may.
const double kFarAway[] = {3.2e13, -3.2e13, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

// Draws dots, texts and lines at every far position, with `near` for the
// other coordinate.
void drawFarAway(DrawSurface& s, double near)
{
    for (double f : kFarAway) {
        for (int w : {1, 5, 30}) {
            s.setDrawWidth(w);
            s.pset(f, near, red);
            s.pset(near, f, red);
            s.line(f, f, -f, f, red);
            s.line(f, near, f, -near, red);
        }
        s.printAt(f, near, QStringLiteral("字"));
        s.printAt(near, f, QStringLiteral("字"));
    }
}
}

namespace {
// Draws across the edges of `area` (twips) with the area as the clip: a
// line through it from the left edge of the surface to the right, one from
// the top to the bottom, a wide dot centred on its top edge and a text that
// runs out of its right edge; beside it a dot and a text wholly outside.
// Then, the clip cleared, a line along the surface's top.
void drawAcrossTheClip(DrawSurface& s, const QRectF& area)
{
    s.setClip(area);
    s.setFontSize(24);
    s.setDrawWidth(5);
    s.line(0, area.center().y(), s.width(), area.center().y(), red);
    s.line(area.center().x(), 0, area.center().x(), s.height(), red);
    s.setDrawWidth(9);
    s.pset(area.left() + area.width() / 4, area.top(), blue);
    s.pset(area.left() / 2, area.center().y() + 300, blue);
    s.printAt(area.right() - 300, area.top() + 150, QStringLiteral("地図ドリル"));
    EXPECT_EQ(s.currentX(), 0) << "the current position moves as ever";
    s.printAt(area.right() + 150, area.bottom() + 150, QStringLiteral("外"));
    s.clearClip();
    s.setDrawWidth(5);
    s.line(0, 150, s.width(), 150, red);
}
}

TEST(PictureBox, AClipKeepsLinesDotsAndTextInsideItsArea)
{
    PictureBox box;
    box.setSizeTwips(3000, 3000); // 200 × 200 pixels
    const QRect clip(40, 60, 100, 80);
    drawAcrossTheClip(box, QRectF(600, 900, 1500, 1200));
    const QImage& img = box.image();
    // Ink outside the clip is only the line drawn after it, rows 8 to 12.
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (at(img, x, y) != white && (y < 8 || y > 12))
                ++(clip.contains(x, y) ? inside : outside);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 200);
    // The two lines inside, and not beyond the edges.
    EXPECT_EQ(at(img, 41, 100), red);
    EXPECT_EQ(at(img, 139, 100), red);
    EXPECT_EQ(at(img, 38, 100), white);
    EXPECT_EQ(at(img, 90, 61), red);
    EXPECT_EQ(at(img, 90, 58), white);
    EXPECT_EQ(at(img, 90, 141), white);
    // The lower half of the dot on the top edge.
    EXPECT_EQ(at(img, 65, 62), blue);
    EXPECT_EQ(at(img, 65, 58), white);
    // The text's start is inside.
    EXPECT_GT(blendsIn(img, QRect(121, 70, 18, 20), {white}), 10);
    // Cleared, the clip no longer cuts.
    for (int x : {2, 100, 197})
        EXPECT_EQ(at(img, x, 10), red) << x;
}

TEST(PictureBox, FarPositionsDrawNothingAndALineIntoTheDistanceKeepsItsCourse)
{
    PictureBox box;
    box.setSizeTwips(1500, 1500); // 100 × 100 pixels
    drawFarAway(box, 750);
    EXPECT_EQ(inkInsideAndOutside(box.image(), QRect(), white), std::make_pair(0, 0));
    EXPECT_EQ(box.currentX(), 0) << "the last text moved the current position as ever";

    // A line from the middle far down to the right runs through the corner;
    // one from far left to far right crosses the box on its row.
    box.setDrawWidth(1);
    box.line(750, 750, 750 + 3.2e13, 750 + 3.2e13, red);
    box.line(-3.2e13, 300, 3.2e13, 300, blue);
    for (int i : {50, 70, 99})
        EXPECT_EQ(at(box.image(), i, i), red) << i;
    EXPECT_EQ(at(box.image(), 70, 60), white);
    for (int x : {0, 50, 99})
        EXPECT_EQ(at(box.image(), x, 20), blue) << x;
    EXPECT_EQ(at(box.image(), 50, 22), white);
}

TEST(PictureBox, PaintsItsDrawingAgainWheneverItIsUncovered)
{
    PictureBox box;
    box.setSizeTwips(900, 900);
    box.setDrawWidth(3);
    box.line(0, 450, 900, 450, red);
    box.show();
    // What the screen shows is painted from the kept image, every time.
    for (int time = 0; time < 2; ++time) {
        const QImage shown = box.grab().toImage();
        ASSERT_EQ(shown.size(), QSize(60, 60));
        EXPECT_EQ(at(shown, 30, 30), red);
        EXPECT_EQ(at(shown, 30, 10), white);
    }
    box.pset(150, 150, blue);
    EXPECT_EQ(at(box.grab().toImage(), 10, 10), blue);
}

// ---- Printer ---------------------------------------------------------------

class PrinterTest : public ProgramTest {
protected:
    QString outFolder() const { return path(QStringLiteral("out")); }
    QStringList pdfFilesIn(const QString& folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }
    // The first page of the first job, read back at 72 dpi in grey: one
    // pixel a point, 20 twips.  Null when it cannot be read.
    QImage firstPage() const
    {
        const QString base = path(QStringLiteral("page"));
        if (pdf.jobs.empty()
            || QProcess::execute(QStringLiteral("pdftoppm"),
                                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                  QStringLiteral("-singlefile"), pdf.jobs[0].file, base})
                != 0)
            return QImage();
        return QImage(base + QStringLiteral(".pgm"));
    }
    // Draws a little on the printer's current page.
    static void drawSomething(const QString& text)
    {
        printer().setDrawWidth(30);
        printer().line(0, 0, 1440, 0);
        printer().printAt(0, 720, text);
    }
    PdfPrinter pdf{outFolder()};
};

TEST_F(PrinterTest, PrintsOnA4InEitherOrientation)
{
    struct Case {
        int orientation;
        QString pageSize;
        double paperWidth, paperHeight;
    };
    const Case cases[] = {
        {1, QStringLiteral("595 x 842 pts (A4)"), 11905.5, 16837.8},
        {2, QStringLiteral("842 x 595 pts (A4)"), 16837.8, 11905.5},
    };
    for (const Case& c : cases) {
        pdf.jobs.clear();
        printer().setPaperSize(9);
        printer().setOrientation(c.orientation);
        EXPECT_NEAR(printer().paperWidth(), c.paperWidth, 0.1);
        EXPECT_NEAR(printer().paperHeight(), c.paperHeight, 0.1);
        EXPECT_NEAR(printer().width(), c.paperWidth - 720, 0.1) << "the paper less a quarter inch each side";
        EXPECT_NEAR(printer().height(), c.paperHeight - 720, 0.1);
        EXPECT_DOUBLE_EQ(printer().twipsPerPixel(), 2.4) << "600 dpi";

        printer().setJobName(QStringLiteral("成績グラフ"));
        drawSomething(QStringLiteral("青葉台"));
        EXPECT_TRUE(printer().jobOpen());
        ASSERT_TRUE(printer().endDoc());
        EXPECT_FALSE(printer().jobOpen());
        ASSERT_EQ(pdf.jobs.size(), 1u);
        EXPECT_EQ(pdf.jobs[0].name, QStringLiteral("成績グラフ"));
        EXPECT_EQ(pdf.jobs[0].pages, 1);
        EXPECT_EQ(pdfPageCount(pdf.jobs[0].file), 1);
        EXPECT_EQ(pdfPageSize(pdf.jobs[0].file).toStdString(), c.pageSize.toStdString());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrinterTest, DrawingLandsOnThePaperInsideTheMargin)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // A line 30 printer pixels thick one inch below the drawable area's top.
    printer().setDrawWidth(30);
    printer().line(0, 1440, printer().width(), 1440);
    printer().setDrawWidth(60);
    printer().pset(1440, 2880, 0);
    // Text in 24 points, its top-left corner three inches down.
    printer().setFontSize(24);
    const QString text = QStringLiteral("地図ドリル");
    const QRectF box(18, (360 + 4320) / 20.0, printer().textWidth(text) / 20, printer().textHeight(text) / 20);
    printer().printAt(0, 4320, text);
    EXPECT_NEAR(box.height(), 24 * 1.1, 24 * 0.3) << "24 points high, give or take the line's spacing";
    ASSERT_TRUE(printer().endDoc());
    ASSERT_EQ(pdf.jobs.size(), 1u);
    const QImage page = firstPage();
    ASSERT_EQ(page.size(), QSize(595, 842));
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // The line: (360 + 1440) / 20 = 90 points from the top, from x 18 on.
    EXPECT_TRUE(dark(100, 90));
    EXPECT_TRUE(dark(576, 90)) << "it reaches the right edge of the drawable area";
    EXPECT_FALSE(dark(10, 90)) << "nothing in the left margin";
    EXPECT_FALSE(dark(100, 84));
    EXPECT_FALSE(dark(100, 96)) << "30 pixels at 600 dpi are 3.6 points";
    // The dot: 60 pixels (7.2 points) wide round ((360 + 1440) / 20, (360 + 2880) / 20).
    EXPECT_TRUE(dark(90, 162));
    EXPECT_FALSE(dark(90, 170));
    // The text's ink lies inside its measured box, and fills it from left to right.
    int inside = 0, outside = 0, rightHalf = 0;
    const QRect around = box.toAlignedRect().adjusted(-12, -12, 12, 12);
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (dark(x, y)) {
                const bool in = box.adjusted(-1, -1, 1, 1).contains(x + 0.5, y + 0.5);
                ++(in ? inside : outside);
                rightHalf += in && x > box.center().x();
            }
    EXPECT_GT(inside, 100);
    EXPECT_GT(rightHalf, inside / 4);
    EXPECT_EQ(outside, 0);
}

TEST_F(PrinterTest, FarPositionsPrintNothingBesideWhatIsOnThePaper)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    drawFarAway(printer(), 1440);
    printer().setDrawWidth(30);
    printer().line(0, 1440, printer().width(), 1440, 0);
    ASSERT_TRUE(printer().endDoc());
    ASSERT_EQ(pdf.jobs.size(), 1u);
    const QImage page = firstPage();
    ASSERT_EQ(page.size(), QSize(595, 842));
    // The line stands 90 points down; nothing else is dark.
    int onLine = 0, elsewhere = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++(std::abs(y - 90) <= 3 ? onLine : elsewhere);
    EXPECT_GT(onLine, 500);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrinterTest, AClipKeepsLinesDotsAndTextInsideItsAreaOnThePaper)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // The area one to three inches from the drawable area's corner: points
    // (360 + 1440) / 20 = 90 to (360 + 4320) / 20 = 234 of the page.
    drawAcrossTheClip(printer(), QRectF(1440, 1440, 2880, 2880));
    ASSERT_TRUE(printer().endDoc());
    const QImage page = firstPage();
    ASSERT_EQ(page.size(), QSize(595, 842));
    const auto inked = [&](int x, int y) { return qGray(page.pixel(x, y)) < 220; };
    const QRect clip(90, 90, 144, 144);
    int inside = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (inked(x, y) && std::abs(y - 25) > 3)
                ++(clip.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside);
    EXPECT_EQ(outside, 0) << "only the line drawn after the clip, 25 points down, lies outside";
    EXPECT_GT(inside, 300);
    EXPECT_TRUE(inked(100, 162)) << "the line across";
    EXPECT_FALSE(inked(80, 162));
    EXPECT_TRUE(inked(162, 100)) << "the line down";
    EXPECT_FALSE(inked(162, 80));
    EXPECT_FALSE(inked(162, 245));
    EXPECT_TRUE(inked(300, 25)) << "the line after the clip";
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrinterTest, NewPageStartsFurtherPagesAndEachJobIsItsOwnFile)
{
    for (const QString& learner : {QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}) {
        printer().setJobName(learner);
        drawSomething(learner + QStringLiteral(" 1"));
        printer().newPage();
        drawSomething(learner + QStringLiteral(" 2"));
        printer().newPage();
        drawSomething(learner + QStringLiteral(" 3"));
        ASSERT_TRUE(printer().endDoc());
    }
    ASSERT_EQ(pdf.jobs.size(), 3u);
    QStringList files;
    for (const PrintedJob& job : pdf.jobs) {
        EXPECT_EQ(job.pages, 3);
        EXPECT_EQ(pdfPageCount(job.file), 3) << job.file.toStdString();
        files << job.file;
    }
    EXPECT_EQ(pdf.jobs[1].name, QStringLiteral("佐藤"));
    files.removeDuplicates();
    EXPECT_EQ(files.size(), 3) << "three jobs in one second keep three files";
    EXPECT_EQ(pdfFilesIn(outFolder()).size(), 3);
}

TEST_F(PrinterTest, KilledOrEmptyJobsSendNothing)
{
    drawSomething(QStringLiteral("捨てる"));
    printer().newPage();
    printer().killDoc();
    EXPECT_FALSE(printer().jobOpen());
    EXPECT_FALSE(printer().endDoc()) << "nothing is left to send";

    EXPECT_FALSE(printer().endDoc()) << "nothing drawn";
    drawSomething(QStringLiteral("消す"));
    printer().clear();
    EXPECT_FALSE(printer().endDoc()) << "clear() discards the page's drawing";

    EXPECT_TRUE(pdf.jobs.empty());
    EXPECT_TRUE(pdfFilesIn(outFolder()).isEmpty());
    EXPECT_TRUE(messages.empty());

    // The killed job leaves nothing behind in the next one.
    drawSomething(QStringLiteral("次"));
    ASSERT_TRUE(printer().endDoc());
    ASSERT_EQ(pdf.jobs.size(), 1u);
    EXPECT_EQ(pdf.jobs[0].pages, 1);
}

TEST_F(PrinterTest, WithoutAPrinterTheJobBecomesAPdfInTheDataRootsPrintFolder)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    const QString folder = path(QStringLiteral("data/")) + QStringLiteral("印刷/");
    services().printFolder = folder;
    services().openPrintJob = systemPrintTarget;
    printer().setJobName(QStringLiteral("山田 太郎"));
    drawSomething(QStringLiteral("山田"));
    ASSERT_TRUE(printer().endDoc());

    const QString file = folder + QStringLiteral("20261212_100000_山田 太郎.pdf");
    EXPECT_EQ(pdfFilesIn(folder), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(pdfPageCount(file), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(file))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("プリンタが見つからない")));
}

TEST_F(PrinterTest, JobNamesCannotChangeWhereTheFileGoes)
{
    const QDateTime when(QDate(2026, 12, 12), QTime(9, 5, 7));
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("山田 太郎"), QStringLiteral("20261212_090507_山田 太郎.pdf")},
        {QStringLiteral("../../etc/x"), QStringLiteral("20261212_090507_.._.._etc_x.pdf")},
        {QStringLiteral("a\\b"), QStringLiteral("20261212_090507_a_b.pdf")},
        {QStringLiteral("行1\n行2\t\x1b"), QStringLiteral("20261212_090507_行1_行2__.pdf")},
        {QString(), QStringLiteral("20261212_090507_印刷.pdf")},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(printFileName(when, name), file) << name.toStdString();

    printer().setJobName(QStringLiteral("../外/山田"));
    drawSomething(QStringLiteral("山田"));
    ASSERT_TRUE(printer().endDoc());
    ASSERT_EQ(pdf.jobs.size(), 1u);
    EXPECT_EQ(QFileInfo(pdf.jobs[0].file).absolutePath(), QFileInfo(outFolder()).absoluteFilePath());
    EXPECT_EQ(pdfFilesIn(outFolder()), QStringList{QStringLiteral("20261212_100000_.._外_山田.pdf")});
    EXPECT_FALSE(QDir(path(QStringLiteral("外"))).exists());
}

TEST_F(PrinterTest, FailingJobsSayWhyInJapaneseAndReturnFalse)
{
    writeFile(QStringLiteral("blocked"), QStringLiteral("a file where the folder should be"));
    {
        PdfPrinter blocked(path(QStringLiteral("blocked/印刷")));
        drawSomething(QStringLiteral("山田"));
        EXPECT_FALSE(printer().endDoc());
        EXPECT_FALSE(printer().jobOpen()) << "the failed job is over";
        EXPECT_TRUE(blocked.jobs.empty());
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("印刷できませんでした。"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("フォルダを作れません")));

    // No printer seam at all: a message, not a crash.
    const auto open = services().openPrintJob;
    services().openPrintJob = nullptr;
    drawSomething(QStringLiteral("山田"));
    EXPECT_FALSE(printer().endDoc());
    services().openPrintJob = open;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("印刷できませんでした。")));

    // The printer works again for the next job.
    drawSomething(QStringLiteral("山田"));
    EXPECT_TRUE(printer().endDoc());
    EXPECT_EQ(pdf.jobs.size(), 1u);
}

namespace {
// A pretend system printer for the job check: the device writes a PDF file
// of its own (the paper), and the check after the sending says `check`.  A
// job it does not surely take goes where the real seam sends it.
PrintTarget checkedPrinter(const QString& paper, const JobCheck& check, const QString& jobName)
{
    PrintTarget t;
    t.device = std::make_shared<QPrinter>(QPrinter::HighResolution);
    t.device->setOutputFormat(QPrinter::PdfFormat);
    t.device->setOutputFileName(paper);
    t.confirm = [check] { return check; };
    t.instead = [jobName](const JobCheck& c) {
        return c.outcome == JobCheck::Refused ? refusedPrintTarget(QStringLiteral("教室のプリンタ"), c.why, jobName)
                                              : unconfirmedPrintTarget(QStringLiteral("教室のプリンタ"), c.why, jobName);
    };
    return t;
}
}

// A job that does not go to the printer is kept as a PDF file, and its
// message says why: the printer and its refusal, or a print system that did
// not answer or did not say.  Where the file cannot be written either (its
// folder cannot be made, or cannot be written in), the message still says
// why the file was wanted, beside why it failed.
TEST_F(PrinterTest, AJobKeptAsAFileSaysWhyEvenWhereTheFileCannotBeWritten)
{
    const QString printerName = QStringLiteral("プリンタ「教室のプリンタ」");
    struct Case {
        const char* what;
        std::function<PrintTarget(const QString& jobName)> open;
        // What every message of the case says.
        QStringList says;
    };
    const QString paper = path(QStringLiteral("paper/sent.pdf"));
    QDir().mkpath(path(QStringLiteral("paper")));
    // The pretend printer writes its paper whoever the files are checked as.
    QFile::setPermissions(path(QStringLiteral("paper")), QFileDevice::Permissions(0x7777));
    const Case cases[] = {
        {"the queue refuses before the sending",
         [](const QString& name) { return refusedPrintTarget(QStringLiteral("教室のプリンタ"), QStringLiteral("用紙を補充中"), name); },
         {printerName, QStringLiteral("受け付け"), QStringLiteral("用紙を補充中")}},
        {"the scheduler refuses the sending",
         [&](const QString& name) {
             return checkedPrinter(paper, {JobCheck::Refused, QStringLiteral("この利用者の印刷は許可されていません")}, name);
         },
         {printerName, QStringLiteral("受け付け"), QStringLiteral("この利用者の印刷は許可されていません")}},
        {"the print system does not say what became of the job",
         [&](const QString& name) {
             return checkedPrinter(paper, {JobCheck::Unknown, QStringLiteral("印刷の管理プログラム（CUPS）が応答しません")}, name);
         },
         {printerName, QStringLiteral("確かめられませんでした"), QStringLiteral("応答しません")}},
        {"the print system does not answer", [](const QString& name) { return unansweredPrintTarget(name); },
         {QStringLiteral("印刷の管理プログラム（CUPS）が応答し")}},
    };

    writeFile(QStringLiteral("blocked"), QStringLiteral("a file where the folder should be"));
    // A folder that the files are written in as an account without
    // privileges, who may pass through the test's folder but not write in
    // this one.
    const QString readOnly = path(QStringLiteral("readonly/印刷/"));
    QDir().mkpath(readOnly);
    QFile::setPermissions(tmp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ExeOther);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther);
    struct Folder {
        const char* what;
        QString path;
        // Why the file cannot be written, "" where it can.
        QString fails;
        bool unprivileged = false;
    };
    const Folder folders[] = {
        {"a folder that takes the file", path(QStringLiteral("data/印刷/")), QString()},
        {"a folder that cannot be made", path(QStringLiteral("blocked/印刷/")), QStringLiteral("フォルダを作れません")},
        {"a folder that cannot be written in", readOnly, QStringLiteral("印刷ファイルを書き込めません"), true},
    };

    for (const Folder& folder : folders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + folder.what);
            messages.clear();
            QFile::remove(paper);
            services().printFolder = folder.path;
            services().openPrintJob = c.open;
            printer().setJobName(QStringLiteral("山田"));
            drawSomething(QStringLiteral("山田"));
            bool printed = false;
            {
                std::optional<AsUnprivilegedAccount> unprivileged;
                if (folder.unprivileged)
                    unprivileged.emplace();
                printed = printer().endDoc();
            }
            ASSERT_EQ(messages.size(), 1u);
            const QString& text = messages[0].text;
            SCOPED_TRACE(text.toStdString());
            for (const QString& part : c.says)
                EXPECT_TRUE(text.contains(part)) << text.toStdString();
            const QStringList files = pdfFilesIn(folder.path);
            if (folder.fails.isEmpty()) {
                EXPECT_TRUE(printed);
                ASSERT_EQ(files.size(), 1);
                EXPECT_TRUE(text.contains(QDir::toNativeSeparators(QDir(folder.path).filePath(files[0]))))
                    << text.toStdString();
                EXPECT_EQ(pdfPageCount(QDir(folder.path).filePath(files[0])), 1);
                QFile::remove(QDir(folder.path).filePath(files[0]));
            } else {
                EXPECT_FALSE(printed);
                EXPECT_TRUE(text.startsWith(QStringLiteral("印刷できませんでした。"))) << text.toStdString();
                EXPECT_TRUE(text.contains(folder.fails)) << text.toStdString();
                EXPECT_TRUE(files.isEmpty()) << "no half-written file";
            }
        }
    }
}

// The busy cursor shows while the job is handed to the print system (which
// may take seconds to answer), and is gone when a message asks for the
// user's eye.
TEST_F(PrinterTest, TheBusyCursorShowsWhileAJobGoesOutAndNotUnderItsMessage)
{
    const auto busy = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c && c->shape() == Qt::WaitCursor;
    };
    services().printFolder = path(QStringLiteral("data/印刷/"));
    std::vector<bool> busyWhile;
    services().openPrintJob = [&](const QString& name) {
        busyWhile.push_back(busy());
        PrintTarget t = unansweredPrintTarget(name);
        t.confirm = [&] {
            busyWhile.push_back(busy());
            return JobCheck();
        };
        return t;
    };
    std::vector<bool> busyUnderMessage;
    services().messageBox = [&](const QString& text, const QString& title, int flags) {
        busyUnderMessage.push_back(busy());
        messages.push_back({text, title, flags});
        return int(AnswerOk);
    };

    drawSomething(QStringLiteral("山田"));
    ASSERT_TRUE(printer().endDoc());
    EXPECT_EQ(busyWhile, (std::vector<bool>{true, true})) << "opening the job, checking it";
    EXPECT_EQ(busyUnderMessage, std::vector<bool>{false});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
