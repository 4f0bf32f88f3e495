#include "soundplayer.h"

#include "services.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <SDL.h>

namespace {
bool audioReady = false;

QString sdlError()
{
    return QString::fromUtf8(SDL_GetError());
}

QString ensureAudio()
{
    if (audioReady)
        return QString();
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return QStringLiteral("音声装置を使えません：%1").arg(sdlError());
    audioReady = true;
    return QString();
}

// Owns what one playback holds, so every way out releases it.
struct Playback {
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_AudioDeviceID device = 0;
    ~Playback()
    {
        if (device)
            SDL_CloseAudioDevice(device);
        if (buffer)
            SDL_FreeWAV(buffer);
    }
};
}

QString playWaveFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("音声ファイルがありません（%1）").arg(shown);
    if (QString err = ensureAudio(); !err.isEmpty())
        return err;

    Playback pb;
    SDL_AudioSpec wav;
    const QByteArray file = QFile::encodeName(path);
    if (!SDL_LoadWAV(file.constData(), &wav, &pb.buffer, &pb.length))
        return QStringLiteral("音声ファイルを再生できません（%1）：%2").arg(shown, sdlError());

    SDL_AudioSpec got;
    pb.device = SDL_OpenAudioDevice(nullptr, 0, &wav, &got, 0);
    if (pb.device == 0)
        return QStringLiteral("音声装置を開けません：%1").arg(sdlError());
    if (SDL_QueueAudio(pb.device, pb.buffer, pb.length) != 0)
        return QStringLiteral("音声を送れません（%1）：%2").arg(shown, sdlError());

    const int frameBytes = int(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    const qint64 soundMs = frameBytes > 0 && wav.freq > 0
        ? qint64(pb.length / frameBytes) * 1000 / wav.freq : 0;
    // What the device still holds after the queue has drained.
    const qint64 deviceMs = got.freq > 0 ? qint64(got.samples) * 1000 / got.freq : 0;

    SDL_PauseAudioDevice(pb.device, 0);
    QElapsedTimer clock;
    clock.start();
    // The sound has ended when its queue is empty, the device has had time
    // to play out its last buffer and the sound's own length has passed.  A
    // device that stops taking data cannot hold the program longer than the
    // sound's length and two seconds.
    const qint64 limit = soundMs + deviceMs + 2000;
    qint64 drainedAt = -1;
    for (;;) {
        yieldToEvents();
        const qint64 t = clock.elapsed();
        if (SDL_GetAudioDeviceStatus(pb.device) == SDL_AUDIO_STOPPED)
            return QStringLiteral("音声装置が止まりました（%1）").arg(shown);
        if (drainedAt < 0 && SDL_GetQueuedAudioSize(pb.device) == 0)
            drainedAt = t;
        if (drainedAt >= 0 && t >= drainedAt + deviceMs && t >= soundMs)
            break;
        if (t >= limit)
            break;
        SDL_Delay(5);
    }
    return QString();
}

void shutDownSoundPlayer()
{
    if (audioReady) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioReady = false;
    }
}
