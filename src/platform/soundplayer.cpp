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

// The device's faults are told in Japanese; SDL's own English text would
// mean nothing to the learner who reads it.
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
            return QStringLiteral("音声装置を使えません");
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
        return QStringLiteral("音声装置を開けません");
    return QString();
}

// What a wave file may ask of memory.  Every size below comes from the
// file's header, which a damaged or hostile file can set to anything; none
// of them may decide an allocation unchecked.
//
// SDL's converter works in place, in 32-bit float, in one buffer of the
// input's length times its len_mult.  That buffer may hold ten minutes of
// sound at the device's rate and channels (a result sound lasts seconds),
// and never more than 1 GiB whatever the device.
constexpr qint64 kMaxSoundSeconds = 600;
constexpr qint64 kMaxConversionBytes = qint64(1) << 30;
// The sample rates sounds are recorded at; a sound at another rate is one
// that cannot be played.  A rate of 1 Hz would stretch a three-second tone
// into eighteen hours, and SDL's resampler keeps a history that grows with
// the rate.
constexpr quint32 kMinRate = 1000;
constexpr quint32 kMaxRate = 384000;
// The most channels SDL's converter takes.
constexpr quint32 kMaxChannels = 8;
// SDL reads no more of the format chunk than this, nor walks more chunks.
constexpr qint64 kMaxFormatBytes = 1046;
constexpr int kMaxChunks = 10000;

// Format tags of the encodings SDL decodes.
constexpr quint16 kPcm = 0x0001;
constexpr quint16 kMsAdpcm = 0x0002;
constexpr quint16 kFloat = 0x0003;
constexpr quint16 kALaw = 0x0006;
constexpr quint16 kMuLaw = 0x0007;
constexpr quint16 kImaAdpcm = 0x0011;
constexpr quint16 kExtensible = 0xFFFE;

qint64 conversionLimit(const SDL_AudioSpec& device)
{
    const qint64 tenMinutes = kMaxSoundSeconds * qMax(device.freq, 0) * device.channels * qint64(sizeof(float));
    return qMin(tenMinutes, kMaxConversionBytes);
}

quint32 le16(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8;
}

quint32 le32(const char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

void putLe32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

QString damaged(const QString& what)
{
    return QStringLiteral("ヘッダーが壊れています（%1）").arg(what);
}

// The buffer SDL's converter needs for decodedBytes of the given format, or
// a reason why the sound cannot be converted for the device.
QString checkConversion(SDL_AudioFormat format, int channels, int rate, qint64 decodedBytes,
                        const SDL_AudioSpec& device, SDL_AudioCVT& cvt)
{
    if (SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, device.format, device.channels, device.freq) < 0)
        return QStringLiteral("この形式の音は音声装置に合わせて変換できません");
    const qint64 mult = cvt.len_mult > 0 ? cvt.len_mult : 1;
    // decodedBytes stays below 2^34, len_mult below 2^20: no overflow.
    if (decodedBytes * mult > conversionLimit(device))
        return QStringLiteral("音が長すぎて再生できません");
    return QString();
}

struct Chunk {
    QByteArray id;
    quint32 length = 0;
    qint64 body = 0;    // where its data begins in the file
};

// Reads the wave file at path into wave as a well-formed WAV of its format
// and data chunks alone, whose every size is true, so that SDL allocates
// nothing a header field asks for beyond what the file holds.  Checks the
// format against what SDL decodes and what the device can take, and the
// memory the conversion will need, before the samples are read.  Returns ""
// or the reason, in Japanese, why the file cannot be played.
QString readWave(const QString& path, const SDL_AudioSpec& device, QByteArray& wave)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("ファイルを開けません");
    const qint64 fileSize = f.size();
    char head[12];
    const qint64 headBytes = f.read(head, 12);
    qint64 first = 0;
    qint64 searchEnd = fileSize;
    if (headBytes == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        first = 12;
        // SDL looks for chunks within the RIFF chunk's length, but a
        // length of 0 (a recording never finished) is no boundary.
        if (const quint32 riffLength = le32(head + 4); riffLength != 0)
            searchEnd = qMin(fileSize, 8 + qint64(riffLength));
    } else if (headBytes >= 4 && std::memcmp(head, "WAVE", 4) == 0) {
        // A file without its RIFF header, which SDL takes as well.
        first = 4;
    } else {
        return QStringLiteral("WAV 形式の音声ファイルではありません");
    }

    // The format chunk, then the first data chunk, as SDL finds them.
    Chunk format;
    Chunk data;
    qint64 pos = first;
    for (int n = 0; format.id.isEmpty() || data.id.isEmpty(); ++n) {
        if (pos >= searchEnd || pos + 8 > fileSize)
            break;
        if (n >= kMaxChunks)
            return damaged(QStringLiteral("チャンクが多すぎます"));
        char header[8];
        if (!f.seek(pos) || f.read(header, 8) != 8)
            return QStringLiteral("ファイルを読めません");
        Chunk c;
        c.id = QByteArray(header, 4);
        c.length = le32(header + 4);
        c.body = pos + 8;
        // A chunk longer than the rest of the file hides whatever follows
        // it.  Only the data chunk may be cut short: its samples play as
        // far as they go.
        if (c.id != "data" && c.body + c.length > fileSize)
            return damaged(QStringLiteral("チャンクの長さがファイルの終わりを越えています"));
        if (c.id == "fmt ") {
            if (format.id.isEmpty()) {
                if (!data.id.isEmpty())
                    return damaged(QStringLiteral("形式のチャンクが音のデータの後にあります"));
                format = c;
            }
        } else if (c.id == "data") {
            if (data.id.isEmpty())
                data = c;
        }
        // Chunks of an odd length are padded to an even one.
        pos = c.body + c.length + (c.length & 1);
    }
    if (format.id.isEmpty())
        return damaged(QStringLiteral("形式のチャンクがありません"));
    if (data.id.isEmpty()) {
        // Chunks beyond the RIFF chunk's length, which SDL never reads.
        if (pos < fileSize && pos >= searchEnd)
            return damaged(QStringLiteral("ファイル全体の長さが合いません"));
        return QStringLiteral("音のデータがありません");
    }

    // Every encoding SDL decodes has its sample size in the first 16 bytes.
    if (format.length < 16)
        return damaged(QStringLiteral("形式のチャンクが短すぎます"));
    const qint64 formatBytes = qMin<qint64>(format.length, kMaxFormatBytes);
    QByteArray fmt(formatBytes, Qt::Uninitialized);
    if (!f.seek(format.body) || f.read(fmt.data(), formatBytes) != formatBytes)
        return QStringLiteral("ファイルを読めません");
    const quint32 tag = le16(fmt.constData());
    const quint32 channels = le16(fmt.constData() + 2);
    const quint32 rate = le32(fmt.constData() + 4);
    const quint32 blockAlign = le16(fmt.constData() + 12);
    const quint32 bits = le16(fmt.constData() + 14);
    quint32 encoding = tag;
    if (tag == kExtensible) {
        // The encoding is the sub-format's GUID, which for the known ones
        // is the format tag followed by a fixed tail.
        static const unsigned char tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        if (formatBytes < 40 || le16(fmt.constData() + 16) < 22)
            return damaged(QStringLiteral("形式のチャンクが短すぎます"));
        encoding = std::memcmp(fmt.constData() + 26, tail, sizeof tail) == 0 ? le16(fmt.constData() + 24) : 0;
    }

    // SDL's samples for the data: of this format, and at most growth /
    // shrink times as many bytes.
    SDL_AudioFormat decoded;
    int growth = 1;
    int shrink = 1;
    switch (encoding) {
    case kPcm:
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return QStringLiteral("1 サンプルのビット数（%1）では再生できません").arg(bits);
        decoded = bits == 8 ? AUDIO_U8 : bits == 16 ? AUDIO_S16LSB : AUDIO_S32LSB;
        // SDL widens 24-bit samples to 32 bits.
        if (bits == 24) {
            growth = 4;
            shrink = 3;
        }
        break;
    case kFloat:
        if (bits != 32)
            return QStringLiteral("1 サンプルのビット数（%1）では再生できません").arg(bits);
        decoded = AUDIO_F32LSB;
        break;
    case kALaw:
    case kMuLaw:
        if (bits != 8)
            return QStringLiteral("1 サンプルのビット数（%1）では再生できません").arg(bits);
        decoded = AUDIO_S16SYS;
        growth = 2;
        break;
    case kMsAdpcm:
    case kImaAdpcm:
        if (bits != 4)
            return QStringLiteral("1 サンプルのビット数（%1）では再生できません").arg(bits);
        decoded = AUDIO_S16SYS;
        // Four bits a sample become sixteen; the block headers only take
        // from that.
        growth = 4;
        break;
    default:
        return QStringLiteral("この符号化形式（%1）は再生できません").arg(tag == kExtensible ? encoding : tag);
    }
    if (channels == 0 || channels > kMaxChannels)
        return QStringLiteral("チャンネル数（%1）では再生できません").arg(channels);
    if (rate < kMinRate || rate > kMaxRate)
        return QStringLiteral("サンプリング周波数（%1 Hz）では再生できません").arg(rate);
    if (encoding == kMsAdpcm || encoding == kImaAdpcm) {
        if (blockAlign == 0)
            return damaged(QStringLiteral("ブロックの大きさが合いません"));
    } else if (blockAlign * 8 != channels * bits) {
        return damaged(QStringLiteral("ブロックの大きさが合いません"));
    }

    // A data chunk that claims more than the file holds plays as far as its
    // whole blocks go; one that holds not even one block has been cut.
    const qint64 available = qMin<qint64>(data.length, fileSize - data.body);
    const qint64 wholeBlocks = available / blockAlign * blockAlign;
    if (available < qint64(data.length) && wholeBlocks == 0)
        return QStringLiteral("音のデータが途中で切れています");

    SDL_AudioCVT cvt;
    if (QString why = checkConversion(decoded, int(channels), int(rate), available / shrink * growth, device, cvt);
        !why.isEmpty())
        return why;

    // Only now, with its size known to be sound, are the samples read.
    wave.clear();
    wave.reserve(12 + 8 + formatBytes + 1 + 8 + available + 1);
    wave.append("RIFF");
    putLe32(wave, 0);
    wave.append("WAVE");
    wave.append("fmt ");
    putLe32(wave, quint32(formatBytes));
    wave.append(fmt);
    if (formatBytes & 1)
        wave.append('\0');
    wave.append("data");
    putLe32(wave, quint32(available));
    const qint64 at = wave.size();
    wave.resize(at + available);
    if (available > 0 && (!f.seek(data.body) || f.read(wave.data() + at, available) != available))
        return QStringLiteral("ファイルを読めません");
    if (available & 1)
        wave.append('\0');
    const quint32 riffLength = quint32(wave.size() - 8);
    for (int i = 0; i < 4; ++i)
        wave[4 + i] = char((riffLength >> (8 * i)) & 0xFF);
    return QString();
}

// The wave's samples in the device's format, or the reason why not.
QString convert(const SDL_AudioSpec& from, const Uint8* data, Uint32 length, const SDL_AudioSpec& to,
                std::vector<Uint8>& out)
{
    SDL_AudioCVT cvt;
    // Checked again on what SDL has decoded, right before the buffer is
    // taken.
    if (QString why = checkConversion(from.format, from.channels, from.freq, length, to, cvt); !why.isEmpty())
        return why;
    // A data chunk of no bytes converts to nothing (and SDL may hand over
    // no buffer at all for it).
    if (length == 0) {
        out.clear();
        return QString();
    }
    out.assign(size_t(length) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1), 0);
    std::memcpy(out.data(), data, length);
    if (!cvt.needed) {
        out.resize(length);
        return QString();
    }
    cvt.buf = out.data();
    cvt.len = int(length);
    if (SDL_ConvertAudio(&cvt) != 0)
        return QStringLiteral("この形式の音は音声装置に合わせて変換できません");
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
        return QStringLiteral("%1（%2）").arg(err, shown);
    Output& o = output();
    auto cannotPlay = [&](const QString& why) {
        return QStringLiteral("音声ファイルを再生できません（%1）：%2").arg(shown, why);
    };

    QByteArray wave;
    if (QString why = readWave(path, o.spec, wave); !why.isEmpty())
        return cannotPlay(why);
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The checks above cover what SDL refuses of the header; what is left
    // is an encoding's own data (an ADPCM block that does not fit its
    // format), which SDL describes in English only.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wave.constData(), int(wave.size())), 1, &wav, &data, &length))
        return cannotPlay(QStringLiteral("音のデータを読み取れません"));
    // The file's copy is not needed while the samples are converted.
    wave = QByteArray();
    std::vector<Uint8> samples;
    const QString convError = convert(wav, data, length, o.spec, samples);
    SDL_FreeWAV(data);
    if (!convError.isEmpty())
        return cannotPlay(convError);
    // A wave without samples is silence that has already ended.
    if (samples.empty())
        return QString();

    SDL_ClearQueuedAudio(o.device);
    if (SDL_QueueAudio(o.device, samples.data(), Uint32(samples.size())) != 0)
        return QStringLiteral("音声を音声装置に送れません（%1）").arg(shown);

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
