/*
 * Tests the start-up load of the settings files into the shared state G: the path file in the
 * program folder, the common settings, the edition's standards table and the sound list.
 * Main1::LoadSettings loads them directly, while ContinueStartUp runs the load as the start-up
 * does and ends the program with ProgramEnded after showing a message. The fixture writes a valid
 * set of all four files. Most tests then damage one file and check that the message names its
 * file, line, column and reason, and that the sign-in form never appears. The site-code split,
 * season colour, development-folder rule, splash form and step catalogue are covered too.
 */
#include "foundation/firstfrm.h"
#include "foundation/formnames.h"
#include "foundation/progselbas.h"
#include "foundation/settings.h"
#include "support/fakes.h"
#include "editions/editions.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "foundation/sounds.h"

#include <QFile>

#include <QLabel>

namespace {
// Builds a caption line and then stepLines step lines of twelve items each; line r holds pass time
// 60+r and minimum time 30+r, so step 9 reads 69 and 39.
QString standardsTable(int stepLines)
{
    QString t = QStringLiteral("\"合格タイム\",\"最低タイム\",\"目標ポイント\",\"目標回数\",\"倍率\",\"回数制限\",\"ポイント制限\",\"判定日数\",\"制限日数\",,,\r\n");
    for (int r = 1; r <= stepLines; ++r)
        t += QStringLiteral("%1,%2,50,3,1.5,10,,7,1,,,\r\n").arg(60 + r).arg(30 + r);
    return t;
}
}

class SettingsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The sign-in form the start-up goes on to, as a bare form: these
        // tests see that it is shown (or, after a bad settings file, not).
        Forms::registerForm(FormName::namesel, [] { return new Form(FormName::namesel); });
        // The first item is the data root, quoted; the other nine items only fill the line.
        writeFile(QStringLiteral("prog/パスデータ.txt"),
                  QStringLiteral("\"%1\",2,3,4,5,6,7,8,9,10\r\n").arg(path(QStringLiteral("data/"))));
        // Splits into the site code 12345 and the site text, as
        // LoadsFoldersCommonSettingsAndStandards checks.
        writeCommon(QStringLiteral("12345東町教室"));
        writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), standardsTable(9));
        writeFile(QStringLiteral("data/音フォルダ/新音ファイル.txt"), QStringLiteral("正解音2\r\nピンポン\r\n*\r\n"));
    }
    void writeCommon(const QString& item2)
    {
        // Ten lines; item 6 is the teacher password, and the item passed in is the second line.
        writeFile(QStringLiteral("data/共通データ.txt"),
                  QStringLiteral("4\r\n\"%1\"\r\n1\r\n0\r\n\"\"\r\n\"himitsu\"\r\n0\r\n0\r\n0\r\n0\r\n").arg(item2));
    }
    // Runs the loader as the start-up does and returns the message shown, if any.
    QString loadExpectingFailure()
    {
        // The load must end the program exactly once, so callers that loop reset messages and
        // programEnds before each call.
        EXPECT_THROW(ContinueStartUp(), ProgramEnded);
        EXPECT_EQ(programEnds, 1);
        // The last message is taken, since the one that ends the program is shown last.
        return messages.empty() ? QString() : messages.back().text;
    }
};

TEST_F(SettingsTest, LoadsFoldersCommonSettingsAndStandards)
{
    Main1::LoadSettings();
    EXPECT_EQ(G.appPathSlash, path(QStringLiteral("prog/Talvora/")));
    EXPECT_EQ(G.dataRoot, path(QStringLiteral("data/")));
    EXPECT_EQ(G.progDataFolder, path(QStringLiteral("data/Talvora/")));
    EXPECT_EQ(G.soundFolder, path(QStringLiteral("data/音フォルダ/")));
    EXPECT_EQ(services().printFolder, path(QStringLiteral("data/印刷/"))) << "print jobs without a printer go here";
    EXPECT_EQ(G.schoolYearStartMonth.toDouble(), 4);
    EXPECT_EQ(G.siteCode.toText(), QStringLiteral("12345"));
    EXPECT_EQ(G.siteText, QStringLiteral("東町教室"));
    EXPECT_EQ(G.showFlag2Learners.toDouble(), 1);
    EXPECT_EQ(G.teacherPassword.toText(), QStringLiteral("himitsu"));
    EXPECT_EQ(G.regionTitle, QStringLiteral("Talvora"));
    EXPECT_EQ(G.allStepsOpen.toDouble(), 1);
    EXPECT_EQ(G.printEnabled.toDouble(), 0);
    // 61 is 60+1 from standardsTable, and 39 below is 30+9.
    EXPECT_EQ(G.standards.passTimeA[1], 61);
    EXPECT_EQ(G.standards.passTimeB[9], 39);
    EXPECT_FLOAT_EQ(G.standards.pointRate[3], 1.5f);
    EXPECT_TRUE(G.standards.overdoPointLimit[2].isEmpty());
    EXPECT_EQ(G.standards.overdoPlayLimit[2].toDouble(), 10);
    EXPECT_EQ(G.standards.passTimeA[0], 0) << "the caption line lands at index 0";
    EXPECT_EQ(G.soundTable[2][1], QStringLiteral("ピンポン")) << "the sound list is read last";
}

TEST_F(SettingsTest, TextItemsWrittenWithoutQuotesKeepTheirCharacters)
{
    // An old editor's files: no quotes, an empty line for an empty item and
    // a DOS end-of-file mark at the end of each file.
    writeBytes(QStringLiteral("prog/パスデータ.txt"),
               cp932::encode(path(QStringLiteral("data/")) + QStringLiteral("\r\n2\r\n\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n\x1A")).value());
    writeBytes(QStringLiteral("data/共通データ.txt"),
               QByteArray("4\r\n00012\r\n1\r\n\r\n\r\n0123\r\n0\r\n0\r\n0\r\n0\r\n\x1A"));
    writeBytes(QStringLiteral("data/音フォルダ/新音ファイル.txt"),
               cp932::encode(QStringLiteral("正解音2\r\n001\r\n*\r\n\x1A")).value());
    QString table = standardsTable(9);
    writeBytes(QStringLiteral("data/Talvora/タイム回数データ.txt"), cp932::encode(table + QChar(0x1A)).value());
    Main1::LoadSettings();
    EXPECT_EQ(G.siteCode.toText(), QStringLiteral("00012")) << "the site code keeps its zeros";
    // All five characters of 00012 go to the code, so no site text is left.
    EXPECT_EQ(G.siteText, QString());
    EXPECT_EQ(G.showFlag2Learners.toDouble(), 1);
    // An unquoted 0123 is the number 123: the password typed is "123" (a
    // "0" typed on the step menu leaves for the sign-in form).
    EXPECT_EQ(G.teacherPassword, Var(123)) << "the empty lines are items 4 and 5";
    EXPECT_EQ(G.soundTable[2][1], QStringLiteral("001"));
    EXPECT_EQ(G.soundTable[2][kSoundCountColumn], QStringLiteral("1"));
    EXPECT_EQ(G.standards.passTimeB[9], 39) << "the mark ends the standards table";
}

TEST_F(SettingsTest, OlderRevisionKeepsNoPassword)
{
    // Dravik has three steps, so its table below holds three step lines, and its data folder
    // follows the edition's name.
    useEdition(QStringLiteral("Dravik"));
    services().programFolder = path(QStringLiteral("prog/Dravik"));
    writeFile(QStringLiteral("data/Dravik/タイム回数データ.txt"), standardsTable(3));
    Main1::LoadSettings();
    EXPECT_TRUE(G.teacherPassword.isEmpty());
    EXPECT_EQ(G.progDataFolder, path(QStringLiteral("data/Dravik/")));
}

TEST(SiteCode, SplitsFiveLeadingCharactersThatBeginWithANonZeroNumber)
{
    struct Case { const char* item; const char* code; const char* text; };
    const Case cases[] = {
        {"12345東町教室", "12345", "東町教室"},
        {"東町教室", "", "東町教室"},
        {"00000東町教室", "", "00000東町教室"},
        {"123", "123", ""},
        {"12345", "12345", ""},
        {"12ab3名", "12ab3", "名"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QString code, text;
        // The cases show the split: five leading characters become the code when they begin with a
        // number other than zero. So 00012 and 12ab3 are codes, while 00000 and text with no
        // digits stay whole as site text.
        splitSiteCode(QString::fromUtf8(c.item), code, text);
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.item;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.item;
    }
}

TEST(SeasonColour, FollowsTheMonthAcrossTheTurnOfTheYear)
{
    // 31 December and 1 March share a colour, while January and February share another, so the
    // colour changes with the month rather than with the calendar year.
    EXPECT_EQ(seasonColourFor(QDate(2026, 12, 31)), 0x00C0FFC0u);
    EXPECT_EQ(seasonColourFor(QDate(2027, 1, 1)), 0x000080FFu);
    EXPECT_EQ(seasonColourFor(QDate(2027, 2, 28)), 0x000080FFu);
    EXPECT_EQ(seasonColourFor(QDate(2027, 3, 1)), 0x00C0FFC0u);
    EXPECT_EQ(seasonColourFor(QDate(2027, 7, 1)), 0x00C0C000u);
    EXPECT_EQ(seasonColourFor(QDate(2027, 11, 30)), 0x000040C0u);
}

TEST(DevFolder, NeedsTheMarkerAndNotTheProductLine)
{
    EXPECT_TRUE(isDevFolder(QStringLiteral("/home/x/開発作業/Talvora")));
    EXPECT_FALSE(isDevFolder(QStringLiteral("/home/x/Veltaro/開発作業/Talvora")));
    EXPECT_TRUE(isDevFolder(QStringLiteral("/home/x/VELTARO/開発作業/Talvora"))) << "the product test is case-sensitive";
    EXPECT_FALSE(isDevFolder(QStringLiteral("/school/Talvora")));
    // The data root sits under the drive's root, which is why the development-folder test below
    // cannot write its files there.
    EXPECT_EQ(devDataRoot(QStringLiteral("/home/x/開発作業/Talvora")), QStringLiteral("/開発作業/データ/"));
}

TEST_F(SettingsTest, DevelopmentFolderKeepsItsDataBesideTheProgram)
{
    G.devFolderMode = 1;
    // The data root moves below the drive's root, which a test cannot write,
    // so only the folder rule is checked here: the common settings are then
    // looked for there and reported missing.
    const QString msg = loadExpectingFailure();
    EXPECT_TRUE(msg.contains(QStringLiteral("/開発作業/データ/共通データ.txt"))) << msg.toStdString();
}

TEST_F(SettingsTest, AStandardsTableOf36LinesLoadsAndOf37IsRefused)
{
    // 35 step lines plus the caption make 36 lines, which load; passTimeA[35] is 60+35 = 95 and
    // passTimeB[35] is 30+35 = 65.
    writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), standardsTable(35));
    Main1::LoadSettings();
    EXPECT_EQ(G.standards.passTimeA[35], 95);
    EXPECT_EQ(G.standards.passTimeB[35], 65);

    writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), standardsTable(36));
    const QString msg = loadExpectingFailure();
    EXPECT_TRUE(msg.contains(QStringLiteral("タイム回数データ.txt"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("37行目"))) << msg.toStdString();
}

TEST_F(SettingsTest, AbsurdStandardsAreRefusedWithTheirLine)
{
    // Step 2's line (the file's third) holds one value no arithmetic of the
    // program can take.
    struct Case { const char* line; const char* why; };
    const Case cases[] = {
        {"62,2147483647,50,3,1.5,10,,7,1,,,", "最低タイム"},   // five times it is the time limit
        {"62,-429496730,50,3,1.5,10,,7,1,,,", "最低タイム"},
        {"62,32,50,3,1e39,10,,7,1,,,", "大きすぎます"},        // beyond a single
        {"62,32,50,3,1.5,10,,1e300,1,,,", "日数"},
        {"62,32,50,3,1.5,10,,7,-1e300,,,", "日数"},
    };
    for (const Case& c : cases) {
        QStringList lines = standardsTable(9).split(QStringLiteral("\r\n"));
        // Index 2 is the file's third line, which holds step 2.
        lines[2] = QString::fromUtf8(c.line);
        writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), lines.join(QStringLiteral("\r\n")));
        messages.clear();
        programEnds = 0;
        const QString msg = loadExpectingFailure();
        EXPECT_EQ(messages.empty() ? QString() : messages.back().title, QStringLiteral("設定ファイルの誤り"));
        EXPECT_TRUE(msg.contains(QStringLiteral("タイム回数データ.txt"))) << c.line << ": " << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("3行目"))) << c.line << ": " << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.why))) << c.line << ": " << msg.toStdString();
    }
    // The largest values the program can still take load.
    QStringList lines = standardsTable(9).split(QStringLiteral("\r\n"));
    // 429496729 is the largest minimum time accepted: five times it is 2147483645, still within a
    // 32-bit int, while 429496730 would give 2147483650. 3e38 fits a single-precision float and
    // 1e39 does not.
    lines[2] = QStringLiteral("62,429496729,50,3,3e38,10,,1000000,1000000,,,");
    writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), lines.join(QStringLiteral("\r\n")));
    Main1::LoadSettings();
    EXPECT_EQ(G.standards.passTimeB[2], 429496729);
}

TEST_F(SettingsTest, BadSettingsFilesAreNamedInAMessageAndEndTheProgram)
{
    struct Case { const char* file; QByteArray bytes; const char* expect; };
    const Case cases[] = {
        {"prog/パスデータ.txt", QByteArray(), "パスデータ.txt"},
        {"data/共通データ.txt", QByteArray("4\r\n\"x\"\r\n1\r\n"), "項目が足りません"},
        {"data/Talvora/タイム回数データ.txt", QByteArray("1,2,3\r\n"), "項目が足りません"},
        {"data/共通データ.txt", QByteArray("4\r\n\"\x81\x20\"\r\n"), "Shift_JIS"},
        {"data/音フォルダ/新音ファイル.txt", QByteArray(), "新音ファイル.txt"},
        {"data/音フォルダ/新音ファイル.txt", QByteArray("\x90\xb3\x89\xf0\x89\xb9\x32\r\nA\r\n"), "新音ファイル.txt"},
    };
    for (const auto& c : cases) {
        // Rewrites all the valid files, because the previous case left one of them damaged or
        // removed.
        SetUp();
        if (c.bytes.isEmpty())
            QFile::remove(path(QString::fromUtf8(c.file)));
        else
            writeBytes(QString::fromUtf8(c.file), c.bytes);
        messages.clear();
        programEnds = 0;
        const QString msg = loadExpectingFailure();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.expect))) << c.file << ": " << msg.toStdString();
        // A failed load never reaches the sign-in form.
        EXPECT_FALSE(Forms::isLoaded(FormName::namesel));
    }
}

TEST_F(SettingsTest, StartUpShowsTheEraDateAndSeasonColourThenLoads)
{
    // 2026 is year 8 of the Reiwa era, which began in 2019, and 12 December 2026 falls on a
    // Saturday.
    setNow(QDateTime(QDate(2026, 12, 12), QTime(9, 30)));
    Firstfrm* f = Forms::load<Firstfrm>();
    EXPECT_EQ(f->Label5->text(), QStringLiteral("令和8年 12月 12日（土）"));
    EXPECT_EQ(G.seasonColour.toDouble(), double(0x00C0FFC0));
    EXPECT_EQ(G.devFolderMode, 0);
    EXPECT_TRUE(f->Timer1.isActive());
    EXPECT_EQ(f->Timer1.interval(), 100);
    // Calls the timer handler directly rather than waiting the 100 ms. The handler stops the
    // timer, loads the settings, shows the sign-in form and unloads the splash.
    f->Timer1_Timer();
    EXPECT_FALSE(f->Timer1.isActive());
    EXPECT_EQ(G.standards.passTimeA[1], 61);
    EXPECT_TRUE(messages.empty());
    // The settings loaded, the sign-in form takes over from the splash.
    EXPECT_EQ(Forms::active(), Forms::find(FormName::namesel));
    EXPECT_FALSE(Forms::isLoaded(QStringLiteral("Firstfrm")));
}

TEST(StepCatalogue, EditionsSetTheirStepsAndTheQualifyingStep)
{
    struct Case { const char* edition; int steps; const char* step2; };
    const Case cases[] = {{"Talvora", 9, "地域１－１"}, {"Sembrin", 9, "地域１－１"},
                          {"Quellan", 9, "地域１－１"}, {"Dravik", 3, "レベル１"}};
    for (const auto& c : cases) {
        // Resets the shared state so that nothing from the previous edition carries over.
        G = SharedState();
        setEdition(*findEdition(QString::fromUtf8(c.edition)));
        progselbas::SetStepCatalogue();
        EXPECT_EQ(G.stepCount, c.steps);
        // In every edition the qualifying step equals the last of its own steps.
        EXPECT_EQ(G.qualifyingStep.toDouble(), c.steps);
        EXPECT_EQ(G.stepNames[2], QString::fromUtf8(c.step2));
        EXPECT_EQ(G.stepNames[11], QStringLiteral("レベル４－1"));
        for (int s = 1; s <= 24; ++s)
            EXPECT_EQ(G.stepEnabled[s], 1);
        // Steps 1 to 24 are enabled whatever the edition's step count; step 25 is disabled and has
        // no name.
        EXPECT_EQ(G.stepEnabled[25], 0);
        EXPECT_TRUE(G.stepNames[25].isEmpty());
    }
}

TEST_F(SettingsTest, ADamagedPathFileIsNamedWithWhatIsWrongInIt)
{
    const QString root = path(QStringLiteral("data/"));
    // Encodes in code page 932 and unwraps the optional, so the test would stop if a path could
    // not be encoded.
    auto sjis = [](const QString& s) { return cp932::encode(s).value(); };
    // The nine items that follow the first one.
    const QByteArray rest("\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n");
    struct Case { QByteArray firstItem; QByteArray after; const char* why; };
    const Case cases[] = {
        // A file overwritten by zeros, with or without the rest after them.
        {QByteArray(40, '\0'), QByteArray(), "制御文字"},
        {QByteArray(8, '\0') + "6", rest, "制御文字"},
        {"\"" + sjis(root) + "\x01\"", rest, "制御文字"},
        {QByteArray(), rest, "空です"},
        {"\"\"", rest, "空です"},
        {sjis(path(QStringLiteral("data"))), rest, "「/」で終わっていません"},
        {"6", rest, "「/」で終わっていません"},
        {sjis(path(QStringLiteral("ない/"))), rest, "ありません"},
        {sjis(path(QStringLiteral("data/共通データ.txt/"))), rest, "フォルダではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writeBytes(QStringLiteral("prog/パスデータ.txt"), c.firstItem + c.after);
        messages.clear();
        programEnds = 0;
        const QString msg = loadExpectingFailure();
        EXPECT_TRUE(msg.contains(QStringLiteral("パスデータ.txt"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("1行目"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.why))) << msg.toStdString();
        // The data root comes from the path file, so a broken root must not be reported as a
        // missing common settings file.
        EXPECT_FALSE(msg.contains(QStringLiteral("共通データ.txt」"))) << "the path file is to blame: " << msg.toStdString();
        // A damaged path must not carry raw control bytes into the dialog; only CR and LF may
        // appear.
        for (const QChar ch : msg)
            EXPECT_FALSE(ch.unicode() < 0x20 && ch != u'\r' && ch != u'\n') << "a control character shown: " << msg.toStdString();
    }

    // A sound path file whose data root simply lacks the common settings
    // names the missing file itself.
    writeFile(QStringLiteral("prog/パスデータ.txt"), QStringLiteral("\"%1\",2,3,4,5,6,7,8,9,10\r\n").arg(root));
    QFile::remove(path(QStringLiteral("data/共通データ.txt")));
    messages.clear();
    programEnds = 0;
    const QString msg = loadExpectingFailure();
    EXPECT_TRUE(msg.contains(root + QStringLiteral("共通データ.txt"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("ファイルがありません"))) << msg.toStdString();
    EXPECT_FALSE(msg.contains(QStringLiteral("パスデータ.txt"))) << msg.toStdString();

    // Written without quotes, with the sound common settings, it loads.
    writeCommon(QStringLiteral("12345東町教室"));
    // The data root written without quotes is read the same as the quoted form.
    writeBytes(QStringLiteral("prog/パスデータ.txt"), sjis(root) + rest);
    Main1::LoadSettings();
    EXPECT_EQ(G.dataRoot, root);
}

TEST_F(SettingsTest, AStandardsValueOutOfRangeNamesItsColumnAndCaption)
{
    // Step 2's line (the file's third): the value the column cannot take is
    // named with its line, its column and the column's caption, and called
    // too large or too small as it is; a value the column can take beside
    // it loads.
    struct Case { int column; const char* value; const char* where; const char* why; const char* loads; };
    // Each column gets one value out of range and one at its limit. 3e9 passes the 32-bit int
    // maximum, while -2147483648 is its minimum. 40000 passes the 16-bit maximum of 32767. The day
    // columns take plus or minus 1000000.
    const Case cases[] = {
        {1, "3e9", "1列目「目標Time」", "大きすぎます", "-2147483648"},
        {2, "2147483647", "2列目「最低Time」", "大きすぎます", "429496729"},
        {3, "-3e9", "3列目「ｸﾘｱﾎﾟｲﾝﾄ」", "小さすぎます", "2147483647"},
        {4, "40000", "4列目「ｸﾘｱ回数」", "大きすぎます", "32767"},
        {5, "1e39", "5列目「ﾎﾟｲﾝﾄ倍率」", "大きすぎます", "3e38"},
        {8, "1e300", "8列目「判期間」", "大きすぎます", "1000000"},
        {9, "-1e300", "9列目「禁期間」", "小さすぎます", "-1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (const bool tooLarge : {true, false}) {
            QStringList lines = standardsTable(9).split(QStringLiteral("\r\n"));
            QStringList items = lines[2].split(u',');
            // The columns are numbered from 1, so column 1 is items[0].
            items[c.column - 1] = QString::fromUtf8(tooLarge ? c.value : c.loads);
            lines[2] = items.join(u',');
            writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), lines.join(QStringLiteral("\r\n")));
            messages.clear();
            programEnds = 0;
            if (!tooLarge) {
                Main1::LoadSettings();
                // Step 1's line is untouched, so reading 61 there shows that the whole table
                // loaded with the limit value in place.
                EXPECT_EQ(G.standards.passTimeA[1], 61) << "loaded";
                continue;
            }
            const QString msg = loadExpectingFailure();
            EXPECT_TRUE(msg.contains(QStringLiteral("タイム回数データ.txt"))) << msg.toStdString();
            EXPECT_TRUE(msg.contains(QStringLiteral("3行目、") + QString::fromUtf8(c.where))) << msg.toStdString();
            // The message quotes the value as written, followed by が and the reason.
            EXPECT_TRUE(msg.contains(QString::fromUtf8(c.value) + QStringLiteral(" が") + QString::fromUtf8(c.why)))
                << msg.toStdString();
        }
    }
    // A line that ends early names the column that is missing.
    writeFile(QStringLiteral("data/Talvora/タイム回数データ.txt"), standardsTable(1) + QStringLiteral("62,32,50,3,1.5\r\n"));
    const QString msg = loadExpectingFailure();
    EXPECT_TRUE(msg.contains(QStringLiteral("6列目「禁回」"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("項目が足りません"))) << msg.toStdString();
}
