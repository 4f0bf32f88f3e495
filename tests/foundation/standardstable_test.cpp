#include "foundation/standardstable.h"
#include "foundation/state.h"
#include "support/fakes.h"
#include "platform/textfile.h"

namespace {
const QString kCaptions = QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n");

QString table(const QStringList& stepLines)
{
    QString t = kCaptions;
    for (const QString& l : stepLines)
        t += l + QStringLiteral("\r\n");
    return t;
}

class StandardsTableReading : public ProgramTest {
protected:
    // The table file with this text, in the scratch folder.
    QString tableFile(const QString& text)
    {
        writeFile(QStringLiteral("d/タイム回数データ.txt"), text);
        return path(QStringLiteral("d/タイム回数データ.txt"));
    }
};
}

// The loader and the editor read the table in one walk over its items: the
// loader takes typed values and refuses what the shared arrays cannot take,
// the editor takes every item's text so that it can show and mend exactly
// that table.
TEST_F(StandardsTableReading, TheLoaderRefusesWhatTheEditorStillShows)
{
    const QString path = QStringLiteral("/d/タイム回数データ.txt");
    const QString ordinary = QStringLiteral("60,90,100,5,1.5,10,,7,1,,,");
    QStringList tooMany;
    for (int r = 1; r <= kMaxStep + 1; ++r)
        tooMany << ordinary;
    struct Case {
        const char* what;
        QStringList lines;
        const char* loaderRefusal;   // nullptr: the loader takes it
        int refusedLine;
        int refusedItem;
        const char* refusedColumn;   // as the message names it
    } cases[] = {
        {"an ordinary table", {ordinary, QStringLiteral("\"70\",100,200,6,2,,,7,1,,,")}, nullptr, 0, 0, ""},
        {"every value at an end of its range",
         {QStringLiteral("-2147483648,-429496729,2147483647,-32768,1.5,,,-1000000000,1000000000,,,"),
          QStringLiteral("70,429496729,-2147483648,32767,-3.4e38,,,1000000000,-1000000000,,,")},
         nullptr, 0, 0, ""},
        // Past an end, the message says which way and where the range
        // lies, and shows the value as the file writes it.
        {"a pass time past 32 bits", {ordinary, QStringLiteral("60,3000000000,100,5,1.5,,,7,1,,,")},
         "数値 3000000000 が大きすぎます（-2147483648～2147483647）。", 3, 2, "2列目「最低Time」"},
        {"a pass time below 32 bits", {QStringLiteral("-3e9,90,100,5,1.5,,,7,1,,,")},
         "数値 -3e9 が小さすぎます（-2147483648～2147483647）。", 2, 1, "1列目「目標Time」"},
        {"a number past a double", {QStringLiteral("60,90,1e400,5,1.5,,,7,1,,,")},
         "数値 1e400 が大きすぎます（-2147483648～2147483647）。", 2, 3, "3列目「ｸﾘｱﾎﾟｲﾝﾄ」"},
        {"target plays past 16 bits", {QStringLiteral("60,90,100,40000,1.5,,,7,1,,,")},
         "数値 40000 が大きすぎます（-32768～32767）。", 2, 4, "4列目「ｸﾘｱ回数」"},
        {"target plays below 16 bits", {QStringLiteral("60,90,100,-32769,1.5,,,7,1,,,")},
         "数値 -32769 が小さすぎます（-32768～32767）。", 2, 4, "4列目「ｸﾘｱ回数」"},
        {"a multiplier below a single", {QStringLiteral("60,90,100,5,-1e39,,,7,1,,,")},
         "数値 -1e39 が小さすぎます（およそ -3.4e38～3.4e38）。", 2, 5, "5列目「ﾎﾟｲﾝﾄ倍率」"},
        {"a lowest pass time whose five times is past 32 bits", {QStringLiteral("60,429496730,100,5,1.5,,,7,1,,,")},
         "最低タイム 429496730 が大きすぎます（-429496729～429496729。その5倍が制限時間です）。", 2, 2, "2列目「最低Time」"},
        {"a lowest pass time whose five times is below 32 bits", {QStringLiteral("60,-429496730,100,5,1.5,,,7,1,,,")},
         "最低タイム -429496730 が小さすぎます（-429496729～429496729。その5倍が制限時間です）。", 2, 2, "2列目「最低Time」"},
        {"a window of more days than any calendar", {QStringLiteral("60,90,100,5,1.5,,,7,1e12,,,")},
         "日数 1e12 が大きすぎます（-1000000000～1000000000）。", 2, 9, "9列目「禁期間」"},
        {"a window of more days back than any calendar", {QStringLiteral("60,90,100,5,1.5,,,-1000000001,1,,,")},
         "日数 -1000000001 が小さすぎます（-1000000000～1000000000）。", 2, 8, "8列目「判期間」"},
        {"a window past a double", {QStringLiteral("60,90,100,5,1.5,,,7,\"1e400\",,,")},
         "日数 1e400 が大きすぎます（-1000000000～1000000000）。", 2, 9, "9列目「禁期間」"},
        {"one step line more than the arrays hold", tooMany, "行が多すぎます", kStepSlots + 1, 1, ""},
    };
    for (const Case& c : cases) {
        const QString text = table(c.lines);
        if (c.loaderRefusal) {
            try {
                parseStandardsTable(text, path);
                ADD_FAILURE() << c.what << ": the loader took it";
            } catch (const DataFileError& e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.loaderRefusal))) << c.what << ": " << e.message().toStdString();
                EXPECT_EQ(e.line(), c.refusedLine) << c.what;
                EXPECT_EQ(e.item(), c.refusedItem) << c.what;
                EXPECT_EQ(e.field(), QString::fromUtf8(c.refusedColumn)) << c.what;
            }
        } else {
            const StandardsTable t = parseStandardsTable(text, path);
            EXPECT_EQ(t.lines, 3) << c.what;
            EXPECT_EQ(t.passTimeA[0], 0) << "the captions read as 0";
            EXPECT_EQ(t.passTimeA[2], 70) << c.what;
            EXPECT_FLOAT_EQ(t.pointRate[1], 1.5f) << c.what;
            EXPECT_TRUE(t.overdoPointLimit[1].isEmpty()) << c.what;
        }

        // The editor's view of the same text: every step line, every item.
        const QString file = tableFile(text);
        const StandardsFile shown = readStandardsFile(file);
        ASSERT_EQ(shown.rows.size(), size_t(c.lines.size())) << c.what;
        ASSERT_EQ(shown.asRead.size(), size_t(c.lines.size())) << c.what;
        for (size_t r = 0; r < shown.rows.size(); ++r) {
            EXPECT_EQ(shown.rows[r].size(), kStandardsItems) << c.what;
            EXPECT_EQ(shown.asRead[r].join(u','), QString(c.lines[qsizetype(r)]).remove(u'"')) << c.what;
        }
        EXPECT_EQ(shown.bytes, cp932::encode(text).value()) << c.what;
    }
}

// Cells nobody changed go back through the one writer with the characters
// the file held; the value shown is the one they read as.
TEST_F(StandardsTableReading, UntouchedCellsRoundTripThroughTheWriterCharacterForCharacter)
{
    const QStringList lines = {QStringLiteral("0030,90,100,5,1.50,10,,7,1,1e300,1e400,+7"),
                               QStringLiteral("\"45\",\"60\",9999,9999,1,0,0,7,1,,,")};
    const QString file = tableFile(table(lines));
    const StandardsFile read = readStandardsFile(file);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].mid(0, 5), (QStringList{QStringLiteral("30"), QStringLiteral("90"), QStringLiteral("100"),
                                                  QStringLiteral("5"), QStringLiteral("1.5")}));
    EXPECT_EQ(read.rows[0][11], QStringLiteral("7")) << "+7 reads as 7";
    EXPECT_EQ(read.rows[0][9], QStringLiteral("1e+300"));
    EXPECT_EQ(read.rows[0][10], QStringLiteral("1e400")) << "past a double: shown as written, not as inf";
    // Written back untouched: the file's characters (quotes dropped, as
    // the writer writes none), and the caption line of the program's own.
    EXPECT_EQ(standardsText(read.asRead),
              table({lines[0], QStringLiteral("45,60,9999,9999,1,0,0,7,1,,,")}));
    // Written back as shown, the values change their spelling and nothing
    // else: the loader reads the same values from both.
    const StandardsTable fromFile = parseStandardsTable(table(lines), file);
    const StandardsTable fromShown = parseStandardsTable(standardsText(read.rows), file);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(fromShown.passTimeA[r], fromFile.passTimeA[r]) << r;
        EXPECT_EQ(fromShown.passTimeB[r], fromFile.passTimeB[r]) << r;
        EXPECT_EQ(fromShown.pointRate[r], fromFile.pointRate[r]) << r;
        EXPECT_EQ(fromShown.standardsSpare12[r].toText(), fromFile.standardsSpare12[r].toText()) << r;
    }
}

// A table read over the shared values replaces the lines it has and leaves
// the indexes past its last line as they were.
TEST_F(StandardsTableReading, ATableReadOverTheSharedValuesReplacesOnlyItsOwnLines)
{
    StandardsTable before;
    for (int r = 0; r < kStepSlots; ++r) {
        before.passTimeA[r] = 1000 + r;
        before.overdoJudgeDays[r] = Var(double(r));
    }
    before.lines = kStepSlots;
    const StandardsTable after = parseStandardsTable(
        table({QStringLiteral("60,90,100,5,1.5,10,,7,3,,,"), QStringLiteral("70,100,200,6,2,,,7,1,,,")}),
        QStringLiteral("/d/タイム回数データ.txt"), before);
    EXPECT_EQ(after.lines, 3);
    EXPECT_EQ(after.passTimeA[1], 60);
    EXPECT_EQ(after.passTimeA[2], 70);
    EXPECT_EQ(after.overdoJudgeDays[1].toDouble(), 3);
    EXPECT_EQ(after.passTimeA[3], 1003) << "past the last line";
    EXPECT_EQ(after.overdoJudgeDays[kMaxStep].toDouble(), kMaxStep);
    // Read from nothing, the same text leaves the rest empty.
    const StandardsTable fresh = parseStandardsTable(
        table({QStringLiteral("60,90,100,5,1.5,10,,7,3,,,")}), QStringLiteral("/d/タイム回数データ.txt"));
    EXPECT_EQ(fresh.passTimeA[3], 0);
    EXPECT_TRUE(fresh.overdoJudgeDays[3].isEmpty());
}

TEST_F(StandardsTableReading, ThePathLiesInTheDataFolder)
{
    EXPECT_EQ(standardsTablePath(QStringLiteral("/data/Talvora/")), QStringLiteral("/data/Talvora/タイム回数データ.txt"));
    G.progDataFolder = QStringLiteral("/data/Dravik/");
    EXPECT_EQ(standardsTablePath(), QStringLiteral("/data/Dravik/タイム回数データ.txt"));
}
