#include "waitwhileyielding.h"

#include "platform/inputhold.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>

void waitWhileYielding(int ms)
{
    if (!QCoreApplication::instance()) {
        QThread::msleep(ulong(std::max(ms, 0)));
        return;
    }
    // Timers tick and the screen paints; the user's clicks and keys wait
    // until the handler that waits has finished.
    InputHold hold;
    QEventLoop loop;
    QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
    loop.exec();
}
