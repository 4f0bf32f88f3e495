#include "services.h"

#include "soundplayer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <random>

Services& services()
{
    static Services s = [] {
        Services init;
        return init;
    }();
    return s;
}

namespace {
std::mt19937& engine()
{
    static std::mt19937 e(1);
    return e;
}

int realMessageBox(const QString& text, const QString& title, int flags)
{
    QMessageBox box;
    box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
    box.setText(text);
    switch (flags & 0xF0) {
    case MsgCritical: box.setIcon(QMessageBox::Critical); break;
    case MsgQuestion: box.setIcon(QMessageBox::Question); break;
    case MsgExclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (flags & 0x0F) {
    case MsgOkCancel: {
        auto* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
        box.exec();
        return box.clickedButton() == ok ? AnswerOk : AnswerCancel;
    }
    case MsgYesNo: {
        auto* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
        box.exec();
        return box.clickedButton() == yes ? AnswerYes : AnswerNo;
    }
    default:
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return AnswerOk;
    }
}
}

void installRealServices()
{
    Services& s = services();
    s.programFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    s.now = [] { return QDateTime::currentDateTime(); };
    s.random = [] { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); };
    s.seedRandom = [](quint32 seed) { engine().seed(seed); };
    s.messageBox = realMessageBox;
    s.endProgram = [] {
        // Everything the program writes is complete when it is written
        // (appends and whole-file replacements), so nothing is lost here.
        std::fflush(nullptr);
        std::_Exit(0);
    };
    s.playWave = playWaveFile;
    s.startProgram = [](const QString& program, const QStringList& args, const QString& workDir) {
        return QProcess::startDetached(program, args, workDir);
    };
    s.duringYield = nullptr;
}

QDateTime now() { return services().now(); }
QDate today() { return services().now().date(); }

double secondsSinceMidnight()
{
    return secondsSinceMidnight(services().now());
}

double secondsSinceMidnight(const QDateTime& t)
{
    return t.time().msecsSinceStartOfDay() / 1000.0;
}

double rnd() { return services().random(); }

int msgBox(const QString& text, const QString& title, int buttonsAndIcon)
{
    return services().messageBox(text, title, buttonsAndIcon);
}

void endProgram()
{
    services().endProgram();
    throw ProgramEnded();
}

void yieldToEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (services().duringYield) {
        // A copy: the hook may replace or clear itself.
        const std::function<void()> hook = services().duringYield;
        hook();
    }
}
