#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
std::vector<Var> readAll(const QString& text)
{
    ItemReader in(text, QStringLiteral("test.txt"));
    std::vector<Var> items;
    while (!in.atEnd())
        items.push_back(in.next());
    return items;
}
}

TEST(ItemReader, SeparatesByCommasAndLineEndsAndTypesItems)
{
    const auto items = readAll(QStringLiteral("12,\"12\",abc , -3.5\r\n\"a,b\",,7\r\n1e3\n\"x\"junk,last"));
    ASSERT_EQ(items.size(), 10u);
    EXPECT_TRUE(items[0].isNumber());
    EXPECT_EQ(items[0].toDouble(), 12);
    EXPECT_TRUE(items[1].isText()) << "a quoted number stays a text";
    EXPECT_EQ(items[1].toText(), QStringLiteral("12"));
    EXPECT_EQ(items[2].toText(), QStringLiteral("abc")) << "blanks around an unquoted item are dropped";
    EXPECT_EQ(items[3].toDouble(), -3.5);
    EXPECT_EQ(items[4].toText(), QStringLiteral("a,b")) << "a comma inside quotes belongs to the text";
    EXPECT_TRUE(items[5].isEmpty());
    EXPECT_EQ(items[6].toDouble(), 7);
    EXPECT_EQ(items[7].toDouble(), 1000);
    EXPECT_EQ(items[8].toText(), QStringLiteral("x")) << "text after the closing quote is dropped";
    EXPECT_EQ(items[9].toText(), QStringLiteral("last"));
}

TEST(ItemReader, TrailingLineEndsAreTheEndAndReadingPastItFailsWithTheLine)
{
    ItemReader in(QStringLiteral("1,2\r\n3\r\n\r\n"), QStringLiteral("f.txt"));
    EXPECT_EQ(in.next().toDouble(), 1);
    EXPECT_EQ(in.next().toDouble(), 2);
    EXPECT_EQ(in.next().toDouble(), 3);
    EXPECT_EQ(in.line(), 2);
    EXPECT_TRUE(in.atEnd());
    try {
        in.next();
        FAIL() << "reading past the end must throw";
    } catch (const DataFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("f.txt")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("項目が足りません")));
    }
}

TEST(ItemReader, TypedReadsFollowTheRuntimeConversions)
{
    ItemReader in(QStringLiteral("2.5,3.5,\"12ab\",合格,40000"), QStringLiteral("f.txt"));
    EXPECT_EQ(in.nextInt32(), 2) << "halves round to even";
    EXPECT_EQ(in.nextInt32(), 4);
    EXPECT_EQ(in.nextInt32(), 12) << "a text counts by its leading number";
    EXPECT_EQ(in.nextInt16(), 0);
    EXPECT_THROW(in.nextInt16(), DataFileError);
}

TEST(Cp932, RoundTripsJapaneseNamesAndMapsTwins)
{
    const QString names = QStringLiteral("髙橋①～ｶﾅ漢字");
    const auto bytes = cp932::encode(names);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(cp932::decode(*bytes).value(), names);

    // WAVE DASH and MINUS SIGN are written as their CP932 twins.
    const auto dash = cp932::encode(QString(QChar(0x301C)) + QChar(0x2212));
    ASSERT_TRUE(dash.has_value());
    EXPECT_EQ(*dash, QByteArray("\x81\x60\x81\x7C"));

    QChar bad;
    EXPECT_FALSE(cp932::encode(QStringLiteral("ok😀"), &bad).has_value());
    qsizetype at = -1;
    EXPECT_FALSE(cp932::decode(QByteArray("ab\x81\x20", 4), &at).has_value());
    EXPECT_EQ(at, 2);
}

TEST(Cp932, FixedBytesPadAndNeverSplitACharacter)
{
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("12"), 5), QByteArray("12   "));
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("1234567"), 5), QByteArray("12345"));
    // Three double-byte characters do not fit in five bytes: the third is dropped.
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("東京都"), 5).size(), 5);
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("東京都"), 5).right(1), QByteArray(" "));
}

TEST(TextFiles, OpenReportsMissingFilesAndBadBytesByName)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/なし.txt");
    try {
        ItemReader::open(missing);
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("なし.txt")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("ありません")));
    }
    const QString bad = dir.path() + QStringLiteral("/bad.txt");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,2\r\n\x81\x20\r\n");
    f.close();
    try {
        ItemReader::open(bad);
        FAIL();
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.line(), 2);
    }
}

TEST(TextFiles, ReplaceWritesWholeFilesAndRefusesUnencodableText)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/設定.txt");
    ItemWriter w;
    w.number(3).text(QStringLiteral("先生")).item(Var()).endLine();
    replaceTextFile(p, w.result());
    ItemReader in = ItemReader::open(p);
    EXPECT_EQ(in.next().toDouble(), 3);
    EXPECT_EQ(in.nextText(), QStringLiteral("先生"));
    EXPECT_TRUE(in.next().isEmpty());

    EXPECT_THROW(replaceTextFile(p, QStringLiteral("😀")), DataFileError);
    EXPECT_EQ(ItemReader::open(p).nextInt32(), 3) << "a refused write leaves the old file";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}
