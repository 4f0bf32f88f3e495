// Building the worksheet's table: the lines taken from the source, the
// shuffle and the blank-out modes with their order of random draws, the
// column layouts, and what a broken source gives.
#include "printfixture.h"

#include "printing/sheetbuilder.h"
#include "platform/textfile.h"

#include <QDir>

namespace {
std::array<bool, 9> levels(std::initializer_list<int> chosen)
{
    std::array<bool, 9> l{};
    for (int i : chosen)
        l[size_t(i)] = true;
    return l;
}

std::vector<SheetLine> threeLines()
{
    return {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}};
}
}

using Sheet = PrintTest;

TEST_F(Sheet, EachModeBlanksAfterTheShuffleWithItsOwnDraws)
{
    // The shuffle's six exchanges of three rows come first: (1, 3) swaps the
    // first and last rows, the others pick one row twice and change nothing.
    // Then modes 2..4 draw once per row: 0, 0.5, 0.9.
    const std::initializer_list<double> shuffle = {0.0, 0.9, 0.4, 0.4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    struct Case {
        int mode;
        int columns;
        std::vector<double> edges;
        QStringList headers;   // columns 1..6
        std::vector<QStringList> rows;   // rows 1..3, columns 1..6
    };
    const QStringList h4 = {"", "１列目", "２列目", "３列目", "", ""};
    const QStringList h5 = {"", "１列目", "２列目", "３列目", "４列目", ""};
    const QStringList h6 = {"", "１列目", "２列目", "３列目", "４列目", "５列目"};
    const Case cases[] = {
        {ModeAll, 4, {0, 0.05, 0.6, 0.8, 1}, h4,
         {{"①", "a3", "b3", "c3", "", ""}, {"②", "a2", "b2", "c2", "", ""}, {"③", "a1", "b1", "c1", "", ""}}},
        {ModeOneBlank, 5, {0, 0.05, 0.4, 0.6, 0.8, 1}, h5,
         {{"①", "", "b3", "c3", "a3", ""}, {"②", "a2", "", "c2", "b2", ""}, {"③", "a1", "b1", "", "c1", ""}}},
        {ModeTwoBlanks, 6, {0, 0.05, 0.4, 0.6, 0.8, 0.9, 1}, h6,
         {{"①", "a3", "", "", "b3", "c3"}, {"②", "", "b2", "", "a2", "c2"}, {"③", "", "", "c1", "a1", "b1"}}},
        {ModeOneSaying, 5, {0, 0.05, 0.4, 0.6, 0.8, 1}, h5,
         {{"①", "a3", "", "c3", "b3", ""}, {"②", "a2", "b2", "", "c2", ""}, {"③", "a1", "b1", "", "c1", ""}}},
        {ModeTwoSayings, 6, {0, 0.05, 0.4, 0.6, 0.8, 0.9, 1}, h6,
         {{"①", "a3", "", "", "b3", "c3"}, {"②", "a2", "", "", "b2", "c2"}, {"③", "a1", "", "", "b1", "c1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const bool drawsPerRow = c.mode >= 2 && c.mode <= 4;
        scriptRandom(shuffle);
        if (drawsPerRow)
            for (double r : {0.0, 0.5, 0.9})
                script->push_back(r);
        // The block is filled afresh: what an earlier build left is gone.
        modPrint().at(2, 6) = QStringLiteral("stale");
        fillSheet(modPrint(), threeLines(), true, c.mode);
        const ModPrint& b = modPrint();
        EXPECT_EQ(drawCount(), 12 + (drawsPerRow ? 3 : 0));
        EXPECT_EQ(b.sheetColumns, c.columns);
        for (int i = 1; i <= c.columns + 1; ++i)
            EXPECT_DOUBLE_EQ(b.columnEdges[size_t(i)], c.edges[size_t(i - 1)]) << "edge " << i;
        EXPECT_EQ(row(0), c.headers);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(row(i), c.rows[size_t(i - 1)]) << "row " << i;
        EXPECT_EQ(b.sheetRows, 15);
        EXPECT_EQ(b.layoutKind, 2);
        EXPECT_EQ(b.portraitFlag, 1);
        EXPECT_EQ(b.printCopies, 1);
        EXPECT_EQ(b.hidePreview, 0);
        EXPECT_EQ(b.autoPrint, 0);
    }
}

TEST_F(Sheet, RowsAfterTheLastTakenLineCarryOnlyTheirNumbers)
{
    // A build with twenty lines, then one with two: rows 3..15 are empty
    // again and numbered up to "⑮".
    std::vector<SheetLine> many;
    for (int i = 1; i <= 20; ++i)
        many.push_back({QStringLiteral("x%1").arg(i), QStringLiteral("y"), QStringLiteral("z")});
    fillSheet(modPrint(), many, false, ModeAll);
    EXPECT_EQ(modPrint().cell(15, 2), QStringLiteral("x15"));
    fillSheet(modPrint(), {{"p", "q", "r"}, {"s", "t", "u"}}, false, ModeTwoSayings);
    const QString numbers = QStringLiteral("①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮");
    for (int i = 3; i <= 15; ++i)
        EXPECT_EQ(row(i), (QStringList{numbers.mid(i - 1, 1), "", "", "", "", ""})) << i;
    EXPECT_EQ(row(2), (QStringList{"②", "s", "", "", "t", "u"}));
    EXPECT_EQ(modPrint().cell(16, 2), QString());
}

TEST_F(Sheet, NothingTakenDrawsNothingAtRandom)
{
    scriptRandom({});
    for (int mode = 1; mode <= 5; ++mode) {
        fillSheet(modPrint(), {}, true, mode);
        EXPECT_EQ(row(1), (QStringList{"①", "", "", "", "", ""})) << mode;
        EXPECT_EQ(row(15), (QStringList{"⑮", "", "", "", "", ""})) << mode;
    }
    EXPECT_EQ(drawCount(), 0);
}

TEST_F(Sheet, SourceLinesOfTheChosenLevelsInFileOrder)
{
    writeSource({
        // Items 5..9 have no effect, whatever they hold.
        QStringLiteral("1,\"一の一\",\"い\",\"う\",99,\"x\",,-3,\"あ,い\""),
        QStringLiteral("2,\"二の一\",\"か\",\"き\",,,,,"),
        QStringLiteral("3,\"三の一\",\"さ\",\"し\",,,,,"),
        QStringLiteral("1,\"一の二\",\"た\",\"ち\",1,1,1,1,1"),
        // An unquoted number is taken in plain digits; a quoted one as written.
        QStringLiteral("2,012,\"012\",,,,,,"),
        // Plain digits also where the number is too large for a double's
        // own text; the text as written where it is no finite number.
        QStringLiteral("4,12345678901234567890,-0012345678901234567890.50,1.5e20,,,,,"),
        QStringLiteral("4,1e999,-1e999,0.000000000000000000015,,,,,"),
        QStringLiteral("3,\"三の二\",\"な\",\"に\",,,,,"),
    });
    const QString file = path(QStringLiteral("prog/Talvora/プロト.csv"));
    struct Case { std::array<bool, 9> chosen; std::vector<SheetLine> lines; };
    const Case cases[] = {
        {levels({1}), {{"一の一", "い", "う"}, {"一の二", "た", "ち"}}},
        {levels({2}), {{"二の一", "か", "き"}, {"12", "012", ""}}},
        {levels({1, 3}), {{"一の一", "い", "う"}, {"三の一", "さ", "し"}, {"一の二", "た", "ち"}, {"三の二", "な", "に"}}},
        {levels({}), {}},
        {levels({4}), {{"12345678901234567890", "-12345678901234567890.5", "150000000000000000000"},
                       {"1e999", "-1e999", "0.000000000000000000015"}}},
        {levels({5, 6, 7, 8}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readSheetSource(file, c.chosen), c.lines);
}

TEST_F(Sheet, RecordsWhoseLevelIsNotOneToEightArePassedOver)
{
    writeSource({
        QStringLiteral("0,\"zero\",,,,,,,"),
        QStringLiteral("9,\"nine\",,,,,,,"),
        QStringLiteral("2.5,\"half\",,,,,,,"),
        QStringLiteral("-1,\"minus\",,,,,,,"),
        QStringLiteral("\"abc\",\"text\",,,,,,,"),
        QStringLiteral(",\"empty\",,,,,,,"),
        QStringLiteral("8,\"eight\",,,,,,,"),
        QStringLiteral("\"8\",\"quoted eight\",,,,,,,"),
    });
    const auto taken = readSheetSource(path(QStringLiteral("prog/Talvora/プロト.csv")), levels({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(taken, (std::vector<SheetLine>{{"eight", "", ""}, {"quoted eight", "", ""}}));
}

TEST_F(Sheet, ARecordCutShortIsAnErrorNamingTheFileAndTheShortLine)
{
    const QString file = path(QStringLiteral("prog/Talvora/プロト.csv"));
    struct Case { const char* source; int line; };
    const Case cases[] = {
        {"1,\"a\",\"b\",\"c\",,,,,\r\n1,\"b\",\"c\"\r\n", 2},   // the second of two lines is short
        {"1,\"a\",\"b\",\"c\",,,,,\r\n1,\"b\",\"c\"", 2},         // without its line end
        {"1,\"a\",\"b\",\"c\",,,,,\r\n1,\"b\nc\",\"d\"\r\n", 3}, // a text over two lines
        {"1,\"a\"\r\n", 1},
    };
    for (const Case& c : cases) {
        writeFile(QStringLiteral("prog/Talvora/プロト.csv"), QString::fromUtf8(c.source));
        try {
            readSheetSource(file, levels({1}));
            ADD_FAILURE() << "no error: " << c.source;
        } catch (const DataFileError& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
            EXPECT_EQ(e.line(), c.line) << c.source;
            EXPECT_TRUE(e.message().contains(QStringLiteral("%1行目").arg(c.line))) << e.message().toStdString();
        }
    }
    EXPECT_THROW(readSheetSource(path(QStringLiteral("prog/Talvora/ない.csv")), levels({1})), DataFileError);
}

TEST_F(Sheet, ALineWithoutNineItemsIsAnErrorNamingItAndItsCount)
{
    // Each question line has nine items: the first line that has another
    // number is named, with its count, not a later line where the items
    // happen to run out.
    const QString file = path(QStringLiteral("prog/Talvora/プロト.csv"));
    const QString good = record(1, "a", "b", "c");
    struct Case { const char* what; QStringList lines; int line; const char* says; };
    const Case cases[] = {
        {"three items on line 4", {good, good, good, QStringLiteral("1,\"d\",\"e\""), good, good, good}, 4,
         "項目が3個しかありません"},
        {"ten items on line 2", {good, good + QStringLiteral(",\"x\""), good, good}, 2, "項目が10個あります"},
        {"twelve items on line 1", {good + QStringLiteral(",,,"), good}, 1, "項目が12個あります"},
        {"an empty line between", {good, good, QString(), good}, 3, "項目が1個しかありません"},
        {"a text over two lines, then too few", {good, QStringLiteral("1,\"b\nc\",\"d\",,,,,"), good}, 3,
         "項目が8個しかありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSource(c.lines);
        try {
            readSheetSource(file, levels({1}));
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_TRUE(e.message().contains(QStringLiteral("%1行目: ").arg(c.line))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("9個"))) << e.message().toStdString();
        }
    }

    // Beside them, nine items a line, one of them a text over two lines.
    writeSource({good, QStringLiteral("1,\"b\nc\",\"d\",\"e\",,,,,"), good});
    EXPECT_EQ(readSheetSource(file, levels({1})),
              (std::vector<SheetLine>{{"a", "b", "c"}, {"b\nc", "d", "e"}, {"a", "b", "c"}}));
}

TEST_F(Sheet, MoreThanAThousandTakenLinesAreAllShuffled)
{
    // The table grows with the lines: the last of 1,200 lines can reach the
    // sheet.  The first exchange swaps row 1 with row 1,200.
    std::vector<SheetLine> lines;
    for (int i = 1; i <= 1200; ++i)
        lines.push_back({QStringLiteral("line%1").arg(i), QString(), QString()});
    std::vector<double> draws = {0.0, 1199.5 / 1200};
    draws.resize(2 * 2 * 1200, 0.0);
    scriptRandom({});
    script->assign(draws.begin(), draws.end());
    fillSheet(modPrint(), lines, true, ModeAll);
    EXPECT_EQ(drawCount(), 4800);   // 2,400 exchanges of two draws
    EXPECT_EQ(modPrint().cell(1, 2), QStringLiteral("line1200"));
    EXPECT_EQ(modPrint().cell(1200, 2), QStringLiteral("line1"));
    EXPECT_EQ(modPrint().cell(1200, 1), QString());
}
