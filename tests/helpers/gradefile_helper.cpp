// Another "machine" for the grade-file tests: a separate process that
// appends records or holds the whole-file lock.
//
//   gradefile_helper append <data folder> <learner> <count> <retry wait ms> [pause us]
//       appends count records of the learner, results 1..count, pausing
//       between two appends when asked
//   gradefile_helper appenduntil <data folder> <learner> <retry wait ms> <pause us>
//       appends records of the learner, results 1, 2, 3 and on, pausing
//       between two appends, until a line (or the end) comes on its standard
//       input; then prints "appended N"
//   gradefile_helper hold <data folder>
//       takes the lock, prints "locked", holds it until a line (or the end)
//       comes on its standard input, releases
//   gradefile_helper edit <data folder> <learner> <deletes> <changes> <retry wait ms>
//       the teacher's corrections, one at a time: deletes the records of the
//       learner with results 1..deletes, then changes those with results
//       deletes+1..deletes+changes to learner+1 and result + 100000; each
//       record is found by its content just before it is corrected.  Prints
//       "started"; before each correction waits until another machine has
//       appended since the previous one (the first: since the start), so
//       that appends land between every two corrections; prints "corrected"
//       after the last
//   gradefile_helper deleteloop <data folder>
//       prints "started", then deletes record 1 again and again until killed
//   gradefile_helper delete <data folder> <record>
//       the teacher's deletion of one record, as read just before; prints
//       "deleted", or "refused" and the message on the next line (exit 7)
//
// A wait for the test or another machine that never ends is a fault: the
// helper then gives up with a message and exit code 9 (helperwait.h).
#include "foundation/gradefile.h"
#include "foundation/state.h"
#include "platform/filelock.h"
#include "platform/services.h"
#include "helperwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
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
        const ulong pauseUs = args.size() >= 7 ? args[6].toULong() : 0;
        gradeFileRetryWait = [waitMs](int) { QThread::msleep(ulong(waitMs)); };
        G.currentLearner = qint16(learner);
        for (int i = 1; i <= count; ++i) {
            G.currentStep = qint16(1 + i % kMaxStep);
            G.resultTime = i;
            Main1::AppendGradeRecord();
            if (pauseUs)
                QThread::usleep(pauseUs);
        }
        return 0;
    }
    if (args.size() >= 6 && args[1] == QLatin1String("appenduntil")) {
        G.progDataFolder = args[2] + u'/';
        const int learner = args[3].toInt(), waitMs = args[4].toInt();
        const ulong pauseUs = args[5].toULong();
        gradeFileRetryWait = [waitMs](int) { QThread::msleep(ulong(waitMs)); };
        G.currentLearner = qint16(learner);
        const QDeadlineTimer deadline(kHelperWaitSeconds * 1000);
        int appended = 0;
        while (!standardInputReady(0)) {
            if (deadline.hasExpired())
                helperGivesUp("gradefile_helper appenduntil", "no line came to stop the appends");
            ++appended;
            G.currentStep = qint16(1 + appended % kMaxStep);
            G.resultTime = appended;
            Main1::AppendGradeRecord();
            QThread::usleep(pauseUs);
        }
        std::printf("appended %d\n", appended);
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
        waitForLine("gradefile_helper hold", "no line came to release the lock");
        unlockWholeFile(f.handle());
        return 0;
    }
    if (args.size() >= 7 && args[1] == QLatin1String("edit")) {
        G.progDataFolder = args[2] + u'/';
        const int learner = args[3].toInt(), deletes = args[4].toInt(), changes = args[5].toInt(),
                  waitMs = args[6].toInt();
        gradeFileRetryWait = [waitMs](int) { QThread::msleep(ulong(waitMs)); };
        // Finds the record of the learner with the result, as the teacher
        // finds a line in the list.
        auto find = [learner](int result, qint64& at, QByteArray& bytes) {
            const QByteArray all = readWholeGradeFile();
            for (qint64 r = 0; r < all.size() / kGradeRecordSize; ++r) {
                const GradeRecord g = decodeGradeRecord(all.constData() + r * kGradeRecordSize);
                if (g.learner == learner && g.result == result) {
                    at = r + 1;
                    bytes = all.mid(r * kGradeRecordSize, kGradeRecordSize);
                    return true;
                }
            }
            return false;
        };
        auto records = [] { return readWholeGradeFile().size() / kGradeRecordSize; };
        // Returns once the file holds more records than `count`.
        auto waitForAnAppend = [&records](qint64 count) {
            const QDeadlineTimer deadline(kHelperWaitSeconds * 1000);
            while (records() <= count) {
                if (deadline.hasExpired())
                    helperGivesUp("gradefile_helper edit", "no other machine appended");
                QThread::usleep(500);
            }
        };
        qint64 count = records();
        std::printf("started\n");
        std::fflush(stdout);
        for (int k = 1; k <= deletes + changes; ++k) {
            waitForAnAppend(count);
            // Only this process deletes, so a record found stays where it
            // is; a refusal would be a fault.
            qint64 at = 0;
            QByteArray bytes;
            if (!find(k, at, bytes))
                return 5;
            if (k <= deletes) {
                if (!deleteGradeRecord(at, bytes))
                    return 6;
            } else {
                GradeRecord g = decodeGradeRecord(bytes.constData());
                g.learner = qint16(learner + 1);
                g.result += 100000;
                if (!changeGradeRecord(at, bytes, g))
                    return 6;
            }
            count = records();
        }
        std::printf("corrected\n");
        return 0;
    }
    if (args.size() >= 3 && args[1] == QLatin1String("deleteloop")) {
        G.progDataFolder = args[2] + u'/';
        std::printf("started\n");
        std::fflush(stdout);
        // Killed within a fraction of a second by the test; looping on after
        // the deadline would mean the test never came to it.
        const QDeadlineTimer deadline(kHelperWaitSeconds * 1000);
        for (;;) {
            if (deadline.hasExpired())
                helperGivesUp("gradefile_helper deleteloop", "no kill came");
            GradeFile f = OpenGradeFile(GradeFileReadOnly);
            GradeRecord first;
            if (!f.get(1, first))
                return 0;
            f.close();
            deleteGradeRecord(1, encodeGradeRecord(first));
        }
    }
    if (args.size() >= 4 && args[1] == QLatin1String("delete")) {
        G.progDataFolder = args[2] + u'/';
        const qint64 r = args[3].toLongLong();
        GradeFile f = OpenGradeFile(GradeFileReadOnly);
        GradeRecord g;
        if (!f.get(r, g))
            return 5;
        f.close();
        try {
            if (!deleteGradeRecord(r, encodeGradeRecord(g)))
                return 6;
        } catch (const GradeFileError& e) {
            std::printf("refused\n%s\n", e.description().toUtf8().constData());
            return 7;
        }
        std::printf("deleted\n");
        return 0;
    }
    std::fprintf(stderr, "usage: gradefile_helper append <folder> <learner> <count> <wait ms> [pause us] | appenduntil <folder> <learner> <wait ms> <pause us> | hold <folder> | edit <folder> <learner> <deletes> <changes> <wait ms> | deleteloop <folder> | delete <folder> <record>\n");
    return 2;
}
