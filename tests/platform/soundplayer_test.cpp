// The real wave player, on SDL's dummy audio driver (set by the test main).
#include "platform/soundplayer.h"
#include "soundset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>
#include <gtest/gtest.h>

namespace {
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

TEST(SoundPlayer, PlaysAWaveToItsEndWhileEventsRun)
{
    QTemporaryDir dir;
    // A folder with blanks in its name plays like any other.
    const QString wav = dir.path() + QStringLiteral("/音 フォルダ/ピン ポン.wav");
    writeBytes(wav, synthesiseWave({{880, 150}, {660, 150}}));
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(playWaveFile(wav), QString());
    EXPECT_GE(clock.elapsed(), 280) << "it returns at the end of the 300 ms sound";
    // Only a guard against a player that never returns: a loaded machine
    // may hold the process up for seconds.
    EXPECT_LT(clock.elapsed(), 30000);
    // The timer is due long before the sound ends, and the player yields up
    // to its end; a loaded machine may let fewer ticks through, never none.
    EXPECT_GE(ticks, 1) << "events ran while the sound played";
}

TEST(SoundPlayer, FailuresComeBackAsClearTexts)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/ない.wav");
    const QString missingText = playWaveFile(missing);
    EXPECT_TRUE(missingText.contains(QStringLiteral("音声ファイルがありません"))) << missingText.toStdString();
    EXPECT_TRUE(missingText.contains(QStringLiteral("ない.wav")));

    const QString bad = dir.path() + QStringLiteral("/壊れた.wav");
    writeBytes(bad, QByteArray("RIFF....WAVEnot really a wave file"));
    const QString badText = playWaveFile(bad);
    EXPECT_TRUE(badText.contains(QStringLiteral("再生できません"))) << badText.toStdString();

    // The folder itself, named like a wave file.
    const QString folder = dir.path() + QStringLiteral("/.wav");
    QDir().mkpath(folder);
    EXPECT_FALSE(playWaveFile(folder).isEmpty());
}

TEST(SoundPlayer, AWaveWithoutSamplesPlaysAsSilenceBesideAnOrdinaryOne)
{
    // A data chunk of no bytes is nothing to play, not a fault: no copy of
    // nothing (the sanitizer build checks that), and the player returns
    // at once.  The ordinary wave beside it still plays to its end.
    QTemporaryDir dir;
    struct Case { const char* name; std::vector<Tone> tones; int sampleRate; qint64 atLeastMs; };
    const Case cases[] = {
        {"empty.wav", {}, 22050, 0},
        {"empty-44k.wav", {}, 44100, 0},
        {"pin.wav", {{880, 120}}, 22050, 100},
        {"empty-again.wav", {}, 22050, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.path() + u'/' + QString::fromUtf8(c.name);
        writeBytes(wav, synthesiseWave(c.tones, c.sampleRate));
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(playWaveFile(wav), QString());
        EXPECT_GE(clock.elapsed(), c.atLeastMs);
        EXPECT_LT(clock.elapsed(), 30000) << "a player that never returns";
    }
}

TEST(SoundPlayer, SignalsStillEndTheProgramAfterASound)
{
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into an
    // event nobody reads: Ctrl+C and a shutdown would no longer end it.
    QTemporaryDir dir;
    const QString wav = dir.path() + QStringLiteral("/pin.wav");
    writeBytes(wav, synthesiseWave({{880, 50}}));
    for (int sig : {SIGTERM, SIGINT}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SOUND_HELPER), {wav});
        ASSERT_TRUE(p.waitForStarted(30000));
        ASSERT_TRUE(p.waitForReadyRead(30000)) << p.readAllStandardError().toStdString();
        ASSERT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("played"));
        ::kill(pid_t(p.processId()), sig);
        const bool ended = p.waitForFinished(10000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(ended) << "signal " << sig;
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "signal " << sig;
    }
}

// The screen does not answer the mouse while a sound plays: a click made
// then is dropped, and a key typed then is handled after the sound.  Once
// the sound has ended, clicks work again.
TEST(SoundPlayer, ClicksDuringASoundAreDroppedAndKeysHandledAfterIt)
{
    QTemporaryDir dir;
    const QString wav = dir.path() + QStringLiteral("/pin.wav");
    writeBytes(wav, synthesiseWave({{880, 300}}));
    QWidget form;
    auto* button = new QPushButton(QStringLiteral("O.K."), &form);
    button->setFocusPolicy(Qt::NoFocus);   // the keys stay with the box
    auto* edit = new QLineEdit(&form);
    edit->move(0, 40);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
    std::vector<QString> order;
    QObject::connect(button, &QPushButton::clicked, [&] { order.push_back(QStringLiteral("click")); });
    // Through the window, as the window system delivers them.
    auto clickAndType = [&] {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, button->geometry().center());
        QTest::keyClick(form.windowHandle(), Qt::Key_A);
    };
    int ticks = 0;
    QTimer::singleShot(40, [&] {
        ++ticks;
        clickAndType();
    });
    const QString error = playWaveFile(wav);
    order.push_back(QStringLiteral("sound ended"));
    ASSERT_EQ(error, QString());
    EXPECT_EQ(ticks, 1) << "timers run while the sound plays";
    EXPECT_EQ(edit->text(), QString()) << "the key waits for the end of the sound";
    QCoreApplication::processEvents();
    EXPECT_EQ(order, std::vector<QString>{QStringLiteral("sound ended")}) << "the click during the sound is dropped";
    EXPECT_EQ(edit->text(), QStringLiteral("a")) << "the key is not lost";

    clickAndType();
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("sound ended"), QStringLiteral("click")}))
        << "a click after the sound works";
    EXPECT_EQ(edit->text(), QStringLiteral("aa"));
}

namespace {
QByteArray le(quint64 v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

// A chunk whose header tells its true length (padded to an even one).
QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray out = QByteArray(id, 4) + le(quint64(body.size()), 4) + body;
    if (body.size() & 1)
        out.append('\0');
    return out;
}

// A chunk whose header claims a length, whatever follows it.
QByteArray chunkClaiming(const char* id, quint32 length, const QByteArray& body = {})
{
    return QByteArray(id, 4) + le(length, 4) + body;
}

QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + le(quint64(4 + chunks.size()), 4) + "WAVE" + chunks;
}

struct Format {
    quint32 tag = 1;
    quint32 channels = 1;
    quint32 rate = 22050;
    quint32 blockAlign = 2;
    quint32 bits = 16;
    QByteArray extra;
};

QByteArray fmtBody(const Format& f)
{
    return le(f.tag, 2) + le(f.channels, 2) + le(f.rate, 4) + le(quint64(f.rate) * f.blockAlign, 4)
        + le(f.blockAlign, 2) + le(f.bits, 2) + f.extra;
}

// 100 ms of a tone, 16-bit mono at 22050 Hz: the samples of the ordinary
// wave of the cases below.
QByteArray toneSamples()
{
    return synthesiseWave({{880, 100}}).mid(44);
}

// An ordinary wave whose format is f, with chunks before its data chunk.
QByteArray waveOf(const Format& f, const QByteArray& samples = toneSamples(), const QByteArray& before = {})
{
    return riff(chunk("fmt ", fmtBody(f)) + before + chunk("data", samples));
}

// The ordinary wave with the field of `bytes` bytes at offset `at` set.
QByteArray patched(int at, quint32 value, int bytes = 4)
{
    QByteArray w = waveOf(Format{});
    w.replace(at, bytes, le(value, bytes));
    return w;
}

// What the player said about one file in a process of its own, started
// under a limit on its memory: a player that lets a header figure decide an
// allocation is refused it (and ends, or says so in the library's words),
// instead of growing for a minute and ending the machine's patience.
struct Outcome {
    bool ended = false;
    bool crashed = false;
    int status = -1;
    QString out;
    QString err;
};

Outcome playInChild(const QString& wav)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of address space for itself,
    // so its own limit on one allocation stands in for the process's.
    QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty())
        asan += u':';
    // The child's leaks at its end are not what it is here for.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + QStringLiteral("max_allocation_size_mb=512:allocator_may_return_null=0:detect_leaks=0"));
#else
    // The helper takes about 100 MiB of address space before its first
    // sound; the damaged headers below asked for 1.5 to 4 GiB.
    constexpr rlim_t kLimit = rlim_t(768) << 20;
    p.setChildProcessModifier([] {
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_AS, &limit);
    });
#endif
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SOUND_HELPER), {QStringLiteral("--once"), wav});
    Outcome o;
    if (!p.waitForStarted(30000))
        return o;
    // A sound here lasts 100 ms; a minute means the player is playing what
    // a damaged header made of it (a 100 Hz rate, hours of sound).
    o.ended = p.waitForFinished(60000);
    if (!o.ended) {
        p.kill();
        p.waitForFinished();
    }
    o.crashed = p.exitStatus() == QProcess::CrashExit;
    o.status = p.exitCode();
    o.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    o.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return o;
}

// The words of the text other than the file's path: Japanese, but for the
// names of the file type and the unit.
QStringList englishWords(QString text, const QString& path)
{
    text.remove(QDir::toNativeSeparators(path));
    QStringList words;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (w != QLatin1String("WAV") && w != QLatin1String("Hz"))
            words << w;
    }
    return words;
}

struct FileCase {
    const char* name;
    QByteArray bytes;
    // "" when the file plays, else what the message says is wrong.
    const char* told;
};

void expectEachPlaysOrIsTold(const std::vector<FileCase>& cases)
{
    QTemporaryDir dir;
    int n = 0;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.path() + QStringLiteral("/音%1.wav").arg(++n);
        writeBytes(wav, c.bytes);
        const Outcome o = playInChild(wav);
        if (!o.ended || o.crashed) {
            ADD_FAILURE() << (o.ended ? "the player ended abnormally: " : "the player held on for a minute: ")
                          << o.err.toStdString();
            continue;
        }
        if (QLatin1String(c.told).isEmpty()) {
            EXPECT_EQ(o.status, 0) << o.err.toStdString();
            EXPECT_EQ(o.out, QStringLiteral("played"));
            continue;
        }
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.err.startsWith(QStringLiteral("音声ファイルを再生できません（%1）：")
                                         .arg(QDir::toNativeSeparators(wav))))
            << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.told))) << o.err.toStdString();
        EXPECT_EQ(englishWords(o.err, wav), QStringList()) << o.err.toStdString();
    }
}
}

// A wave's header gives its rate, channels, sample size and chunk lengths;
// a damaged one gives anything.  Each such file either plays or is told,
// and none makes the player take more memory than a real sound needs (the
// child process's limit would refuse it).  The good waves beside them, in
// the formats sound editors write, still play.
TEST(SoundPlayer, HeaderFiguresDecideNoAllocationWithoutALimit)
{
    const QByteArray tone = toneSamples();
    const QByteArray imaBlock(256, '\0');
    // Eleven minutes of 8 kHz 8-bit sound: an honest header, longer than
    // any sound the program plays.
    const QByteArray elevenMinutes(11 * 60 * 8000, char(0x80));
    const std::vector<FileCase> cases = {
        {"the ordinary wave", waveOf(Format{}), ""},
        {"the demo's own wave", synthesiseWave({{880, 100}}), ""},
        {"8-bit stereo at 11025 Hz", waveOf({1, 2, 11025, 2, 8, {}}, QByteArray(2205, char(0x80))), ""},
        {"24-bit at 48000 Hz", waveOf({1, 1, 48000, 3, 24, {}}, QByteArray(3 * 4800, '\0')), ""},
        {"32-bit float stereo at 44100 Hz", waveOf({3, 2, 44100, 8, 32, {}}, QByteArray(8 * 4410, '\0')), ""},
        {"extensible 16-bit",
         waveOf({0xFFFE, 1, 22050, 2, 16,
                 le(22, 2) + le(16, 2) + le(4, 4) + QByteArray::fromHex("0100000000001000800000aa00389b71")},
                tone),
         ""},
        {"A-law at 8000 Hz", waveOf({6, 1, 8000, 1, 8, {}}, QByteArray(800, char(0xD5))), ""},
        {"IMA ADPCM", waveOf({0x11, 1, 22050, 256, 4, le(2, 2) + le(505, 2)}, imaBlock + imaBlock + imaBlock), ""},
        {"a real LIST chunk of 1 MiB before the data",
         waveOf(Format{}, tone, chunk("LIST", QByteArray(1 << 20, 'x'))), ""},
        {"an odd chunk padded before the data", waveOf(Format{}, tone, chunk("junk", "abc")), ""},
        {"a RIFF length of 0", patched(4, 0), ""},
        // Plays as far as its samples go, as before.
        {"a data size past the file's end", patched(40, 0xFFFFFFF0u), ""},

        {"a rate of 1 Hz", patched(24, 1), "サンプリング周波数（1 Hz）"},
        {"a rate of 2 Hz", patched(24, 2), "サンプリング周波数（2 Hz）"},
        {"a rate of 100 Hz", patched(24, 100), "サンプリング周波数（100 Hz）"},
        {"a rate of 0", patched(24, 0), "サンプリング周波数（0 Hz）"},
        {"a rate of 0xFFFFFFFF", patched(24, 0xFFFFFFFFu), "サンプリング周波数（4294967295 Hz）"},
        {"0 channels", patched(22, 0, 2), "チャンネル数（0）"},
        {"65535 channels", patched(22, 65535, 2), "チャンネル数（65535）"},
        {"a block alignment of 0", patched(32, 0, 2), "ヘッダーが壊れています"},
        {"0 bits a sample", patched(34, 0, 2), "ビット数（0）"},
        {"64 bits a sample", patched(34, 64, 2), "ビット数（64）"},
        {"an fmt chunk of 0xFFFFFFFF bytes", patched(16, 0xFFFFFFFFu), "ヘッダーが壊れています"},
        {"a LIST chunk past the file's end before the data",
         waveOf(Format{}, tone, chunkClaiming("LIST", 0x7FFFFFF0u)), "ヘッダーが壊れています"},
        {"eleven minutes of sound", waveOf({1, 1, 8000, 1, 8, {}}, elevenMinutes), "長すぎ"},
    };
    expectEachPlaysOrIsTold(cases);
}

// What the learner reads when a sound cannot be played names the file and
// says in Japanese what is wrong with it, never the library's English.
TEST(SoundPlayer, FailuresSayInJapaneseWhatIsWrongWithTheFile)
{
    const QByteArray fmt = chunk("fmt ", fmtBody(Format{}));
    const std::vector<FileCase> cases = {
        {"the ordinary wave", waveOf(Format{}), ""},
        {"a text file", QByteArray("音の名前の一覧\r\n"), "WAV 形式の音声ファイルではありません"},
        {"an empty file", QByteArray(), "WAV 形式の音声ファイルではありません"},
        {"no data chunk", riff(fmt), "音のデータがありません"},
        {"a data chunk that ends with its header", riff(fmt + chunkClaiming("data", 4410)), "音のデータが途中で切れています"},
        {"no fmt chunk", riff(chunk("data", toneSamples())), "ヘッダーが壊れています"},
        {"an fmt chunk after the data", riff(chunk("data", toneSamples()) + fmt), "ヘッダーが壊れています"},
        {"a short fmt chunk", riff(chunk("fmt ", fmtBody(Format{}).left(14)) + chunk("data", toneSamples())),
         "ヘッダーが壊れています"},
        // The data chunk is there, behind a header that hides it.
        {"an fmt chunk of 0xFFFFFFFF bytes", patched(16, 0xFFFFFFFFu), "チャンクの長さがファイルの終わりを越えています"},
        {"a long LIST chunk before the data", waveOf(Format{}, toneSamples(), chunkClaiming("LIST", 1 << 20)),
         "チャンクの長さがファイルの終わりを越えています"},
        {"a RIFF length that leaves the data out", patched(4, 4 + 24), "ヘッダーが壊れています"},
        {"MPEG layer 3", waveOf({0x55, 1, 22050, 1, 0, {}}), "符号化形式"},
        {"a block alignment that does not fit", patched(32, 3, 2), "ヘッダーが壊れています"},
    };
    expectEachPlaysOrIsTold(cases);

    // Told before the file is read.
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/ない.wav");
    const QString text = playWaveFile(missing);
    EXPECT_EQ(text, QStringLiteral("音声ファイルがありません（%1）").arg(QDir::toNativeSeparators(missing)));
}
