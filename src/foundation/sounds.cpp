#include "sounds.h"

#include "state.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/textfile.h"

namespace {
const char* const kKeywords[kSoundCategories + 1] = {
    "",
    "正解音1",
    "正解音2",
    "間違い音1",
    "間違い音2",
    "最高音1",
    "最高音2",
    "自己最高音1",
    "自己最高音2",
    "自己最高音3",
    "不合格音1",
};

// The answer sounds' failure rule: three failures in a row pass silently,
// the fourth tells the learner to call the teacher and ends the program.
void playAnswerSound(int c)
{
    if (playSoundCategory(c) == SoundOutcome::Silent)
        return;
    if (G.mciResult == QLatin1String("0")) {
        G.soundErrorCount = 0;
        return;
    }
    if (G.soundErrorCount < 3) {
        ++G.soundErrorCount;
        return;
    }
    msgBox(QStringLiteral("音声がでません。先生を呼びなさい。\r\n") + G.mciResult,
           QStringLiteral("音声エラー"), MsgOk);
    // Most recently shown first, down to the first form.
    Forms::unloadAll();
    endProgram();
}
}

QString soundKeyword(int c)
{
    if (c < 1 || c > kSoundCategories)
        return QString();
    return QString::fromUtf8(kKeywords[c]);
}

void readSoundList(ItemReader& in)
{
    while (!in.atEnd()) {
        Var item = in.next();
        for (int c = 1; c <= kSoundCategories; ++c) {
            // An item read as a number never equals a keyword.
            if (!item.isText() || item.toText() != G.soundTable[c][0])
                continue;
            // A keyword that occurs again writes its names from position 1.
            for (int k = 1; k <= 20; ++k) {
                QString asText;
                item = in.next(&asText);
                if (item.isText() && item.toText() == QLatin1String("*")) {
                    G.soundTable[c][kSoundCountColumn] = QString::number(k - 1);
                    break;
                }
                // A wave name is a text: an unquoted 001 stays "001".
                G.soundTable[c][k] = asText;
            }
            // The comparison goes on with the later keywords, using the last
            // item read.
        }
    }
}

SoundOutcome playSoundFile(const QString& baseName)
{
    // The path goes to the player as it is, blanks and all.
    const QString path = G.soundFolder + baseName + QStringLiteral(".wav");
    G.mciCommand = QStringLiteral("play ") + path + QStringLiteral(" wait");
    const QString error = services().playWave(path);
    G.mciResult = error.isEmpty() ? QStringLiteral("0") : error;
    return error.isEmpty() ? SoundOutcome::Played : SoundOutcome::Failed;
}

SoundOutcome playSoundCategory(int c)
{
    if (c < 1 || c > kSoundCategories)
        return SoundOutcome::Silent;
    const auto& row = G.soundTable[c];
    int count;
    if (!row[kSoundCountColumn].isEmpty()) {
        count = row[kSoundCountColumn].toInt();
    } else {
        // No count: the list never named the category, or its "*" never
        // came.  Pick among the names it holds; none means no sound.
        count = 0;
        while (count < 20 && !row[count + 1].isEmpty())
            ++count;
        if (count == 0)
            return SoundOutcome::Silent;
    }
    const int k = int(rnd() * count) + 1;
    // A count of 0 picks position 1, which holds no name: the file ".wav"
    // is asked for and fails.
    return playSoundFile(k <= 20 ? row[k] : QString());
}

namespace Main1 {

void LoadSoundTable()
{
    for (int c = 1; c <= kSoundCategories; ++c)
        G.soundTable[c][0] = soundKeyword(c);
    ItemReader in = ItemReader::open(G.soundFolder + QStringLiteral("新音ファイル.txt"));
    readSoundList(in);
}

void PlayBestSound() { playSoundFile(QStringLiteral("最高1")); }
void PlayPassSound() { playSoundFile(QStringLiteral("合格")); }
void PlayPersonalBestSound() { playSoundCategory(kPersonalBestSound); }
void PlayFailSound() { playSoundCategory(kFailSound); }

}

void PlayCorrectSound() { playAnswerSound(kCorrectSound); }
void PlayWrongSound() { playAnswerSound(kWrongSound); }
