/*
 * Reads a region file from disk, or a text through parseRegionText, into a RegionTable of six
 * items per region (group, name, second name, X, Y and one more item), counting regions per group
 * and throwing DataFileError with the file name and line when the text is malformed. Items are
 * counted across commas and line ends alike, so a region may span lines. The last test covers
 * answerListItems and isAskedInStep, which decide which regions a step lists and which it asks.
 */
#include "drill/regionfile.h"
#include "fixturemap.h"
#include "support/fakes.h"
#include "platform/textfile.h"

#include <QDir>

class RegionFileTest : public ProgramTest {};

TEST_F(RegionFileTest, ReadsSixItemsARegionFromTheCp932File)
{
    // Items may be split over lines and commas freely; texts may be bare.
    writeFile(QStringLiteral("prog/Talvora/開発.txt"),
              QStringLiteral("0,\"海\",\"*\",1,2,\"x\"\r\n1,ノルデ,\"ノルデ湾\",10.5\r\n20,\r\n"
                             "3,\"123\",*,4,5,6\r\n"));
    // The text holds eighteen items, so three regions. The second region runs over two lines: 1,
    // ノルデ, ノルデ湾, 10.5, then 20 and an empty item, which is why its last item is empty.
    const RegionTable t = readRegionFile(path(QStringLiteral("prog/Talvora/開発.txt")));
    ASSERT_EQ(t.count, 3);
    EXPECT_EQ(t.group[1], 0);
    EXPECT_EQ(t.names[1].toText(), QStringLiteral("海"));
    // A second name of "*" counts as none, quoted or not.
    EXPECT_FALSE(t.hasSecondName(1));
    EXPECT_EQ(t.extra[1].toText(), QStringLiteral("x"));
    EXPECT_EQ(t.names[2].toText(), QStringLiteral("ノルデ"));
    EXPECT_EQ(t.secondNames[2].toText(), QStringLiteral("ノルデ湾"));
    EXPECT_DOUBLE_EQ(t.x[2].toDouble(), 10.5);
    EXPECT_TRUE(t.extra[2].isEmpty());
    // A quoted number stays a text; "*" bare is a text too.
    EXPECT_TRUE(t.names[3].isText());
    EXPECT_EQ(t.names[3].toText(), QStringLiteral("123"));
    EXPECT_FALSE(t.hasSecondName(3));
    // groupCount is indexed by group: groups 0, 1 and 3 appear once each, and group 2 never does.
    EXPECT_EQ(t.groupCount[0], 1);
    EXPECT_EQ(t.groupCount[1], 1);
    EXPECT_EQ(t.groupCount[3], 1);
    EXPECT_EQ(t.groupCount[2], 0);
}

TEST_F(RegionFileTest, UnquotedNamesKeepTheirCharactersAndAFinalEndMarkEndsTheFile)
{
    // The file ends with the character 0x1A after its last line end; the reader stops there, so
    // the count stays 2 instead of reaching a seventh item.
    writeBytes(QStringLiteral("prog/Talvora/開発.txt"),
               *cp932::encode(QStringLiteral("0,海,*,1,2,0\r\n1,01,002,3,4,0\r\n") + QChar(0x1A)));
    const RegionTable t = readRegionFile(path(QStringLiteral("prog/Talvora/開発.txt")));
    ASSERT_EQ(t.count, 2);
    // Unquoted names keep their leading zeros as text, while the unquoted 3 in the X place is read
    // as a number.
    EXPECT_EQ(t.names[2].toText(), QStringLiteral("01"));
    EXPECT_EQ(t.secondNames[2].toText(), QStringLiteral("002"));
    EXPECT_TRUE(t.x[2].isNumber());
}

TEST_F(RegionFileTest, MalformedFilesNameTheFileAndTheLine)
{
    QString hundredAndOne;
    for (int i = 1; i <= 101; ++i)
        hundredAndOne += QStringLiteral("1,\"r%1\",\"*\",1,1,0\r\n").arg(i);
    struct Case { QString text; int line; QString fragment; };
    const Case cases[] = {
        {hundredAndOne, 101, QStringLiteral("100")},
        {QStringLiteral("0,\"海\",\"*\",1,1,0\r\n11,\"a\",\"*\",1,1,0\r\n"), 2, QStringLiteral("グループ「11」")},
        {QStringLiteral("-1,\"a\",\"*\",1,1,0\r\n"), 1, QStringLiteral("グループ「-1」")},
        {QStringLiteral("1.5,\"a\",\"*\",1,1,0\r\n"), 1, QStringLiteral("グループ「1.5」")},
        {QStringLiteral("\"一\",\"a\",\"*\",1,1,0\r\n"), 1, QStringLiteral("グループ「一」")},
        {QStringLiteral("1e400,\"a\",\"*\",1,1,0\r\n"), 1, QStringLiteral("グループ「1e400」")},   // as written, not inf
        {QStringLiteral("0,\"海\",\"*\",1,1,0\r\n1,\"a\",\"*\",1,1\r\n"), 2, QStringLiteral("6の倍数")},
        {QStringLiteral("0,\"海\",\"*\",1,1,0\r\n1\r\n"), 2, QStringLiteral("6の倍数")},
        {QStringLiteral("1,\"a\",\"*\",\"左\",1,0\r\n"), 1, QStringLiteral("X座標「左」")},
        {QStringLiteral("1,\"a\",\"*\",1,,0\r\n"), 1, QStringLiteral("Y座標")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        writeFile(QStringLiteral("prog/Talvora/開発.txt"), c.text);
        try {
            readRegionFile(path(QStringLiteral("prog/Talvora/開発.txt")));
            // Reaching this line means the reader accepted a malformed text.
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_TRUE(e.message().contains(QStringLiteral("開発.txt"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.fragment)) << e.message().toStdString();
        }
    }
}

TEST_F(RegionFileTest, ANumberInQuotesIsToldToGoWithoutThem)
{
    // The group and the anchor's X and Y are read as numbers: one that
    // would be right without its quotes says so; other bad values, quoted
    // or not, keep their own message.
    enum Field { Group, X, Y };
    struct Case { Field field; QString item; bool loads; QString fragment; };
    // A quoted value that would pass unquoted gets the hint to drop the quotes, shown with its
    // quotes and trimmed inside (" 10" becomes 10). A quoted value that would still fail, such as
    // "11", gets the range or not-a-number message, shown without its quotes.
    const Case cases[] = {
        {Group, QStringLiteral("1"), true, QString()},
        {Group, QStringLiteral(" 10 "), true, QString()},
        {Group, QStringLiteral("\"1\""), false, QStringLiteral("グループ「\"1\"」は「\"」で囲まずに 1 と書いてください。")},
        {Group, QStringLiteral("\"0\""), false, QStringLiteral("「\"」で囲まずに 0 と")},
        {Group, QStringLiteral("\" 10\""), false, QStringLiteral("グループ「\" 10\"」は「\"」で囲まずに 10 と書いてください。")},
        {Group, QStringLiteral("\"11\""), false, QStringLiteral("グループ「11」は0～10の整数でなければなりません")},
        {Group, QStringLiteral("\"1.5\""), false, QStringLiteral("0～10の整数でなければなりません")},
        {Group, QStringLiteral("\"一\""), false, QStringLiteral("0～10の整数でなければなりません")},
        {Group, QStringLiteral("\"\""), false, QStringLiteral("0～10の整数でなければなりません")},
        {Group, QStringLiteral("11"), false, QStringLiteral("0～10の整数でなければなりません")},
        {X, QStringLiteral("152"), true, QString()},
        {X, QStringLiteral("10.5"), true, QString()},
        {X, QStringLiteral("\"152\""), false, QStringLiteral("X座標「\"152\"」は「\"」で囲まずに 152 と書いてください。")},
        {X, QStringLiteral("\" 10.5 \""), false, QStringLiteral("X座標「\" 10.5 \"」は「\"」で囲まずに 10.5 と書いてください。")},
        {X, QStringLiteral("\"左\""), false, QStringLiteral("X座標「左」が数値ではありません。")},
        {X, QStringLiteral("\"\""), false, QStringLiteral("X座標「」が数値ではありません。")},
        {X, QStringLiteral("152px"), false, QStringLiteral("X座標「152px」が数値ではありません。")},
        {Y, QStringLiteral("104"), true, QString()},
        {Y, QStringLiteral("\"104\""), false, QStringLiteral("Y座標「\"104\"」は「\"」で囲まずに 104 と書いてください。")},
        {Y, QStringLiteral("下"), false, QStringLiteral("Y座標「下」が数値ではありません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        // The fields not under test take the valid values 1, 5 and 6, so only the field under test
        // can fail.
        const QString item[3] = {c.field == Group ? c.item : QStringLiteral("1"), c.field == X ? c.item : QStringLiteral("5"),
                                 c.field == Y ? c.item : QStringLiteral("6")};
        writeFile(QStringLiteral("prog/Talvora/開発.txt"),
                  QStringLiteral("0,\"海\",\"*\",1,1,0\r\n%1,\"ミルデン州\",\"*\",%2,%3,0\r\n").arg(item[0], item[1], item[2]));
        try {
            const RegionTable t = readRegionFile(path(QStringLiteral("prog/Talvora/開発.txt")));
            EXPECT_TRUE(c.loads) << "no error";
            EXPECT_EQ(t.count, 2);
            EXPECT_EQ(t.names[2].toText(), QStringLiteral("ミルデン州"));
            // X keeps the characters it was written with, trimmed, and is not reformatted as a
            // number.
            EXPECT_EQ(t.x[2].toText(), c.field == X ? c.item.trimmed() : QStringLiteral("5"));
        } catch (const DataFileError& e) {
            EXPECT_FALSE(c.loads) << e.message().toStdString();
            EXPECT_EQ(e.line(), 2);
            const QString field[3] = {QStringLiteral("グループ"), QStringLiteral("X座標"), QStringLiteral("Y座標")};
            EXPECT_TRUE(e.message().contains(QStringLiteral("2番目の地域の") + field[c.field])) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.fragment)) << e.message().toStdString();
            // Only a value that is a number in quotes is told about quotes.
            EXPECT_EQ(e.message().contains(QStringLiteral("囲まずに")), c.fragment.contains(QStringLiteral("囲まずに")))
                << e.message().toStdString();
        }
    }
}

TEST_F(RegionFileTest, MissingFileAndFileOfExactlyAHundredRegions)
{
    // With no file yet written, the read throws instead of returning an empty table.
    EXPECT_THROW(readRegionFile(path(QStringLiteral("prog/Talvora/開発.txt"))), DataFileError);
    QString hundred;
    for (int i = 1; i <= 100; ++i)
        hundred += QStringLiteral("%1,\"r%2\",\"*\",1,1,0\r\n").arg(i % 11).arg(i);
    writeFile(QStringLiteral("prog/Talvora/開発.txt"), hundred);
    EXPECT_EQ(readRegionFile(path(QStringLiteral("prog/Talvora/開発.txt"))).count, 100);
}

TEST(RegionLists, ListsHoldTheStepsGroupOrEveryGroupInTheLastStep)
{
    RegionTable t = parseRegionText(QStringLiteral("0,\"海\",\"*\",1,1,0\r\n"
                                                   "1,\"甲\",\"甲川\",1,1,0\r\n"
                                                   "1,\"乙\",\"*\",1,1,0\r\n"
                                                   "1,\"甲\",\"甲川\",1,1,0\r\n"
                                                   "2,\"丙\",\"丙山\",1,1,0\r\n"),
                                    QStringLiteral("開発.txt"));
    struct Case { int step; QStringList names, seconds; };
    // With nine steps, steps 2 and 5 list only their own group's regions, and the last step lists
    // every group except group 0. Duplicate names stay in the list. Second names skip the regions
    // marked "*", so 乙 adds none.
    const Case cases[] = {
        {2, {"甲", "乙", "甲"}, {"甲川", "甲川"}},
        {5, {"丙"}, {"丙山"}},
        {8, {}, {}},                                   // group 4: none
        {9, {"甲", "乙", "甲", "丙"}, {"甲川", "甲川", "丙山"}},
    };
    for (const Case& c : cases) {
        QStringList names, seconds;
        answerListItems(t, c.step, 9, names, seconds);
        EXPECT_EQ(names, c.names) << c.step;
        EXPECT_EQ(seconds, c.seconds) << c.step;
    }
    // The second-last step asks every group but lists its own group only.
    EXPECT_TRUE(isAskedInStep(2, 8, 9));
    EXPECT_FALSE(isAskedInStep(0, 9, 9));
    EXPECT_FALSE(isAskedInStep(2, 2, 9));
    // Dravik: steps 2 and 3 are the last pair and ask every group.
    EXPECT_TRUE(isAskedInStep(2, 2, 3));
    EXPECT_TRUE(isAskedInStep(1, 3, 3));
}
