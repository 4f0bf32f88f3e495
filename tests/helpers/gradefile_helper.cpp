// Another "machine" for the grade-file tests: a separate process that
// appends records or holds the whole-file lock.
//
//   gradefile_helper append <data folder> <learner> <count> <retry wait ms>
//       appends count records of the learner, results 1..count
//   gradefile_helper hold <data folder>
//       takes the lock, prints "locked", holds it until a line (or the end)
//       comes on its standard input, releases
#include "foundation/gradefile.h"
#include "foundation/state.h"
#include "platform/filelock.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    installRealServices();
    services().messageBox = [](const QString& text, const QString&, int) {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
        return int(AnswerOk);
    };
    services().endProgram = [] { std::_Exit(3); };
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args[1] == QLatin1String("append")) {
        G.progDataFolder = args[2] + u'/';
        const int learner = args[3].toInt(), count = args[4].toInt(), waitMs = args[5].toInt();
        gradeFileRetryWait = [waitMs](int) { QThread::msleep(ulong(waitMs)); };
        G.currentLearner = qint16(learner);
        for (int i = 1; i <= count; ++i) {
            G.currentStep = qint16(1 + i % kMaxStep);
            G.resultTime = i;
            Main1::AppendGradeRecord();
        }
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("hold")) {
        G.progDataFolder = args[2] + u'/';
        GradeFile f = OpenGradeFile();
        if (tryLockWholeFile(f.handle(), LockKind::Exclusive) != LockResult::Locked)
            return 4;
        std::printf("locked\n");
        std::fflush(stdout);
        // Held until the test says so, however slowly either process runs.
        char line[64];
        (void)std::fgets(line, sizeof line, stdin);
        unlockWholeFile(f.handle());
        return 0;
    }
    std::fprintf(stderr, "usage: gradefile_helper append <folder> <learner> <count> <wait ms> | hold <folder>\n");
    return 2;
}
