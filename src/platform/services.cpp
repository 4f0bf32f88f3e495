#include "services.h"

#include "printqueue.h"
#include "soundplayer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPdfWriter>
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
    t.pdf = std::make_shared<QPdfWriter>(file);
    t.pdf->setTitle(jobName);
    t.pdfFile = file;
    return t;
}

QString jobCheckText(const QString& printerName, const JobCheck& check)
{
    return (check.outcome == JobCheck::Refused
                ? QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした。")
                : QStringLiteral("プリンタ「%1」が印刷を受け付けたかどうか、確かめられませんでした。"))
               .arg(printerName)
        + QStringLiteral("\n理由: ") + check.why;
}

namespace {
const QString printTitle = QStringLiteral("印刷");

// A PDF file in place of a printer, for `reason` (told when even the file
// fails); `saved` is the message that names the written file.
PrintTarget fallbackPrintTarget(const QString& reason, const QString& jobName,
                                std::function<void(const QString& file)> saved)
{
    PrintTarget t = pdfPrintTarget(services().printFolder, jobName);
    if (!t.ready()) {
        t.error = reason + u'\n' + t.error;
        return t;
    }
    t.fallbackReason = reason;
    const QString file = t.pdfFile;
    t.sent = [saved = std::move(saved), file](int) { saved(QDir::toNativeSeparators(file)); };
    return t;
}
}

PrintTarget refusedPrintTarget(const QString& printerName, const QString& why, const QString& jobName)
{
    return fallbackPrintTarget(jobCheckText(printerName, {JobCheck::Refused, why}), jobName,
                               [printerName, why](const QString& file) {
                                   msgBox(QStringLiteral("プリンタ「%1」が印刷を受け付けないため、印刷内容を次のファイルに"
                                                         "保存しました。\n理由: %2\n%3")
                                              .arg(printerName, why, file),
                                          printTitle, MsgExclamation);
                               });
}

PrintTarget unconfirmedPrintTarget(const QString& printerName, const QString& why, const QString& jobName)
{
    return fallbackPrintTarget(jobCheckText(printerName, {JobCheck::Unknown, why}), jobName,
                               [printerName, why](const QString& file) {
                                   msgBox(QStringLiteral("プリンタ「%1」が印刷を受け付けたかどうか、確かめられませんでした。"
                                                         "\n理由: %2\n"
                                                         "念のため、印刷内容を次のファイルにも保存しました。"
                                                         "印刷されていないときは、このファイルを印刷してください。\n%3")
                                              .arg(printerName, why, file),
                                          printTitle, MsgExclamation);
                               });
}

PrintTarget unansweredPrintTarget(const QString& jobName)
{
    return fallbackPrintTarget(QStringLiteral("印刷の管理プログラム（CUPS）が応答しません。"), jobName,
                               [](const QString& file) {
                                   msgBox(QStringLiteral("印刷の管理プログラム（CUPS）が応答しないため、印刷内容を次の"
                                                         "ファイルに保存しました。\n")
                                              + file,
                                          printTitle, MsgExclamation);
                               });
}

namespace {
// What a print run found of the system's printer: looked up at its first
// job and kept for the others.
struct SystemPrinter {
    bool lookedUp = false;
    // The print system did not answer in time: it is not asked again.
    bool unanswered = false;
    // "" where the machine has no printer.
    QString name;
    // The printer's device, which every job of the run prints through; null
    // where it cannot be used, and `error` says why.
    std::shared_ptr<QPrinter> device;
    QString error;
};

std::shared_ptr<SystemPrinter>& openRun()
{
    static std::shared_ptr<SystemPrinter> run;
    return run;
}

int& openRuns()
{
    static int depth = 0;
    return depth;
}

void lookUp(SystemPrinter& p)
{
    p.lookedUp = true;
    // Qt's lookup waits minutes on a scheduler that takes the connection and
    // never answers: it is made only once the scheduler has answered a short
    // question.  A scheduler that is not there at all answers it at once.
    if (schedulerReply() == SchedulerReply::NoAnswer) {
        p.unanswered = true;
        return;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    if (info.isNull())
        return;
    p.name = info.printerName();
    p.device = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    if (!p.device->isValid()) {
        p.device.reset();
        p.error = QStringLiteral("プリンタ「%1」を使えません。").arg(p.name);
    }
}

// A mark that no other job carries, which ends the job's name: the job is
// found by it in the scheduler's list, whatever else of this user's stands
// there.
QString jobTag()
{
    static const QString process = QString::number(now().toSecsSinceEpoch(), 36) + u'-'
        + QString::number(QCoreApplication::applicationPid());
    static int count = 0;
    return QStringLiteral(" #%1-%2").arg(process).arg(++count);
}
}

PrintRun::PrintRun()
{
    if (openRuns()++ == 0)
        openRun() = std::make_shared<SystemPrinter>();
}

PrintRun::~PrintRun()
{
    if (--openRuns() == 0)
        openRun().reset();
}

PrintTarget systemPrintTarget(const QString& jobName)
{
    const std::shared_ptr<SystemPrinter> run = openRun() ? openRun() : std::make_shared<SystemPrinter>();
    if (!run->lookedUp)
        lookUp(*run);
    if (run->unanswered)
        return unansweredPrintTarget(jobName);
    if (run->name.isEmpty()) {
        PrintTarget t = pdfPrintTarget(services().printFolder, jobName);
        const QString file = t.pdfFile;
        t.sent = [file](int) {
            msgBox(QStringLiteral("プリンタが見つからないため、印刷内容を次のファイルに保存しました。\n")
                       + QDir::toNativeSeparators(file),
                   printTitle, MsgInformation);
        };
        return t;
    }
    const QString name = run->name;
    // Qt's print support hands the job over and says nothing when the queue
    // refuses it: the scheduler is asked before and after.
    const QueueState queue = queueState(name);
    if (queue.reply == SchedulerReply::NoAnswer) {
        run->unanswered = true;
        return unansweredPrintTarget(jobName);
    }
    if (queue.known && !queue.accepting)
        return refusedPrintTarget(name, notAcceptingReason(queue), jobName);
    PrintTarget t;
    if (!run->device) {
        t.error = run->error;
        return t;
    }
    t.device = run->device;
    const QString tag = jobTag();
    t.device->setDocName(jobName.trimmed().left(60) + tag);
    t.confirm = [run, name, tag] {
        // The answer to the sending first, before the next question
        // replaces it.
        const SendingAnswer sent = sendingAnswer();
        const JobListing listing = findJob(name, tag);
        if (listing.reply == SchedulerReply::NoAnswer)
            run->unanswered = true;
        return judgeJob(sent, listing);
    };
    t.instead = [name, jobName](const JobCheck& check) {
        return check.outcome == JobCheck::Refused ? refusedPrintTarget(name, check.why, jobName)
                                                  : unconfirmedPrintTarget(name, check.why, jobName);
    };
    if (queue.known && queue.stopped) {
        const QString message = queue.message;
        t.sent = [name, message](int) {
            QString text = QStringLiteral("プリンタ「%1」は停止しています。\n").arg(name);
            if (!message.isEmpty())
                text += QStringLiteral("理由: %1\n").arg(message);
            msgBox(text + QStringLiteral("印刷は、プリンタが再開されると始まります。"), printTitle, MsgExclamation);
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
