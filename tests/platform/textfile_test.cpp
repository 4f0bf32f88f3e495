/*
 * Tests for the platform's text data files: ItemReader splits text into comma- and line-separated
 * items and types them, cp932 converts between QString and the CP932 bytes the files hold, and
 * replaceTextFile and replaceFile write a whole file in place of the old one. Failures come out as
 * DataFileError, whose message names the file and line and whose reason comes from systemReason
 * for system errors. Permission cases run through asOrdinaryAccount, which forks and drops root so
 * that file modes are honoured.
 */
#include "platform/systemreason.h"
#include "platform/textfile.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Stops on atEnd, so line ends after the last item add no items.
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
    // The ten items, traced: 12 | "12" | abc | -3.5 | "a,b" | (empty) | 7 | 1e3 | "x"junk | last;
    // CRLF and a bare LF both end a line.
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
    // line() is one-based and stays on the line of the item just read, even though the rest of the
    // text is only line ends.
    EXPECT_EQ(in.line(), 2);
    EXPECT_TRUE(in.atEnd());
    // atEnd is already true, yet one more next() still yields the empty third line before reading
    // fails.
    EXPECT_TRUE(in.next().isEmpty()) << "an empty line asked for is an empty item";
    try {
        in.next();
        FAIL() << "reading past the end must throw";
    } catch (const DataFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("f.txt")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("項目が足りません")));
        EXPECT_EQ(e.line(), 3) << "the line of the last item, not one past the file's end";
    }
}

TEST(ItemReader, TypedReadsFollowTheRuntimeConversions)
{
    // Traced: 2.5 and 3.5 round to even, giving 2 and 4; "12ab" counts as 12; 合格 has no leading
    // number, so 0; 40000 is beyond the 16-bit range (32767), so it throws.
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
    // An emoji has no CP932 form, so encoding fails and the refused character is handed back
    // through bad.
    EXPECT_FALSE(cp932::encode(QStringLiteral("ok😀"), &bad).has_value());
    qsizetype at = -1;
    // The lead byte 0x81 followed by a space is no valid pair, so decoding fails and at reports
    // offset 2, where the pair begins after "ab".
    EXPECT_FALSE(cp932::decode(QByteArray("ab\x81\x20", 4), &at).has_value());
    EXPECT_EQ(at, 2);
}

TEST(Cp932, FixedBytesPadAndNeverSplitACharacter)
{
    // A short text is padded on the right with spaces up to the width, and a longer one is cut at
    // it.
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("12"), 5), QByteArray("12   "));
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("1234567"), 5), QByteArray("12345"));
    // Three double-byte characters do not fit in five bytes: the third is dropped.
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("東京都"), 5).size(), 5);
    // The two characters kept take four bytes, so the fifth byte is padding.
    EXPECT_EQ(cp932::fixedBytes(QStringLiteral("東京都"), 5).right(1), QByteArray(" "));
}

TEST(TextFiles, OpenReportsMissingFilesAndBadBytesByName)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/なし.txt");
    try {
        // A missing file throws instead of giving an empty reader; the message carries the file's
        // name.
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
        // Bad bytes are reported on the line where they stand, counting the CRLF before them.
        EXPECT_EQ(e.line(), 2);
    }
}

TEST(TextFiles, ReplaceWritesWholeFilesAndRefusesUnencodableText)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/設定.txt");
    ItemWriter w;
    // One line: a number, a text and an empty item, read back in that order below.
    w.number(3).text(QStringLiteral("先生")).item(Var()).endLine();
    replaceTextFile(p, w.result());
    ItemReader in = ItemReader::open(p);
    EXPECT_EQ(in.next().toDouble(), 3);
    EXPECT_EQ(in.nextText(), QStringLiteral("先生"));
    EXPECT_TRUE(in.next().isEmpty());

    // The emoji cannot be written in CP932, so the whole replace is refused.
    EXPECT_THROW(replaceTextFile(p, QStringLiteral("😀")), DataFileError);
    EXPECT_EQ(ItemReader::open(p).nextInt32(), 3) << "a refused write leaves the old file";
    // QDir::Hidden counts dot-files too, so any temporary left behind would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}

TEST(ItemReader, TextItemsKeepTheirCharactersAndVariantsFollowTheRuntime)
{
    // nextText gives an item's characters as written, whatever they look like as a number.
    ItemReader in(QStringLiteral("00012青葉台,00012,\"00012\", 1.50 ,,012"), QStringLiteral("f.txt"));
    EXPECT_EQ(in.nextText(), QStringLiteral("00012青葉台"));
    EXPECT_EQ(in.nextText(), QStringLiteral("00012")) << "an unquoted text item keeps its leading zeros";
    EXPECT_EQ(in.nextText(), QStringLiteral("00012"));
    EXPECT_EQ(in.nextText(), QStringLiteral("1.50")) << "only the blanks around it are dropped";
    // An empty item reads as a null QString.
    EXPECT_EQ(in.nextText(), QString());
    QString asText;
    // next() also hands back, through its argument, the characters the item had in the file.
    const Var v = in.next(&asText);
    EXPECT_TRUE(v.isNumber()) << "read as a variant, an unquoted 012 is the number 12";
    EXPECT_EQ(v.toText(), QStringLiteral("12"));
    EXPECT_EQ(asText, QStringLiteral("012"));
}

TEST(ItemReader, TellsAQuotedItemAndWhatItWouldBeWithoutQuotes)
{
    // "1" and 1 differ only in their quotes: a reader that refuses the text
    // can tell the file's author to drop them.
    ItemReader in(QStringLiteral("\"1\",1, \"a\" ,a,\"\",,\" 2 \""), QStringLiteral("f.txt"));
    // quoted is what quoted() reports for the item just read; unquoted is what unquotedValue makes
    // of the same characters, as if the quotes had not been there.
    struct Case { bool quoted; Var value; Var unquoted; };
    const Case cases[] = {
        {true, Var(QStringLiteral("1")), Var(1)},
        {false, Var(1), Var(1)},
        {true, Var(QStringLiteral("a")), Var(QStringLiteral("a"))},
        {false, Var(QStringLiteral("a")), Var(QStringLiteral("a"))},
        {true, Var(QString()), Var()},
        {false, Var(), Var()},
        {true, Var(QStringLiteral(" 2 ")), Var(2)},
    };
    for (const Case& c : cases) {
        QString characters;
        const Var v = in.next(&characters);
        SCOPED_TRACE(characters.toStdString());
        EXPECT_EQ(in.quoted(), c.quoted);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(ItemReader::unquotedValue(characters), c.unquoted);
    }
}

TEST(DataFileError, AFieldNamedStandsAfterTheLine)
{
    const DataFileError onLine(QStringLiteral("t.txt"), QStringLiteral("数値が大きすぎます。"), 3, 4);
    // The message is a header with the file name, a CRLF, then the line number and the reason.
    EXPECT_EQ(onLine.message(), QStringLiteral("ファイル「t.txt」を読み込めません。\r\n3行目: 数値が大きすぎます。"));
    const DataFileError named = onLine.inField(QStringLiteral("4列目「ｸﾘｱ回数」"));
    // inField puts the field after the line number, joined by 、, and keeps the line and item
    // numbers.
    EXPECT_EQ(named.message(),
              QStringLiteral("ファイル「t.txt」を読み込めません。\r\n3行目、4列目「ｸﾘｱ回数」: 数値が大きすぎます。"));
    EXPECT_EQ(named.reason(), onLine.reason()) << "the reason stays as it was for callers that place it themselves";
    EXPECT_EQ(named.line(), 3);
    EXPECT_EQ(named.item(), 4);
    const DataFileError noLine(QStringLiteral("t.txt"), QStringLiteral("ファイルがありません。"));
    // With no line number, the field stands alone before the reason.
    EXPECT_EQ(noLine.inField(QStringLiteral("2列目")).message(),
              QStringLiteral("ファイル「t.txt」を読み込めません。\r\n2列目: ファイルがありません。"));
}

TEST(ItemReader, AnEmptyLineBetweenItemsIsAnEmptyItem)
{
    // The settings rewrite writes one item a line and an empty item as an
    // empty line; every later item must stay in its place.
    struct Case { const char* text; std::vector<const char*> items; };
    const Case cases[] = {
        {"1\r\n\r\n3\r\n", {"1", "", "3"}},
        {"\r\n2\r\n", {"", "2"}},
        {"1\n\n\n4\n", {"1", "", "", "4"}},
        {"1\r\n  \r\n3", {"1", "", "3"}},
        {"\"a\"\r\n\r\n\"c\"\r\n\r\n\r\n", {"a", "", "c"}},
        {"1,\r\n\r\n4", {"1", "", "", "4"}},
    };
    for (const Case& c : cases) {
        ItemReader in(QString::fromUtf8(c.text), QStringLiteral("f.txt"));
        std::vector<QString> got;
        while (!in.atEnd())
            got.push_back(in.nextText());
        std::vector<QString> want;
        for (const char* s : c.items)
            want.push_back(QString::fromUtf8(s));
        EXPECT_EQ(got, want) << c.text;
    }

    // Ten items whose last one is empty, written as an empty line at the end.
    ItemReader ten(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n\r\n"), QStringLiteral("f.txt"));
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(ten.next().toDouble(), i);
    // The tenth, empty item is still there to read, and only after it does atEnd hold.
    EXPECT_TRUE(ten.next().isEmpty());
    EXPECT_TRUE(ten.atEnd());
    EXPECT_THROW(ten.next(), DataFileError) << "past the last line there is no item";
}

TEST(Cp932, ControlBytesAreThemselvesAndAFinalEndMarkEndsTheFile)
{
    const QByteArray controls("a\x1A" "b\x1C" "c\x7F", 6);
    const QString decoded = cp932::decode(controls).value();
    // Control bytes, 0x1A among them, decode to the same code points and encode back unchanged.
    EXPECT_EQ(decoded, QString::fromUtf8("a\x1A" "b\x1C" "c\x7F", 6));
    EXPECT_EQ(cp932::encode(decoded).value(), controls);

    struct Case { QByteArray in, out; };
    // beforeEndMark cuts a 0x1A only at the very end, where a line end may follow it; one between
    // items stays.
    const Case cases[] = {
        {QByteArray("1,2\r\n\x1A"), QByteArray("1,2\r\n")},
        {QByteArray("1,2\x1A"), QByteArray("1,2")},
        {QByteArray("1,2\r\n\x1A\r\n"), QByteArray("1,2\r\n")},
        {QByteArray("1,\x1A" "2"), QByteArray("1,\x1A" "2")},
        {QByteArray("1,2"), QByteArray("1,2")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932::beforeEndMark(c.in), c.out) << c.in.toStdString();

    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/z.txt");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file written in CP932 bytes that ends in the end mark, read the way open reads it.
    f.write("1,\"\x90\xe6\x90\xb6\"\r\n3,4\x1A");
    f.close();
    ItemReader in = ItemReader::open(p);
    EXPECT_EQ(in.next().toDouble(), 1);
    EXPECT_EQ(in.nextText(), QStringLiteral("先生"));
    EXPECT_EQ(in.next().toDouble(), 3);
    EXPECT_EQ(in.next().toDouble(), 4) << "the mark is not part of the last item";
    EXPECT_TRUE(in.atEnd());
}

TEST(TextFiles, OpenRefusesWhatIsNotARegularFileWithAJapaneseReason)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + QStringLiteral("/fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.path() + QStringLiteral("/folder.txt");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString locked = dir.path() + QStringLiteral("/locked.txt");
    {
        QFile f(locked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1");
    }
    // Write-only for the owner, so an ordinary account cannot read it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const bool root = ::geteuid() == 0; // root reads whatever the mode says

    struct Case { QString path; QString reason; };
    // Each path exists but is no file to read, each with its own reason.
    std::vector<Case> cases = {
        {fifo, QStringLiteral("普通のファイルではありません")},
        {QStringLiteral("/dev/null"), QStringLiteral("普通のファイルではありません")},
        {folder, QStringLiteral("フォルダです")},
    };
    if (!root)
        cases.push_back({locked, QStringLiteral("アクセスが許可されていません")});
    for (const Case& c : cases) {
        try {
            ItemReader::open(c.path); // a FIFO must not block here
            ADD_FAILURE() << c.path.toStdString();
        } catch (const DataFileError& e) {
            // The message names the path with the platform's native separators.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(c.path))) << e.message().toStdString();
            EXPECT_TRUE(e.reason().contains(c.reason)) << e.reason().toStdString();
        }
    }
}

TEST(SystemReason, CommonReasonsAreJapaneseAndTheRestAsTheSystemSaysThem)
{
    for (int err : {ENOENT, EACCES, EISDIR, ENOSPC, EBUSY, ELOOP, ENAMETOOLONG}) {
        const QString r = systemReason(err);
        EXPECT_FALSE(r.isEmpty());
        // Each of these errors has a text of its own, not the system's wording.
        EXPECT_NE(r, QString::fromLocal8Bit(std::strerror(err))) << err;
    }
    // An error with no text of its own falls back to the system's text.
    EXPECT_EQ(systemReason(EXDEV), QString::fromLocal8Bit(std::strerror(EXDEV)));
}

TEST(TextFiles, ReplaceKeepsTheModeAndUsesATemporaryOfItsOwn)
{
    QTemporaryDir dir;
    const QString p = dir.path() + QStringLiteral("/共通データ.txt");
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0664), 0);
    // What another machine's rewrite, started at the same moment, would
    // have written under a fixed temporary name.
    const QString fixedTemporary = dir.path() + QStringLiteral("/.共通データ.txt.tmp");
    {
        QFile f(fixedTemporary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("other");
    }
    // Under umask 022 a newly made file would get 0644 (0666 with 022 cleared), so reading back
    // 0664 shows the old mode was carried over.
    const mode_t oldMask = ::umask(022);
    replaceFile(p, QByteArray("new"));
    ::umask(oldMask);

    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    QFile other(fixedTemporary);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("other")) << "another writer's temporary is left alone";
}

namespace {
// Runs `work` in a child process under an ordinary account, where the
// files' modes hold (root may write whatever they say), and returns the text
// it gave; nullopt when no ordinary account can be had here.  A child that
// fails otherwise gives a text saying so, which no test expects.
std::optional<QString> asOrdinaryAccount(const std::function<QString()>& work)
{
    // An account that is not root is ordinary already, so the work runs in this process.
    if (::geteuid() != 0)
        return work();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return QStringLiteral("(no child process: %1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (child == 0) {
        // The child ends here whatever happens: an exception let out of it
        // would run the rest of the test program a second time, in the child.
        int code = 4;
        try {
            ::close(pipeFds[0]);
            // Root's supplementary groups go too, or the child could still
            // write through one of them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const QByteArray out = work().toUtf8();
            // A short write gives code 3, so a partial text is never taken for the answer.
            const bool sent = ::write(pipeFds[1], out.constData(), size_t(out.size())) == out.size();
            code = sent ? 0 : 3;
        } catch (...) {
            code = 4;
        }
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    // Reads until end of file, which comes once the child exits, since this process has already
    // closed its own write end; an interrupted read is retried.
    QByteArray got;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got.append(buf, n);
    }
    ::close(pipeFds[0]);
    int status = 0;
    // Waits out interruptions, so status is the child's real exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        return std::nullopt;
    // A signal or any other exit code gives a text that no test expects, so the test fails on it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("(the child process failed: status %1)").arg(status);
    return QString::fromUtf8(got);
}
}

// A save that cannot replace the file names why: a read-only file is no
// temporary file that could not be made; a folder without write access is.
TEST(TextFiles, AFailedReplaceNamesWhatCouldNotBeDone)
{
    QTemporaryDir dir;
    // The ordinary account must be able to enter this folder and make files in it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString readOnlyFile = dir.path() + QStringLiteral("/タイム回数データ.txt");
    const QString closedFolder = dir.path() + QStringLiteral("/閉じた");
    ASSERT_TRUE(QDir().mkdir(closedFolder));
    const QString inClosedFolder = closedFolder + QStringLiteral("/タイム回数データ.txt");
    for (const QString& p : {readOnlyFile, inClosedFolder}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The modes are set only after the old contents are written: a read-only file in a writable
    // folder, and a writable file in a folder that cannot be written.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnlyFile).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(inClosedFolder).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(closedFolder).constData(), 0555), 0);

    struct Case { QString path; QString reason; };
    const Case cases[] = {
        {readOnlyFile, QStringLiteral("ファイルを置き換えられません（アクセスが許可されていません）。")},
        {inClosedFolder, QStringLiteral("一時ファイルを作れません（アクセスが許可されていません）。")},
    };
    for (const Case& c : cases) {
        const auto reason = asOrdinaryAccount([&] {
            try {
                replaceFile(c.path, QByteArray("new"));
                return QStringLiteral("replaced");
            } catch (const DataFileError& e) {
                return e.reason();
            }
        });
        // Without an ordinary account, root would write through the modes and the test would prove
        // nothing.
        if (!reason)
            GTEST_SKIP() << "no ordinary account to run as";
        EXPECT_EQ(*reason, c.reason) << c.path.toStdString();
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Either way the failed replace leaves the old contents.
        EXPECT_EQ(f.readAll(), QByteArray("old"));
    }
}
