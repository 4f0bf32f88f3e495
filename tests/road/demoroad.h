#pragma once
// The road tests run the program on a demo installation laid out in the
// test's own folder, with every form registered and the demo's sounds.
#include "app/registerforms.h"
#include "demolayout.h"
#include "platform/services.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <functional>

class DemoRoad : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerForms();
        layOutDemo(path(QStringLiteral("demo")), QString(), QStringLiteral(EDITIONS_SOURCE_DIR));
        startFrom(QStringLiteral("Talvora"));
    }

    // Installs the edition and makes its demo folder the program folder.
    void startFrom(const QString& edition)
    {
        useEdition(edition);
        services().programFolder = path(QStringLiteral("demo/") + edition);
    }

    // Lets the program run, timers included, until the condition holds.
    // The deadline only guards against a hang: a loaded machine may take
    // long over the few seconds the timers need.
    static bool runUntil(const std::function<bool()>& done, int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return done();
    }
};
