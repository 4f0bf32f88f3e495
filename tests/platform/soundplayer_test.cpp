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
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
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
