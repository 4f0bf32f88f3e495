/*
 * Tests the grade file: the 44-byte little-endian record layout and its field readers, appends,
 * the five-byte CP932 text fields, record access through one shared buffer, failed appends, and
 * deleting or changing a record. GradeFileTest points the program's data folder at a per-test
 * folder that exists but holds no grade file. Each test drives Main1 or the grade-file functions
 * and then checks the file's raw bytes. GradeFileCorrections adds a four-record file and keeps its
 * bytes, so each expected result can be built from the records it started with.
 */
#include "foundation/gradefile.h"
#include "foundation/statistics.h"
#include "support/fakes.h"
#include "platform/dates.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <optional>
#include <QDir>
#include <bit>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file that cannot be opened reads as an empty array, so a missing file and an empty one give
// the same bytes in assertions.
QByteArray fileBytes(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class GradeFileTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        // Writing .keep creates the folder, so the first append can create the grade file instead
        // of failing the way the missing-folder case below does.
        writeBytes(QStringLiteral("data/Talvora/.keep"), QByteArray());
    }
    QString gradePath() const { return path(QStringLiteral("data/Talvora/成績累積データ.dat")); }
};

TEST_F(GradeFileTest, AppendWritesTheRecordByteByByte)
{
    // 18:00 is three quarters of a day, so the time field must hold exactly 0.75.
    setNow(QDateTime(QDate(2026, 12, 12), QTime(18, 0, 0)));
    G.currentLearner = 1234;
    G.currentStep = 7;
    // 0x01020304 was picked so the little-endian order shows as bytes 04 03 02 01 at offset 20.
    G.resultTime = 0x01020304;
    Main1::AppendGradeRecord();

    const QByteArray b = fileBytes(gradePath());
    ASSERT_EQ(b.size(), 44) << "the first append creates the file and writes record 1 at byte 0";
    double date, time;
    std::memcpy(&date, b.constData(), 8);
    std::memcpy(&time, b.constData() + 8, 8);
    EXPECT_EQ(date, toOaDate(QDate(2026, 12, 12)));
    EXPECT_EQ(time, 0.75);
    EXPECT_EQ(b.mid(16, 2), QByteArray::fromHex("d204")) << "learner 1234, little-endian";
    EXPECT_EQ(b.mid(18, 2), QByteArray::fromHex("0700"));
    EXPECT_EQ(b.mid(20, 4), QByteArray::fromHex("04030201"));
    // The three five-byte text fields start at 24, 29 and 34. The points field at 34 holds "0"
    // padded with blanks, and tag4 at 39 stays zero on a first append.
    EXPECT_EQ(b.mid(24, 15), QByteArray("          0    ")) << "no site code: blanks but byte 34 \"0\"";
    EXPECT_EQ(b.mid(39, 5), QByteArray(5, '\0'));
}

TEST_F(GradeFileTest, AppendWritesTheTimeOfDayInWholeSecondsFromOneLookAtTheClock)
{
    // Other machines and the stored files know times of day in whole
    // seconds; the milliseconds are dropped, never rounded into the next
    // second or the next day.  The clock moves on 300 ms at every call, so
    // a date and a time taken from two looks would straddle midnight.
    const QDate day(2026, 12, 12);
    // Worked case: 20:23:54.209 is 73434 whole seconds, so the time field is 73434/86400. At
    // 23:59:59.999 the clock's next look falls at 00:00:00.299 of the next day.
    const struct { QTime at; QTime recorded; } cases[] = {
        {QTime(20, 23, 54, 209), QTime(20, 23, 54)},
        {QTime(20, 23, 54), QTime(20, 23, 54)},
        {QTime(23, 59, 59, 999), QTime(23, 59, 59)},
        {QTime(0, 0, 0, 500), QTime(0, 0, 0)},
    };
    for (const auto& c : cases) {
        QDateTime t(day, c.at);
        // Each call returns the current time and then moves t on 300 ms, so every separate look at
        // the clock sees a later time.
        services().now = [&t] {
            const QDateTime r = t;
            t = t.addMSecs(300);
            return r;
        };
        // Removing the file makes each case write record 1 at byte 0, so the decoded record is
        // always the one just appended.
        QFile::remove(gradePath());
        Main1::AppendGradeRecord();
        const QByteArray b = fileBytes(gradePath());
        ASSERT_EQ(b.size(), 44);
        const GradeRecord r = decodeGradeRecord(b.constData());
        EXPECT_EQ(r.date, toOaDate(day)) << c.at.toString(Qt::ISODateWithMs).toStdString();
        // The expected value drops the milliseconds by integer division before dividing by 86400.
        // The compare is exact, so the stored double must equal that quotient.
        EXPECT_EQ(r.time, c.recorded.msecsSinceStartOfDay() / 1000 / 86400.0)
            << c.at.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST_F(GradeFileTest, AppendGoesAfterTheLastWholeRecord)
{
    // Two records and 12 stray bytes: the new record is record 3 at byte 88.
    QByteArray old(100, 'x');
    writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), old);
    G.currentLearner = 5;
    G.currentStep = 2;
    G.resultTime = 61;
    Main1::AppendGradeRecord();
    const QByteArray b = fileBytes(gradePath());
    // 132 is three whole records, so the 12 stray bytes after byte 88 are overwritten by record 3
    // and not kept.
    ASSERT_EQ(b.size(), 132);
    EXPECT_EQ(b.left(88), old.left(88));
    const GradeRecord r = decodeGradeRecord(b.constData() + 88);
    EXPECT_EQ(r.learner, 5);
    EXPECT_EQ(r.step, 2);
    EXPECT_EQ(r.result, 61);
}

TEST_F(GradeFileTest, CountPlaysOfAnEmptyOrMissingFile)
{
    // The folder has no grade file here, so this reads a file that is missing and, once created,
    // empty.
    Main1::CountPlays();
    EXPECT_TRUE(QFileInfo::exists(gradePath())) << "the reader creates the missing file";
    EXPECT_EQ(G.recordCount, 0);
    // With no records, a learner's best time and a step's best time both hold kNoRecord, and the
    // play count is zero. (3, 17) is one sample index.
    EXPECT_EQ(G.learnerBestTimes[stepLearnerIndex(3, 17)].toDouble(), kNoRecord);
    EXPECT_EQ(G.stepBestTimes[3].toDouble(), kNoRecord);
    EXPECT_EQ(G.totalPlays[stepLearnerIndex(3, 17)], 0);
}

TEST(GradeRecordCoding, RoundTripsEveryFieldLittleEndian)
{
    GradeRecord r;
    r.date = 46368;
    r.time = 0.5;
    // -2 as a 16-bit value is 0xfffe, stored as fe ff.
    r.learner = -2;
    r.step = 35;
    // 99998 is 0x0001869e, stored as 9e 86 01 00.
    r.result = 99998;
    r.siteTag = gradeTextField(QStringLiteral("12345"));
    r.tag2 = gradeTextField(QString());
    r.pointsText = gradeTextField(QStringLiteral("0"));
    r.tag4 = {'\x01', '\x02', '\x03', '\x04', '\x05'};
    const QByteArray b = encodeGradeRecord(r);
    ASSERT_EQ(b.size(), kGradeRecordSize);
    EXPECT_EQ(b.mid(16, 2), QByteArray::fromHex("feff"));
    EXPECT_EQ(b.mid(20, 4), QByteArray::fromHex("9e860100"));
    const GradeRecord back = decodeGradeRecord(b.constData());
    EXPECT_EQ(back.date, r.date);
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.learner, r.learner);
    EXPECT_EQ(back.step, r.step);
    EXPECT_EQ(back.result, r.result);
    EXPECT_EQ(back.siteTag, r.siteTag);
    EXPECT_EQ(back.tag4, r.tag4);
    // A text field shorter than five bytes is padded with blanks, so "0" comes back as "0" and
    // four spaces.
    EXPECT_EQ(gradeTextFieldText(back.pointsText), QStringLiteral("0    "));
}

TEST(GradeRecordCoding, FieldsAreReadInPlaceAtAnyAlignmentAndMatchTheDecodedRecord)
{
    // The fast readers take single fields from records packed 44 bytes
    // apart in a buffer, so most records stand at no aligned address.  Each
    // case stands at every offset 0..7, between two neighbours whose bytes
    // are all ones, so a field read from the wrong place or too wide shows.
    struct Case {
        double date, time;
        qint16 learner, step;
        qint32 result;
    };
    // The values reach the ends of each type, and include infinity, a NaN and 256. 256 is 0x0100,
    // so a learner or step read with its bytes swapped would come back as 1.
    const Case cases[] = {
        {46368, 0.75, 1234, 7, 61},
        {0, 0, 1, 1, 0},
        {-1, 0.99998842592592, -1, -1, -1},
        {-0.5, 1e-300, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(),
         std::numeric_limits<qint32>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 5000, 0,
         std::numeric_limits<qint32>::max()},
        {2958465, 0.5, 256, 256, 99998},
    };
    // Doubles are compared by their bits so that the NaN case can match itself and the decoded
    // value must be exactly the one written.
    auto bitsOf = [](double d) { return std::bit_cast<quint64>(d); };
    for (const Case& c : cases) {
        GradeRecord r;
        r.date = c.date;
        r.time = c.time;
        r.learner = c.learner;
        r.step = c.step;
        r.result = c.result;
        r.siteTag = gradeTextField(QStringLiteral("12345"));
        for (int offset = 0; offset < 8; ++offset) {
            // The record goes at offset + 44, with a full record of 0xff bytes on each side, and
            // offsets 0 to 7 cover every alignment modulo 8.
            QByteArray buf(offset + 3 * kGradeRecordSize, '\xff');
            encodeGradeRecord(r, buf.data() + offset + kGradeRecordSize);
            const char* p = buf.constData() + offset + kGradeRecordSize;
            SCOPED_TRACE(testing::Message() << "learner " << c.learner << " step " << c.step << " at offset " << offset);
            EXPECT_EQ(bitsOf(gradeRecordDate(p)), bitsOf(c.date));
            EXPECT_EQ(bitsOf(gradeRecordTime(p)), bitsOf(c.time));
            EXPECT_EQ(gradeRecordLearner(p), c.learner);
            EXPECT_EQ(gradeRecordStep(p), c.step);
            EXPECT_EQ(gradeRecordResult(p), c.result);
            const GradeRecord back = decodeGradeRecord(p);
            EXPECT_EQ(bitsOf(back.date), bitsOf(c.date));
            EXPECT_EQ(bitsOf(back.time), bitsOf(c.time));
            EXPECT_EQ(back.learner, c.learner);
            EXPECT_EQ(back.step, c.step);
            EXPECT_EQ(back.result, c.result);
            EXPECT_EQ(back.siteTag, r.siteTag);
        }
    }
}

TEST(GradeRecordCoding, TextFieldsAreFiveCp932BytesCutAtWholeCharacters)
{
    struct Case { QString text; QByteArray bytes; };
    const Case cases[] = {
        {QString(), "     "},
        {QStringLiteral("12345"), "12345"},
        {QStringLiteral("123456"), "12345"},
        // Full-width characters take two bytes: "1２３" fills five bytes.
        {QStringLiteral("1２３４５"), QByteArray("1\x82\x51\x82\x52", 5)},
        // A character that would be split becomes a blank.
        {QStringLiteral("12３４５"), QByteArray("12\x82\x52 ", 5)},
        {QStringLiteral("ｱｲｳｴｵｶ"), QByteArray("\xb1\xb2\xb3\xb4\xb5", 5)},
    };
    for (const Case& c : cases) {
        const auto f = gradeTextField(c.text);
        EXPECT_EQ(QByteArray(f.data(), 5), c.bytes) << c.text.toStdString();
    }
}

TEST_F(GradeFileTest, AppendWritesTheSiteCodeAndKeepsTag4OfTheLastRecordRead)
{
    // The site code goes into the first text field at byte 24.
    G.siteCode = Var(QStringLiteral("98765"));
    G.gradeRecordBuffer.tag4 = {'a', 'b', 'c', 'd', 'e'};
    Main1::AppendGradeRecord();
    const QByteArray b = fileBytes(gradePath());
    ASSERT_EQ(b.size(), 44);
    EXPECT_EQ(b.mid(24, 5), QByteArray("98765"));
    EXPECT_EQ(b.mid(39, 5), QByteArray("abcde")) << "the one buffer serves every read and write";
}

TEST_F(GradeFileTest, ReadAndWriteThroughTheSharedBuffer)
{
    G.currentLearner = 3;
    G.currentStep = 4;
    // Three appends for the same learner and step give records 1 to 3 with results 30, 40 and 50.
    for (int t : {30, 40, 50}) {
        G.resultTime = t;
        Main1::AppendGradeRecord();
    }
    GradeFile f = OpenGradeFile();
    EXPECT_EQ(f.recordCount(), 3);
    // Record numbers start at 1, and get without a record fills G.gradeRecordBuffer, so record 2
    // puts result 40 there.
    ASSERT_TRUE(f.get(2));
    EXPECT_EQ(G.gradeRecordBuffer.result, 40);
    EXPECT_FALSE(f.get(4)) << "no record 4";
    EXPECT_EQ(G.gradeRecordBuffer.result, 40) << "a failed read leaves the buffer";
    G.gradeRecordBuffer.result = 41;
    // put(2) writes the shared buffer back over record 2. The read that follows goes into r, not
    // the buffer, so it checks the file itself.
    f.put(2);
    GradeRecord r;
    ASSERT_TRUE(f.get(2, r));
    EXPECT_EQ(r.result, 41);
    // Asking for records from 2 on, beyond the end, gives only records 2 and 3, which is 88 bytes.
    EXPECT_EQ(f.readRecords(2, 5).size(), 2 * 44) << "only the whole records that are there";

    // A trailing part of a record is no record, and there is no record 0.
    QFile tail(gradePath());
    ASSERT_TRUE(tail.open(QIODevice::Append));
    // The file is now 3*44+12 = 144 bytes. A record 4 would need bytes 132 to 175, so it is still
    // absent.
    ASSERT_EQ(tail.write(QByteArray(12, 'x')), 12);
    tail.close();
    for (qint64 none : {4, 0, -1}) {
        EXPECT_FALSE(f.get(none)) << none;
        EXPECT_FALSE(f.get(none, r)) << none;
    }
    // None of the failed reads touched either target, so both still hold the 41 written by put.
    EXPECT_EQ(G.gradeRecordBuffer.result, 41);
    EXPECT_EQ(r.result, 41);
}

TEST_F(GradeFileTest, AnAppendThatCannotWriteShowsTheMessageAndEnds)
{
    enum Cause { MissingFolder, NoPermission, LinkLoop };
    struct Case {
        Cause cause;
        QString reason;
    };
    for (const Case& c : {Case{MissingFolder, QStringLiteral("ファイルまたはフォルダがありません")},
                          Case{NoPermission, QStringLiteral("アクセスが許可されていません")},
                          Case{LinkLoop, QStringLiteral("シンボリックリンクが循環している")}}) {
        SCOPED_TRACE(int(c.cause));
        // The message list and end count are cleared for each case, so each case must give exactly
        // one message and one end.
        messages.clear();
        programEnds = 0;
        // The folder is reset because the MissingFolder case points it at a folder that does not
        // exist.
        G.progDataFolder = path(QStringLiteral("data/Talvora/"));
        const QByteArray folder = QFile::encodeName(G.progDataFolder);
        std::optional<AsUnprivilegedAccount> unprivileged;
        switch (c.cause) {
        case MissingFolder:   // the file cannot even be created
            G.progDataFolder = path(QStringLiteral("no such folder/"));
            break;
        case NoPermission:    // a folder of another account
            // The folder is made read-only and the test switches to an unprivileged account,
            // because a privileged account ignores mode bits.
            ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
            unprivileged.emplace();
            break;
        case LinkLoop:        // the grade file is a link to itself
            // The link's target is the grade file's own name, so opening the path resolves back to
            // the link again and fails as a loop.
            ASSERT_EQ(::symlink(QFile::encodeName(gradeFileName()).constData(),
                                QFile::encodeName(gradePath()).constData()), 0);
            break;
        }
        // A failed append does not return; it ends the program by throwing ProgramEnded.
        EXPECT_THROW(Main1::AppendGradeRecord(), ProgramEnded);
        // The account is switched back first, so the chmod that follows can give write access back
        // to later cases and cleanup.
        unprivileged.reset();
        ::chmod(folder.constData(), 0755);
        ASSERT_EQ(messages.size(), 1u);
        // The message must name the random-file write, the grade file's path and the system's
        // reason for this cause.
        expectFileFailureMessage(messages[0].text, QStringLiteral("成績ランダムファイル記録"), gradeFilePath(), c.reason);
        EXPECT_EQ(programEnds, 1);
    }
}

class GradeFileCorrections : public GradeFileTest {
protected:
    void SetUp() override
    {
        GradeFileTest::SetUp();
        // Record 2 has step 0: never listed, but kept by a deletion.
        for (int k = 1; k <= 4; ++k)
            bytes += encodeGradeRecord(playRecord(QDate(2026, 12, 1), QTime(9, 0), 10 + k, k == 2 ? 0 : k, 40 + k));
        writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), bytes);
    }
    // Record numbers start at 1, so record r is the 44 bytes at (r-1)*44 of the original file.
    QByteArray record(int r) const { return bytes.mid((r - 1) * kGradeRecordSize, kGradeRecordSize); }
    QByteArray bytes;
};

TEST_F(GradeFileCorrections, DeleteRewritesWithoutTheRecordAndKeepsTheRest)
{
    // A deletion gets the record number and the bytes the caller last saw there. It succeeds only
    // while they still match, as the change test below shows.
    ASSERT_TRUE(deleteGradeRecord(3, record(3)));
    EXPECT_EQ(fileBytes(gradePath()), record(1) + record(2) + record(4));
    EXPECT_EQ(QDir(G.progDataFolder).entryList(QDir::Files), QStringList{gradeFileName()}) << "no temporary file left";
}

// The deletion writes the new grade file to a file of its own, made afresh
// beside the grade file: whatever already stands in the folder, even under
// the name an older deletion used, is neither written through nor in the
// way, and the grade file keeps its mode whatever the umask.
TEST_F(GradeFileCorrections, TheDeletionWritesAFileOfItsOwnWhateverStandsInTheFolder)
{
    const QString oldTempName = QStringLiteral("成績累積データtemp.dat");
    const QByteArray planted = QFile::encodeName(G.progDataFolder + oldTempName);
    const QByteArray victim = QFile::encodeName(path(QStringLiteral("victim.txt")));
    const bool root = ::geteuid() == 0;
    enum What { Nothing, LinkToAFile, DanglingLink, StrangersFile, Folder };
    struct Case {
        What what;
        mode_t mode;   // of the grade file
    };
    // With umask 077 a newly made file would get mode 0600, so the 0664, 0644 and 0640 cases show
    // that the grade file's own mode is carried over.
    const mode_t oldMask = ::umask(077);
    for (const Case& c : {Case{Nothing, 0664}, Case{Nothing, 0600}, Case{LinkToAFile, 0664}, Case{DanglingLink, 0644},
                          Case{StrangersFile, 0664}, Case{Folder, 0640}}) {
        SCOPED_TRACE(int(c.what));
        // Each case starts from a fresh folder, since the case before it left its own entry under
        // the old temporary name.
        QDir(G.progDataFolder).removeRecursively();
        writeBytes(QStringLiteral("data/Talvora/成績累積データ.dat"), bytes);
        ASSERT_EQ(::chmod(QFile::encodeName(gradePath()).constData(), c.mode), 0);
        writeBytes(QStringLiteral("victim.txt"), "victim");
        switch (c.what) {
        case Nothing:
            break;
        case LinkToAFile:
            ASSERT_EQ(::symlink(victim.constData(), planted.constData()), 0);
            break;
        case DanglingLink:
            ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("nowhere"))).constData(), planted.constData()), 0);
            break;
        case StrangersFile:
            // Left by a deletion of another account: not this account's to
            // write or remove.
            writeBytes(QStringLiteral("data/Talvora/") + oldTempName, "stranger");
            if (root) {
                // As root the planted file is given to another owner; without root it is made
                // read-only below. Either way this account must not write it.
                ASSERT_EQ(::chown(planted.constData(), 65534, 65534), 0);
            }
            ASSERT_EQ(::chmod(planted.constData(), root ? 0600 : 0400), 0);
            break;
        case Folder:
            ASSERT_EQ(::mkdir(planted.constData(), 0755), 0);
            break;
        }
        // The listing is taken after the planted entry exists, so the compare after the deletion
        // shows the entry survived and no new file was left.
        QStringList before = QDir(G.progDataFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        ASSERT_TRUE(deleteGradeRecord(3, record(3)));
        EXPECT_EQ(fileBytes(gradePath()), record(1) + record(2) + record(4));
        struct stat st;
        // lstat looks at the path itself, so a link left at the grade path would show as a link
        // and not as its target.
        ASSERT_EQ(::lstat(QFile::encodeName(gradePath()).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the grade file is a file, not a link";
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        // The rewritten grade file must belong to the running account.
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(fileBytes(path(QStringLiteral("victim.txt"))), QByteArray("victim"));
        if (c.what == StrangersFile) {
            EXPECT_EQ(fileBytes(QString::fromUtf8(planted)), QByteArray("stranger"));
        }
        EXPECT_EQ(QDir(G.progDataFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before)
            << "nothing left behind, nothing taken away";
    }
    ::umask(oldMask);
}

TEST_F(GradeFileCorrections, ACorrectionOfARecordThatChangedSinceItWasOpenedIsRefused)
{
    // changed is the teacher's edit of record 3 as it was first read: the same record with result
    // 99.
    GradeRecord changed = decodeGradeRecord(record(3).constData());
    changed.result = 99;
    // The teacher opened record 3; another machine has deleted record 1
    // since, so record 3 now holds what was record 4.
    ASSERT_TRUE(deleteGradeRecord(1, record(1)));
    const QByteArray after = fileBytes(gradePath());
    EXPECT_FALSE(changeGradeRecord(3, record(3), changed));
    EXPECT_FALSE(deleteGradeRecord(3, record(3)));
    // Only three records remain, so a change at position 9 has nothing to compare against and is
    // refused.
    EXPECT_FALSE(changeGradeRecord(9, record(3), changed)) << "no record 9";
    EXPECT_EQ(fileBytes(gradePath()), after) << "nothing written";
    // Where the opened record now stands, the change is made in place.
    ASSERT_TRUE(changeGradeRecord(2, record(3), changed));
    EXPECT_EQ(fileBytes(gradePath()), record(2) + encodeGradeRecord(changed) + record(4));
}

// A machine that opened the grade file before a deletion replaced it must
// lock, and then write to, the new file at the path.
TEST_F(GradeFileCorrections, AnOpenerOfTheReplacedFileLocksTheNewOne)
{
    GradeFile early = OpenGradeFile();
    ASSERT_TRUE(deleteGradeRecord(1, record(1)));
    // The deletion put a new file at the path, so the handle opened earlier refers to the replaced
    // file.
    EXPECT_FALSE(early.isFileAtPath());
    // Taking the lock moves the handle onto the file now at the path, which has three records,
    // before any write.
    ASSERT_EQ(early.tryLock(LockKind::Exclusive), LockResult::Locked);
    EXPECT_TRUE(early.isFileAtPath());
    EXPECT_EQ(early.recordCount(), 3);
    // Record 4 is one past the end of the new file, so the old record 1 is appended after the old
    // records 2, 3 and 4.
    early.put(4, decodeGradeRecord(record(1).constData()));
    early.unlock();
    early.close();
    EXPECT_EQ(fileBytes(gradePath()), record(2) + record(3) + record(4) + record(1));
}
