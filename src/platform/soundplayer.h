#pragma once
// Plays wave files through SDL2.  Playback waits for the end of the sound
// while the event loop keeps running (yieldToEvents), like the synchronous
// multimedia command the program was designed around.
#include <QString>

// Plays the WAV file at path to its end.  Returns "" on success, else a
// Japanese text that says what failed (missing file, not a WAV the device
// can play, no audio device, …) with SDL's own reason.
QString playWaveFile(const QString& path);

// Closes SDL's audio subsystem (at the end of the program or a test).
void shutDownSoundPlayer();
