#pragma once
// Plays wave files through SDL2.  Playback waits for the end of the sound
// while the event loop keeps running (yieldToEvents), like the synchronous
// multimedia command the program was designed around.
#include <QString>

// Plays the WAV file at path to its end.  Returns "" on success, else a
// Japanese text that names the file and says what is wrong with it (missing,
// not a WAV file, a damaged header, a rate, channel count or sample size
// that cannot be played, no data or data cut short, too long) or with the
// audio device.  No size in the file's header decides an allocation: a
// sound whose conversion would need more than ten minutes of the device's
// sound is one that cannot be played.
QString playWaveFile(const QString& path);

// Closes SDL's audio subsystem (at the end of the program or a test).
void shutDownSoundPlayer();
