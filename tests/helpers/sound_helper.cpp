// A program that plays a sound on the real player (SDL's dummy driver in the
// tests).
//
//   sound_helper <wave file>
//       plays the wave, prints "played" and then waits in its event loop
//       until a signal ends it (giving up, exit code 9, when none comes:
//       helperwait.h);
//   sound_helper --once <wave file>
//       plays the wave and ends: "played" on standard output and status 0,
//       or the player's error text (UTF-8) on standard error and status 1.
//       The tests start it under a memory limit.
#include "platform/services.h"
#include "platform/soundplayer.h"
#include "helperwait.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installRealServices();
    const bool once = argc >= 2 && std::strcmp(argv[1], "--once") == 0;
    if (argc < (once ? 3 : 2))
        return 2;
    const QString error = playWaveFile(QString::fromLocal8Bit(argv[once ? 2 : 1]));
    if (once)
        shutDownSoundPlayer();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("played\n");
    std::fflush(stdout);
    if (once)
        return 0;
    QTimer::singleShot(kHelperWaitSeconds * 1000, [] { helperGivesUp("sound_helper", "no signal came to end it"); });
    return app.exec();
}
