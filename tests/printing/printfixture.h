#pragma once
// A program with an empty print settings block, the worksheet source in the
// program folder, and random numbers the test scripts one by one.
#include "support/fakes.h"

#include "app/registerforms.h"
#include "printing/modprint.h"

#include "platform/printer.h"
#include "platform/surface.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

class PrintTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerForms();
        modPrint() = ModPrint();
        G.appPathSlash = services().programFolder + u'/';
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        modPrint() = ModPrint();
    }

    // Writes "プロト.csv" of the program folder from its lines.
    void writeSource(const QStringList& lines)
    {
        writeFile(QStringLiteral("prog/Talvora/プロト.csv"), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    // A record of level `level` with texts a, b, c and items 5..9 empty.
    static QString record(int level, const QString& a, const QString& b, const QString& c)
    {
        return QStringLiteral("%1,\"%2\",\"%3\",\"%4\",,,,,").arg(level).arg(a, b, c);
    }

    // From now on the random seam gives these numbers, in order, and counts
    // every draw; a draw beyond them fails the test.
    void scriptRandom(std::initializer_list<double> values)
    {
        script->assign(values.begin(), values.end());
        draws = std::make_shared<int>(0);
        auto queue = script;
        auto count = draws;
        services().random = [queue, count] {
            ++*count;
            if (queue->empty()) {
                ADD_FAILURE() << "an unexpected random draw";
                return 0.0;
            }
            const double r = queue->front();
            queue->pop_front();
            return r;
        };
    }
    int drawCount() const { return draws ? *draws : 0; }

    // Row i of the sheet, columns 1..6.
    QStringList row(int i) const
    {
        QStringList r;
        for (int c = 1; c <= 6; ++c)
            r << modPrint().cell(i, c);
        return r;
    }

    std::shared_ptr<std::deque<double>> script = std::make_shared<std::deque<double>>();
    std::shared_ptr<int> draws;
};

inline bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Rows (or columns) of dark pixels along one column (or row) of the image,
// from `from` up to `to`.
inline std::vector<int> darkRun(const QImage& image, bool down, int at, int from, int to)
{
    std::vector<int> hits;
    for (int i = from; i < to; ++i)
        if (down ? dark(image, at, i) : dark(image, i, at))
            hits.push_back(i);
    return hits;
}

// Dark pixels in the rectangle of columns x0..x1 and rows y0..y1 (inclusive),
// clipped to the image.
inline int inkIn(const QImage& image, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, image.height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, image.width() - 1); ++x)
            n += dark(image, x, y) ? 1 : 0;
    return n;
}

// The first page of a printed PDF rasterised in grey at `dpi`; a null image
// when pdftoppm cannot make it.
inline QImage printedPage(const QString& pdfFile, const QString& imageBase, int dpi)
{
    const int rc = QProcess::execute(QStringLiteral("pdftoppm"),
                                     {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                      QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                      QStringLiteral("-l"), QStringLiteral("1"), pdfFile, imageBase});
    return rc == 0 ? QImage(imageBase + QStringLiteral(".pgm")) : QImage();
}

// A part of the first page of a printed PDF rasterised in grey at `dpi`:
// `area` in pixels of that resolution from the page's top-left corner; a
// null image when pdftoppm cannot make it.
inline QImage printedArea(const QString& pdfFile, const QString& imageBase, int dpi, const QRect& area)
{
    const int rc = QProcess::execute(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"),
         QString::number(area.x()), QStringLiteral("-y"), QString::number(area.y()), QStringLiteral("-W"),
         QString::number(area.width()), QStringLiteral("-H"), QString::number(area.height()), pdfFile, imageBase});
    return rc == 0 ? QImage(imageBase + QStringLiteral(".pgm")) : QImage();
}

// Any mark at all, however faint: smoothed text leaves light grey pixels.
inline bool marked(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 255;
}

// Marked pixels in the rectangle of columns x0..x1 and rows y0..y1
// (inclusive), clipped to the image.
inline int marksIn(const QImage& image, int x0, int x1, int y0, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y <= std::min(y1, image.height() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, image.width() - 1); ++x)
            n += marked(image, x, y) ? 1 : 0;
    return n;
}

// Where the print run's page mapping puts page units on an A4 page
// rasterised at `dpi`, in pixels: the printer's fixed margin, then 0.89 of
// 1.06 × the paper's width and 1.05 × its height.
struct PrintedA4 {
    static constexpr double kWidth = 11906, kHeight = 16838;   // twips
    double dpi = 150;
    double twipsPerPixel() const { return 1440 / dpi; }
    double x(double units) const
    {
        return (Printer::marginTwips + 0.89 * 1.06 * kWidth * (0.005 + units / 10000)) / twipsPerPixel();
    }
    double y(double units) const { return (Printer::marginTwips + 0.89 * 1.05 * kHeight * units / 10000) / twipsPerPixel(); }
};

// Rasterises the first page of a printed worksheet at 150 dpi (one pixel is
// 9.6 twips, four printer pixels of 600 dpi one) and checks the ruled table
// where the page mapping puts it on A4: the 17 horizontal rules down an
// empty stretch of the last column, each at most two pixels thick, and the
// vertical rules at `edges` (page units).
inline void expectPrintedTable(const QString& pdfFile, const QString& imageBase, const std::vector<double>& edges)
{
    const PrintedA4 a4;
    const QImage page = printedPage(pdfFile, imageBase, int(a4.dpi));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), PrintedA4::kWidth / a4.twipsPerPixel(), 2);
    EXPECT_NEAR(page.height(), PrintedA4::kHeight / a4.twipsPerPixel(), 2);
    auto X = [&](double x) { return a4.x(x); };
    auto Y = [&](double y) { return a4.y(y); };

    const std::vector<int> rows = darkRun(page, true, int(std::lround(X(9500))), 0, page.height());
    std::vector<int> expected;
    for (int i = 0; i <= 15; ++i)
        expected.push_back(300 + 600 * i);
    expected.push_back(9900);
    size_t k = 0;
    for (int y : expected) {
        int hits = 0;
        while (k < rows.size() && rows[k] <= Y(y) + 2) {
            EXPECT_NEAR(rows[k], Y(y), 2.0) << "rule at " << y;
            ++hits;
            ++k;
        }
        EXPECT_GE(hits, 1) << "rule at " << y;
        EXPECT_LE(hits, 2) << "rule at " << y << ": four printer pixels";
    }
    EXPECT_EQ(k, rows.size()) << "nothing else down an empty column";

    const std::vector<int> columns = darkRun(page, false, int(std::lround(Y(3850))), 0, page.width());
    for (double edge : edges) {
        bool found = false;
        for (int c : columns)
            found = found || std::abs(c - X(edge)) <= 2;
        EXPECT_TRUE(found) << "vertical rule at " << edge;
    }
    EXPECT_LE(columns.size(), 2 * edges.size()) << "nothing else across the foot of row 5";
}
