// A program that has played a sound: plays one short wave on the real
// player (SDL's dummy driver in the tests), prints "played" and then waits
// in its event loop until a signal ends it (giving up, exit code 9, when
// none comes: helperwait.h).
//
//   sound_helper <wave file>
#include "platform/services.h"
#include "platform/soundplayer.h"
#include "helperwait.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installRealServices();
    if (argc < 2)
        return 2;
    const QString error = playWaveFile(QString::fromLocal8Bit(argv[1]));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("played\n");
    std::fflush(stdout);
    QTimer::singleShot(kHelperWaitSeconds * 1000, [] { helperGivesUp("sound_helper", "no signal came to end it"); });
    return app.exec();
}
