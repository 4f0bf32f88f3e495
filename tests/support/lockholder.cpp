#include "lockholder.h"

#include "foundation/gradefile.h"
#include "foundation/waitwhileyielding.h"
#include "platform/inputhold.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

std::unique_ptr<QProcess> holdGradeFileLock(const QString& folder)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(GRADEFILE_HELPER), {QStringLiteral("hold"), folder});
    EXPECT_TRUE(p->waitForStarted());
    while (!p->canReadLine() && p->waitForReadyRead(5000)) {
    }
    EXPECT_EQ(p->readLine().trimmed(), QByteArray("locked"));
    return p;
}

void releaseGradeFileLock(QProcess& holder)
{
    holder.write("release\n");
    holder.closeWriteChannel();
}

void inputWhileGradeFileBusy(bool busy, const QString& folder, const std::function<void()>& first,
                             const std::function<void()>& meanwhile)
{
    gradeFileRetryWait = [](int) { waitWhileYielding(20); };
    std::unique_ptr<QProcess> holder;
    if (busy)
        holder = holdGradeFileLock(folder);
    bool done = false;
    // Runs inside the wait when the file is held, after `first` otherwise.
    QTimer::singleShot(0, [&] {
        if (holder)
            releaseGradeFileLock(*holder);
        meanwhile();
        done = true;
    });
    first();
    // Input that is never handed on would leave this loop waiting for events
    // that do not come: past the deadline the test fails instead.
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&late] { late = true; });
    deadline.start(60000);
    while ((!done || inputHeld()) && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_FALSE(late) << "the input was still not handled after 60 s";
    if (holder) {
        EXPECT_TRUE(holder->state() == QProcess::NotRunning || holder->waitForFinished(10000));
        EXPECT_EQ(holder->exitCode(), 0);
    }
    gradeFileRetryWait = waitWhileYielding;
}
