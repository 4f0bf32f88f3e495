#include "soundplayer.h"

#include "inputhold.h"
#include "services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <SDL.h>
#include <cstring>
#include <vector>

namespace {
// One output device, opened at the first sound and kept: opening and
// closing a device for every sound costs more than many sounds last.
struct Output {
    bool ready = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
};

Output& output()
{
    static Output o;
    return o;
}

QString sdlError()
{
    return QString::fromUtf8(SDL_GetError());
}

QString openOutput()
{
    Output& o = output();
    if (o.device)
        return QString();
    if (!o.ready) {
        SDL_SetMainReady();
        // SDL would catch SIGINT and SIGTERM and turn them into a quit
        // event that nobody reads: Ctrl+C and a shutdown must end the
        // program as they do before the first sound.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return QStringLiteral("音声装置を使えません：%1").arg(sdlError());
        o.ready = true;
    }
    SDL_AudioSpec want;
    std::memset(&want, 0, sizeof want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &o.spec, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (o.device == 0)
        return QStringLiteral("音声装置を開けません：%1").arg(sdlError());
    return QString();
}

// The wave's samples in the device's format.
QString convert(const SDL_AudioSpec& from, const Uint8* data, Uint32 length, const SDL_AudioSpec& to,
                std::vector<Uint8>& out)
{
    SDL_AudioCVT cvt;
    const int rc = SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, to.format, to.channels, to.freq);
    if (rc < 0)
        return sdlError();
    // A data chunk of no bytes converts to nothing (and SDL may hand over
    // no buffer at all for it).
    if (length == 0) {
        out.clear();
        return QString();
    }
    out.assign(size_t(length) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1), 0);
    std::memcpy(out.data(), data, length);
    if (rc == 0) {
        out.resize(length);
        return QString();
    }
    cvt.buf = out.data();
    cvt.len = int(length);
    if (SDL_ConvertAudio(&cvt) != 0)
        return sdlError();
    out.resize(size_t(cvt.len_cvt));
    return QString();
}
}

QString playWaveFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("音声ファイルがありません（%1）").arg(shown);
    if (QString err = openOutput(); !err.isEmpty())
        return err;
    Output& o = output();

    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    const QByteArray file = QFile::encodeName(path);
    if (!SDL_LoadWAV(file.constData(), &wav, &data, &length))
        return QStringLiteral("音声ファイルを再生できません（%1）：%2").arg(shown, sdlError());
    std::vector<Uint8> samples;
    const QString convError = convert(wav, data, length, o.spec, samples);
    SDL_FreeWAV(data);
    if (!convError.isEmpty())
        return QStringLiteral("音声ファイルを再生できません（%1）：%2").arg(shown, convError);
    // A wave without samples is silence that has already ended.
    if (samples.empty())
        return QString();

    SDL_ClearQueuedAudio(o.device);
    if (SDL_QueueAudio(o.device, samples.data(), Uint32(samples.size())) != 0)
        return QStringLiteral("音声を送れません（%1）：%2").arg(shown, sdlError());

    const int frameBytes = int(SDL_AUDIO_BITSIZE(o.spec.format) / 8) * o.spec.channels;
    const qint64 soundMs = frameBytes > 0 && o.spec.freq > 0
        ? qint64(samples.size() / size_t(frameBytes)) * 1000 / o.spec.freq : 0;
    // What the device still holds after the queue has drained.
    const qint64 deviceMs = o.spec.freq > 0 ? qint64(o.spec.samples) * 1000 / o.spec.freq : 0;

    SDL_PauseAudioDevice(o.device, 0);
    QElapsedTimer clock;
    clock.start();
    // The sound has ended when its queue is empty, the device has had time
    // to play out its last buffer and the sound's own length has passed.  A
    // device that stops taking data cannot hold the program longer than the
    // sound's length and two seconds.
    const qint64 limit = soundMs + deviceMs + 2000;
    qint64 drainedAt = -1;
    QString result;
    // Timers and painting go on; the screen does not respond while a sound
    // plays, and no handler may run inside the one that plays it.  The
    // user's input is taken from the window system meanwhile, so that the
    // hold drops the clicks made now and keeps the keys for the end: left in
    // the window system's queue, a click would take effect after the sound,
    // on whatever the screen shows then.
    InputHold hold;
    for (;;) {
        QCoreApplication::processEvents();
        const qint64 t = clock.elapsed();
        if (SDL_GetAudioDeviceStatus(o.device) == SDL_AUDIO_STOPPED) {
            result = QStringLiteral("音声装置が止まりました（%1）").arg(shown);
            break;
        }
        if (drainedAt < 0 && SDL_GetQueuedAudioSize(o.device) == 0)
            drainedAt = t;
        if (drainedAt >= 0 && t >= drainedAt + deviceMs && t >= soundMs)
            break;
        if (t >= limit)
            break;
        SDL_Delay(2);
    }
    SDL_PauseAudioDevice(o.device, 1);
    SDL_ClearQueuedAudio(o.device);
    return result;
}

void shutDownSoundPlayer()
{
    Output& o = output();
    if (o.device) {
        SDL_CloseAudioDevice(o.device);
        o.device = 0;
    }
    if (o.ready) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        o.ready = false;
    }
}
