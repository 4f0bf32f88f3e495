#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// One synthesised tone of a sound: a frequency (0 for silence) held for a
// number of milliseconds, with a bell-like decay.
struct Tone {
    double hz;
    int ms;
};

// A 16-bit mono PCM WAV file of the tones one after another.
QByteArray synthesiseWave(const std::vector<Tone>& tones, int sampleRate = 22050);

// Writes the sound list "新音ファイル.txt" (CP932) and a WAV file for every
// name it lists and for the two fixed result sounds into soundFolder.
// Throws DataFileError.
void makeDemoSounds(const QString& soundFolder);
