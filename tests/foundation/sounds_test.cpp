/*
 * Drives the sound list reader and the sound players through a scratch folder and a fake player.
 * The reader fills G.soundTable per category: column 0 keeps the opening keyword, columns 1 to 20
 * the names, and column 21 the count as text, written when a "*" closes the category. The players
 * pick a random name of their category, add the folder and ".wav", and count failures in
 * G.soundErrorCount; the fourth failure in a row ends the program. The result sounds leave that
 * count alone, and two of them play fixed names.
 */
#include "foundation/sounds.h"
#include "platform/forms.h"
#include "platform/soundplayer.h"
#include "platform/textfile.h"
#include "soundset.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <set>

class SoundsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The folder ends in a slash because wave() and the players join it to a name with no
        // separator.
        G.soundFolder = path(QStringLiteral("data/音フォルダ/"));
    }
    // Loads a sound list given as its text.
    void load(const QString& list)
    {
        // The list always goes to the same file name in the sound folder, and the reader runs at
        // once, so the table matches this text.
        writeFile(QStringLiteral("data/音フォルダ/新音ファイル.txt"), list);
        Main1::LoadSoundTable();
    }
    QString wave(const QString& name) const { return G.soundFolder + name + QStringLiteral(".wav"); }
    // Categories are indexed from 1. A row that no list names leaves column 21 empty.
    const auto& row(int c) const { return G.soundTable[c]; }
};

TEST_F(SoundsTest, TheListFillsTheTableByKeyword)
{
    load(QStringLiteral(
        "正解音2\r\nピンポン\r\n\"ピンポン高\"\r\n*\r\n"
        "どこでもない\r\n"                              // outside a category: ignored
        "間違い音2,ブー,123,*\r\n"                      // commas separate items too
        "不合格音1\r\n*\r\n"                            // closed at once: count 0
        "正解音1\r\nあ\r\nい\r\nう\r\n*\r\n正解音1\r\nえ\r\n*\r\n"));  // reopened
    EXPECT_EQ(row(2)[0], QStringLiteral("正解音2"));
    EXPECT_EQ(row(2)[1], QStringLiteral("ピンポン"));
    EXPECT_EQ(row(2)[2], QStringLiteral("ピンポン高"));
    EXPECT_EQ(row(2)[21], QStringLiteral("2"));
    EXPECT_EQ(row(4)[2], QStringLiteral("123")) << "a numeric name is kept as its text";
    EXPECT_EQ(row(4)[21], QStringLiteral("2"));
    EXPECT_EQ(row(10)[21], QStringLiteral("0"));
    // The reopened 正解音1 wrote え over position 1 and left い from the first pass at position 2, with
    // the count now 1.
    EXPECT_EQ(row(1)[1], QStringLiteral("え")) << "a reopened category writes from position 1";
    EXPECT_EQ(row(1)[2], QStringLiteral("い"));
    EXPECT_EQ(row(1)[21], QStringLiteral("1"));
    EXPECT_EQ(row(8)[21], QString()) << "a category the list does not name has no count";
    EXPECT_EQ(row(10)[0], QStringLiteral("不合格音1"));
}

TEST_F(SoundsTest, TwentyNamesWithoutAStarLeaveNoCount)
{
    QString list = QStringLiteral("自己最高音2\r\n");
    for (int k = 1; k <= 19; ++k)
        list += QStringLiteral("n%1\r\n").arg(k);
    // The 20th item after the keyword is a name, not "*": the category keeps
    // twenty names and no count, and that last item is compared with the
    // later keywords: it opens category 10.
    list += QStringLiteral("不合格音1\r\nおしい\r\n*\r\n");
    load(list);
    // Trace: n1..n19 and 不合格音1 fill positions 1 to 20 after 自己最高音2, so no "*" was seen for
    // category 8.
    EXPECT_EQ(row(8)[20], QStringLiteral("不合格音1"));
    EXPECT_EQ(row(8)[21], QString());
    EXPECT_EQ(row(10)[1], QStringLiteral("おしい"));
    EXPECT_EQ(row(10)[21], QStringLiteral("1"));
}

TEST_F(SoundsTest, AMissingOrUnfinishedListStopsTheStartUp)
{
    // No list file exists yet at this point.
    EXPECT_THROW(Main1::LoadSoundTable(), DataFileError);
    writeFile(QStringLiteral("data/音フォルダ/新音ファイル.txt"), QStringLiteral("正解音2\r\nピンポン\r\n"));
    try {
        Main1::LoadSoundTable();
        FAIL() << "a list ending inside a category is refused";
    } catch (const DataFileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("新音ファイル.txt"))) << e.message().toStdString();
    }
}

TEST_F(SoundsTest, CategoriesPlayARandomNameOfTheirOwn)
{
    // A folder with a blank in it shows that the play command carries the path as it stands, which
    // the mciCommand check shows unquoted.
    G.soundFolder = path(QStringLiteral("音 フォルダ/"));   // blanks in the path
    writeFile(QStringLiteral("音 フォルダ/新音ファイル.txt"),
              QStringLiteral("正解音2\r\nA\r\nB\r\nC\r\n*\r\n自己最高音2\r\nX\r\n*\r\n不合格音1\r\nZ\r\n*\r\n"));
    Main1::LoadSoundTable();
    std::set<QString> heard;
    // Sixty draws among three names miss one with a chance of about 3 × (2/3)^60, so every name is
    // expected to be heard.
    for (int i = 0; i < 60; ++i)
        PlayCorrectSound();
    for (const QString& w : wavesPlayed)
        heard.insert(w);
    EXPECT_EQ(heard, (std::set<QString>{wave(QStringLiteral("A")), wave(QStringLiteral("B")), wave(QStringLiteral("C"))}));
    wavesPlayed.clear();
    Main1::PlayPersonalBestSound();
    Main1::PlayFailSound();
    // PlayBestSound and PlayPassSound are expected to play fixed names that the list never
    // mentions.
    Main1::PlayBestSound();
    Main1::PlayPassSound();
    EXPECT_EQ(wavesPlayed, (QStringList{wave(QStringLiteral("X")), wave(QStringLiteral("Z")),
                                        wave(QStringLiteral("最高1")), wave(QStringLiteral("合格"))}));
    EXPECT_EQ(G.mciCommand, QStringLiteral("play ") + wave(QStringLiteral("合格")) + QStringLiteral(" wait"));
    EXPECT_EQ(G.mciResult, QStringLiteral("0"));
}

TEST_F(SoundsTest, CategoriesWithoutACount)
{
    load(QStringLiteral("正解音2\r\n*\r\n"));
    // Count 0: position 1 holds no name, so ".wav" is asked for.
    waveError = QStringLiteral("音声ファイルがありません");
    PlayCorrectSound();
    EXPECT_EQ(wavesPlayed, QStringList{wave(QString())});
    EXPECT_EQ(G.soundErrorCount, 1);
    // Never named: nothing plays and it is no failure.
    PlayWrongSound();
    EXPECT_EQ(wavesPlayed.size(), 1);
    EXPECT_EQ(G.soundErrorCount, 1);
    // Twenty names without "*": one of them plays.
    for (int k = 1; k <= 20; ++k)
        G.soundTable[4][k] = QStringLiteral("w%1").arg(k);
    waveError.clear();
    PlayWrongSound();
    ASSERT_EQ(wavesPlayed.size(), 2);
    EXPECT_TRUE(wavesPlayed[1].startsWith(G.soundFolder + QStringLiteral("w")));
    EXPECT_EQ(G.soundErrorCount, 0);
}

TEST_F(SoundsTest, TheFourthFailedAnswerSoundInARowEndsTheProgram)
{
    load(QStringLiteral("正解音2\r\nA\r\n*\r\n間違い音2\r\nB\r\n*\r\n"));
    // Two loaded forms let the end of the program show that every form gets unloaded.
    Forms::registerForm(QStringLiteral("TestFormA"), [] { return new Form(QStringLiteral("TestFormA")); });
    Forms::registerForm(QStringLiteral("TestFormB"), [] { return new Form(QStringLiteral("TestFormB")); });
    Forms::show(QStringLiteral("TestFormA"));
    Forms::show(QStringLiteral("TestFormB"));

    waveError = QStringLiteral("音声装置を開けません：no device");
    PlayCorrectSound();
    PlayWrongSound();
    PlayCorrectSound();
    EXPECT_EQ(G.soundErrorCount, 3);
    // A success starts the count again.
    waveError.clear();
    PlayWrongSound();
    EXPECT_EQ(G.soundErrorCount, 0);
    waveError = QStringLiteral("音声装置を開けません：no device");
    for (int i = 0; i < 3; ++i)
        PlayWrongSound();
    // The result sounds ignore failures and leave the count alone.
    Main1::PlayBestSound();
    Main1::PlayFailSound();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(G.soundErrorCount, 3);
    EXPECT_EQ(programEnds, 0);

    // The fourth failure in a row shows the message, unloads every form and ends the program by
    // throwing ProgramEnded.
    EXPECT_THROW(PlayCorrectSound(), ProgramEnded);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("音声がでません。先生を呼びなさい。\r\n音声装置を開けません：no device"));
    EXPECT_EQ(messages[0].title, QStringLiteral("音声エラー"));
    EXPECT_EQ(messages[0].flags, MsgOk);
    EXPECT_TRUE(Forms::loadedNames().isEmpty()) << "every form unloaded";
    EXPECT_EQ(programEnds, 1);
}

TEST_F(SoundsTest, TheDemoSoundsListEveryCategoryAndPlay)
{
    makeDemoSounds(path(QStringLiteral("data/音フォルダ")));
    Main1::LoadSoundTable();
    for (int c = 1; c <= kSoundCategories; ++c) {
        const int count = row(c)[21].toInt();
        ASSERT_GT(count, 0) << "category " << c;
        for (int k = 1; k <= count; ++k)
            EXPECT_TRUE(QFile::exists(wave(row(c)[k]))) << row(c)[k].toStdString();
    }
    // With the real player on the dummy driver.
    services().playWave = playWaveFile;
    PlayWrongSound();
    EXPECT_EQ(G.mciResult, QStringLiteral("0"));
    EXPECT_EQ(G.soundErrorCount, 0);
}
