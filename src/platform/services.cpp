#include "services.h"

#include "printqueue.h"
#include "soundplayer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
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
    s.openPrintJob = systemPrintTarget;
}

QString printFileName(const QDateTime& when, const QString& jobName)
{
    // A job name may hold any text its caller gives (a person's name, say):
    // nothing in it may climb out of the folder or hide in control
    // characters.
    QString safe;
    for (const QChar c : jobName) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            safe += u'_';
        else
            safe += c;
    }
    safe = safe.trimmed().left(60);
    if (safe.isEmpty())
        safe = QStringLiteral("印刷");
    return when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + u'_' + safe + QStringLiteral(".pdf");
}

PrintTarget pdfPrintTarget(const QString& folder, const QString& jobName)
{
    PrintTarget t;
    if (folder.isEmpty()) {
        t.error = QStringLiteral("印刷ファイルの保存先が決まっていません。");
        return t;
    }
    if (!QDir().mkpath(folder)) {
        t.error = QStringLiteral("印刷ファイルの保存先フォルダを作れません。\n") + QDir::toNativeSeparators(folder);
        return t;
    }
    // Two jobs in one second keep both files.
    const QString name = printFileName(now(), jobName);
    QString file = QDir(folder).filePath(name);
    for (int n = 2; QFile::exists(file); ++n)
        file = QDir(folder).filePath(name.chopped(4) + u'_' + QString::number(n) + QStringLiteral(".pdf"));
    t.device = std::make_shared<QPrinter>(QPrinter::HighResolution);
    t.device->setOutputFormat(QPrinter::PdfFormat);
    t.device->setOutputFileName(file);
    t.device->setDocName(jobName);
    t.pdfFile = file;
    return t;
}

PrintTarget refusedPrintTarget(const QString& printerName, const QString& why, const QString& jobName)
{
    const QString refusal = QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした。\n理由: %2").arg(printerName, why);
    PrintTarget t = pdfPrintTarget(services().printFolder, jobName);
    if (!t.device) {
        t.error = refusal + u'\n' + t.error;
        return t;
    }
    const QString file = t.pdfFile;
    t.sent = [printerName, why, file](int) {
        msgBox(QStringLiteral("プリンタ「%1」が印刷を受け付けないため、印刷内容を次のファイルに保存しました。\n理由: %2\n%3")
                   .arg(printerName, why, QDir::toNativeSeparators(file)),
               QStringLiteral("印刷"), MsgExclamation);
    };
    return t;
}

PrintTarget systemPrintTarget(const QString& jobName)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    if (info.isNull()) {
        PrintTarget t = pdfPrintTarget(services().printFolder, jobName);
        const QString file = t.pdfFile;
        t.sent = [file](int) {
            msgBox(QStringLiteral("プリンタが見つからないため、印刷内容を次のファイルに保存しました。\n")
                       + QDir::toNativeSeparators(file),
                   QStringLiteral("印刷"), MsgInformation);
        };
        return t;
    }
    const QString name = info.printerName();
    // Qt's print support hands the job over and says nothing when the queue
    // refuses it: the scheduler is asked before and after.
    const QueueState queue = queueState(name);
    if (queue.known && !queue.accepting)
        return refusedPrintTarget(name, notAcceptingReason(queue), jobName);
    PrintTarget t;
    t.device = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    if (!t.device->isValid()) {
        t.device.reset();
        t.error = QStringLiteral("プリンタ「%1」を使えません。").arg(name);
        return t;
    }
    t.device->setDocName(jobName);
    const int before = lastJobNumber(name);
    t.confirm = [name, before] { return jobReachedQueue(name, before); };
    t.refused = [name, jobName](const QString& why) { return refusedPrintTarget(name, why, jobName); };
    if (queue.known && queue.stopped) {
        const QString message = queue.message;
        t.sent = [name, message](int) {
            QString text = QStringLiteral("プリンタ「%1」は停止しています。\n").arg(name);
            if (!message.isEmpty())
                text += QStringLiteral("理由: %1\n").arg(message);
            msgBox(text + QStringLiteral("印刷は、プリンタが再開されると始まります。"), QStringLiteral("印刷"),
                   MsgExclamation);
        };
    }
    return t;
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
