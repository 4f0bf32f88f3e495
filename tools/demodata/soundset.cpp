/*
 * Writes the demo sound set: categories() pairs each category keyword with named sounds, each a
 * sequence of tones, and makeDemoSounds turns every sound into a WAV file with synthesiseWave
 * before writing the sound list that names them. The list gives each category as its keyword line,
 * then one line per sound name, then a "*" line. The fixed result sounds get WAV files but no
 * entry in the list. Every file is replaced on each run.
 */
#include "soundset.h"

#include "platform/textfile.h"

#include <QDir>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// Appends the lowest `bytes` bytes of v, least significant first, as the RIFF header wants; v =
// 0x1234 with bytes = 2 appends 0x34 then 0x12.
void putLe(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

struct Sound {
    const char* name;
    std::vector<Tone> tones;
};

struct Category {
    const char* keyword;
    std::vector<Sound> sounds;
};

// Notes (Hz) used below.
constexpr double C5 = 523.25, D5 = 587.33, E5 = 659.26, G5 = 783.99, A5 = 880.00,
                 C6 = 1046.50, E6 = 1318.51, G6 = 1567.98, C4 = 261.63, G3 = 196.00,
                 F3 = 174.61, A4 = 440.00, B4 = 493.88;

// Every category the program knows, each with sounds of its own.  The
// drill plays categories 2 and 4, the result screen 8 and 10; the others are
// listed as a school's list names them.
std::vector<Category> categories()
{
    return {
        {"正解音1", {{"せいかい1", {{E6, 120}, {C6, 260}}}}},
        {"正解音2", {{"ピンポン", {{E6, 140}, {C6, 320}}},
                     {"ピンポン高", {{G6, 120}, {E6, 300}}},
                     {"キラリ", {{C6, 80}, {E6, 80}, {G6, 220}}}}},
        {"間違い音1", {{"ブブー1", {{G3, 180}, {0, 40}, {G3, 300}}}}},
        {"間違い音2", {{"ブブー", {{G3, 160}, {0, 40}, {F3, 320}}},
                       {"ボン", {{C4, 120}, {G3, 280}}}}},
        {"最高音1", {{"最高ファンファーレ1", {{C5, 120}, {E5, 120}, {G5, 120}, {C6, 480}}}}},
        {"最高音2", {{"最高ファンファーレ2", {{G5, 120}, {C6, 120}, {E6, 120}, {G6, 480}}}}},
        {"自己最高音1", {{"やったね1", {{C5, 100}, {E5, 100}, {G5, 300}}}}},
        {"自己最高音2", {{"やったね", {{C5, 110}, {E5, 110}, {G5, 110}, {C6, 360}}},
                         {"やったね2", {{D5, 110}, {G5, 110}, {B4, 110}, {D5 * 2, 360}}}}},
        {"自己最高音3", {{"やったね3", {{E5, 100}, {A5, 100}, {E6, 320}}}}},
        {"不合格音1", {{"もうすこし", {{A4, 200}, {E5, 360}}},
                       {"つぎがんばろう", {{G5, 160}, {E5, 160}, {C5, 320}}}}},
    };
}

// The two fixed result sounds.
std::vector<Sound> fixedSounds()
{
    return {
        {"最高1", {{C5, 140}, {E5, 140}, {G5, 140}, {C6, 140}, {0, 60}, {G5, 120}, {C6, 600}}},
        {"合格", {{G5, 160}, {G5, 160}, {G5, 160}, {A5, 200}, {C6, 700}}},
    };
}
}

QByteArray synthesiseWave(const std::vector<Tone>& tones, int sampleRate)
{
    QByteArray pcm;
    for (const Tone& t : tones) {
        // Sample count of the tone, truncated; at 22050 Hz a 120 ms tone gives 2646 samples. A
        // silence (hz 0) still adds its samples, all zero.
        const int n = sampleRate * t.ms / 1000;
        for (int i = 0; i < n; ++i) {
            double v = 0;
            if (t.hz > 0) {
                const double s = double(i) / sampleRate;
                // A short attack, an exponential decay and a touch of the
                // second harmonic give a chime rather than a beep.
                const double attack = std::min(1.0, i / (0.005 * sampleRate));
                // Scaled to the tone's own length, so every tone falls to e^-3, about 5 %, by its
                // end, short or long.
                const double decay = std::exp(-3.0 * s / (t.ms / 1000.0));
                // Ramps down over the last 4 ms (about 88 samples at 22050 Hz), so each tone ends
                // at zero instead of clicking into the next.
                const double release = std::min(1.0, double(n - i) / (0.004 * sampleRate));
                v = attack * decay * release
                    * (0.8 * std::sin(2 * std::numbers::pi * t.hz * s) + 0.2 * std::sin(4 * std::numbers::pi * t.hz * s));
            }
            // The harmonics sum to at most 1.0, so with the 0.6 gain the peak is about 19660, well
            // inside 16 bits; the cast to quint16 keeps the two's-complement bits for putLe.
            const qint16 sample = qint16(std::lround(v * 0.6 * 32767));
            putLe(pcm, quint16(sample), 2);
        }
    }
    QByteArray wav;
    wav.append("RIFF");
    // RIFF size counts what follows this field: 4 bytes "WAVE", 24 bytes of fmt chunk with its
    // header, 8 bytes of data header, then the samples.
    putLe(wav, quint32(36 + pcm.size()), 4);
    wav.append("WAVEfmt ");
    putLe(wav, 16, 4);             // fmt chunk size
    putLe(wav, 1, 2);              // PCM
    putLe(wav, 1, 2);              // mono
    putLe(wav, quint32(sampleRate), 4);
    // Byte rate: two bytes per sample, one channel.
    putLe(wav, quint32(sampleRate * 2), 4);
    putLe(wav, 2, 2);              // block align
    putLe(wav, 16, 2);             // bits per sample
    wav.append("data");
    putLe(wav, quint32(pcm.size()), 4);
    wav.append(pcm);
    return wav;
}

void makeDemoSounds(const QString& soundFolder)
{
    const QString folder = QDir(soundFolder).absolutePath() + u'/';
    // An existing folder is fine here; only a folder that cannot be made stops the run.
    if (!QDir().mkpath(folder))
        throw DataFileError(folder, QStringLiteral("フォルダを作れません。"));
    QString list;
    for (const Category& c : categories()) {
        list += QString::fromUtf8(c.keyword) + QStringLiteral("\r\n");
        for (const Sound& s : c.sounds) {
            const QString name = QString::fromUtf8(s.name);
            list += name + QStringLiteral("\r\n");
            replaceFile(folder + name + QStringLiteral(".wav"), synthesiseWave(s.tones));
        }
        // The "*" line closes the category, so every keyword is followed by its sound names and
        // then this marker.
        list += QStringLiteral("*\r\n");
    }
    for (const Sound& s : fixedSounds())
        replaceFile(folder + QString::fromUtf8(s.name) + QStringLiteral(".wav"), synthesiseWave(s.tones));
    // Written last, after every WAV file it names.
    replaceTextFile(folder + QStringLiteral("新音ファイル.txt"), list);
}
