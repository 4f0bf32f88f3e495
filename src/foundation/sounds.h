#pragma once
// The sounds: the sound list "新音ファイル.txt" in the sound folder names up
// to 19 wave files for each of ten categories; a sound of a category is one
// of them picked at random.  Every sound plays to its end before the call
// returns (events keep running meanwhile).
#include <QString>

class ItemReader;

// Categories of the sound table (rows of G.soundTable).
enum SoundCategory {
    kCorrectSound1 = 1,     // "正解音1"
    kCorrectSound = 2,      // "正解音2": a correct answer
    kWrongSound1 = 3,       // "間違い音1"
    kWrongSound = 4,        // "間違い音2": a wrong answer
    kBestSound1 = 5,        // "最高音1"
    kBestSound2 = 6,        // "最高音2"
    kPersonalBestSound1 = 7,// "自己最高音1"
    kPersonalBestSound = 8, // "自己最高音2": a new personal best
    kPersonalBestSound3 = 9,// "自己最高音3"
    kFailSound = 10,        // "不合格音1": no new record
};
constexpr int kSoundCategories = 10;
constexpr int kSoundCountColumn = 21;

// Keyword of category c (1..10).
QString soundKeyword(int c);

namespace Main1 {
// Sets the keywords and reads the sound list into G.soundTable.  A missing
// list, or one that ends inside a category before its "*", throws
// DataFileError (the start-up reports it and ends).
void LoadSoundTable();
// Result sounds of the result screen; failures are ignored.
void PlayBestSound();          // "最高1.wav"
void PlayPassSound();          // "合格.wav"
void PlayPersonalBestSound();  // category 8
void PlayFailSound();          // category 10
}

// The answer sounds of the drill (PlayWrongSound also on the sign-in form).
// Three failures in a row pass silently; the fourth shows "音声がでません。
// 先生を呼びなさい。" with the error (title "音声エラー"), unloads every form
// and ends the program.  One success resets the count.
void PlayCorrectSound();
void PlayWrongSound();

// Reads the items of a sound list into G.soundTable (keywords already set).
void readSoundList(ItemReader& in);
enum class SoundOutcome { Played, Failed, Silent };
// Plays one wave by its base name from the sound folder; keeps the command
// text in G.mciCommand and the result in G.mciResult ("0" for success, else
// the player's error text).
SoundOutcome playSoundFile(const QString& baseName);
// Plays a random sound of category c (1..10).  A category with names but
// without a count (its "*" missing) picks among the names it holds; a
// category that holds no names and no count plays nothing (Silent: no
// failure, and the answer sounds' failure count stays as it is).
SoundOutcome playSoundCategory(int c);
