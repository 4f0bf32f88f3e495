// Laying out the worksheet's preview table against laying out each cell once.
//
// Fills a sheet of 16 rows × 6 columns (the two-blank mode) with Japanese
// questions and answers, some long enough to wrap in their column, and
// times, in alternating rounds: the fitting of every cell as the preview
// does it (the largest size that fits from 50 down, with the preview's
// yield to events before each cell), and one text layout per cell at the
// size the fitting gave it.
// The last line is "ratio: X", the fitting's time over the single layouts'
// (medians).
#include "benchkit.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "printing/cellfit.h"
#include "printing/modprint.h"
#include "printing/pagelayout.h"
#include "printing/sheetbuilder.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 9;
constexpr int kTablesPerRound = 5;
constexpr double kA4Width = 11906;    // twips
constexpr double kA4Height = 16838;

std::vector<SheetLine> questions()
{
    return {
        {"「猿も木から落ちる」の意味に近いことわざを、次の中から一つ選んで書きなさい。", "弘法にも筆の誤り", "河童の川流れ"},
        {"急がば回れ", "遠回り", "安全な道"},
        {"日本でいちばん長い川の名前を答えなさい。", "信濃川", "新潟県"},
        {"石の上にも三年", "がまん", "続けること"},
        {"「情けは人のためならず」の正しい意味を説明しなさい。人に親切にすると、めぐりめぐって自分に返ってくる。", "親切", "自分のため"},
        {"地図記号で、田を表すものはどれか。", "稲の切り株", "‖"},
        {"百聞は一見にしかず", "見る", "聞く"},
        {"都道府県庁所在地のうち、県名と名前がちがう市を三つ書きなさい。", "盛岡市", "仙台市"},
        {"塵も積もれば山となる", "小さなこと", "積み重ね"},
        {"北海道の道庁所在地", "札幌市", "石狩平野"},
        {"「二兎を追う者は一兎をも得ず」と同じ意味の四字熟語を書きなさい。", "あぶはち取らず", "一石二鳥の反対"},
        {"七転び八起き", "あきらめない", "何度でも"},
        {"地球の表面のおよそ七割をしめるものは何か。", "海", "陸地は三割"},
        {"良薬は口に苦し", "忠告", "ためになる"},
        {"日本の標準時子午線が通る兵庫県の市の名前を答えなさい。", "明石市", "東経135度"},
    };
}

struct Cell {
    QString text;
    double width;
    TableStep step;
    int size = 0;
};

}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    // The mode's draws keep each of the three columns in turn.
    int draw = 0;
    services().random = [&draw] { return (draw++ % 3) / 3.0 + 0.1; };

    ModPrint block;
    fillSheet(block, questions(), false, ModeTwoBlanks);
    const TableGeometry table = tableGeometry(block);
    std::vector<Cell> cells;
    for (const TableStep& s : table.steps)
        if (s.kind == TableStep::Cell)
            cells.push_back({block.cell(s.row, s.column), s.width * kA4Width, s});

    // The preview's page: 63 % of A4 in whole pixels of 15 twips.
    PageMapping page;
    page.H = std::round(0.63 * kA4Height / 15) * 15;
    auto pitch = [&page](int size) { return page.pitch(size); };

    TextLayoutBreaker box{QFont(uiFontFamily())};
    std::vector<double> fitting, single;
    long attempts = 0;
    int wrapped = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        for (int k = 0; k < kTablesPerRound; ++k) {
            attempts = 0;
            wrapped = 0;
            for (Cell& c : cells) {
                // The preview serves events once a cell.
                yieldToEvents();
                const CellFit fit = fitCell(box, c.text, c.width, cellRoom(page, c.step, table.rowHeight), pitch,
                                            [&attempts] { ++attempts; });
                c.size = fit.size;
                wrapped += fit.lines.size() > 1 ? 1 : 0;
            }
        }
        auto t1 = Clock::now();
        long lines = 0;
        for (int k = 0; k < kTablesPerRound; ++k)
            for (const Cell& c : cells)
                lines += box.breakLines(c.text, c.width, c.size, kMaxCellLines).lines.size();
        auto t2 = Clock::now();
        fitting.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() / kTablesPerRound);
        single.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count() / kTablesPerRound);
        if (lines == 0)
            std::printf("no lines\n");
    }
    std::printf("cells: %zu (%d wrap), measuring attempts per table: %ld\n", cells.size(), wrapped, attempts);
    std::printf("fitting the table: %.3f ms (median of %d rounds)\n", benchkit::median(fitting), kRounds);
    std::printf("one layout per cell at its size: %.3f ms\n", benchkit::median(single));
    std::printf("ratio: %.2f\n", benchkit::median(fitting) / benchkit::median(single));
    return 0;
}
