#pragma once
// A program with an empty print settings block, the worksheet source in the
// program folder, and random numbers the test scripts one by one.
#include "support/fakes.h"

#include "app/registerforms.h"
#include "printing/modprint.h"

#include "platform/surface.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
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

// Rasterises the first page of a printed worksheet at 150 dpi (one pixel is
// 9.6 twips, four printer pixels of 600 dpi one) and checks the ruled table
// where the page mapping puts it on a paper 3 % larger than A4: the 17
// horizontal rules down an empty stretch of the last column, each at most
// two pixels thick, and the vertical rules at `edges` (page units).
inline void expectPrintedTable(const QString& pdfFile, const QString& imageBase, const std::vector<double>& edges)
{
    constexpr double kA4Width = 11906, kA4Height = 16838;   // twips
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                 QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                 QStringLiteral("-l"), QStringLiteral("1"), pdfFile, imageBase}),
              0);
    const QImage page(imageBase + QStringLiteral(".pgm"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 1.03 * kA4Width / 9.6, 2);
    EXPECT_NEAR(page.height(), 1.03 * kA4Height / 9.6, 2);
    const double margin = Printer::marginTwips;
    auto X = [&](double x) { return (margin + 0.89 * 1.06 * kA4Width * (0.005 + x / 10000)) / 9.6; };
    auto Y = [&](double y) { return (margin + 0.89 * 1.05 * kA4Height * y / 10000) / 9.6; };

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
