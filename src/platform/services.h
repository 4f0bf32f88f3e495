#pragma once
// Every outside effect of the program passes through one of these seams:
// the clock, random numbers, message boxes, ending the program, sound,
// starting another program, the printer.  main() installs the real ones; tests install
// fakes by assigning the members they need.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

class QPrinter;

// Button sets, icons and answers of a message box.  A button set and an icon
// are added into one argument, so their numbers do not overlap.
enum MsgButtons { MsgOk = 0, MsgOkCancel = 1, MsgYesNo = 4 };
enum MsgIcon { MsgNoIcon = 0, MsgCritical = 16, MsgQuestion = 32, MsgExclamation = 48, MsgInformation = 64 };
enum MsgAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Thrown by a test's fake end of the program, so that the code after the
// end does not run on.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

// The device of one print job, as the printer seam opens it.
struct PrintTarget {
    // A printer for the job: a system printer, or a PDF file; null when it
    // cannot be had, and `error` says why in Japanese.
    std::shared_ptr<QPrinter> device;
    QString error;
    // The PDF file the job writes ("" for a system printer).
    QString pdfFile;
    // Runs once the job has gone out whole, with its page count.
    std::function<void(int pages)> sent;
    // For a system printer: asked right after the device has sent the job,
    // whether the printer's queue took it; "" when it did, else why not
    // (in Japanese).  Empty where nothing needs asking.
    std::function<QString()> confirm;
    // Where a job goes that the queue did not take, with the reason
    // `confirm` gave: see refusedPrintTarget().
    std::function<PrintTarget(const QString& why)> refused;
};

struct Services {
    // The program folder, on which every file path is built.
    QString programFolder;
    // Local date and time of day.
    std::function<QDateTime()> now;
    // A number in [0, 1), and the seeding of its source.
    std::function<double()> random;
    std::function<void(quint32)> seedRandom;
    std::function<int(const QString& text, const QString& title, int buttonsAndIcon)> messageBox;
    // Ends the program at once; must not return.
    std::function<void()> endProgram;
    // Plays a wave file to its end while events keep running; returns "" on
    // success, else a text that says what failed.
    std::function<QString(const QString& path)> playWave;
    // Starts another program with an argument list (never a shell) in a
    // working folder; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& args, const QString& workDir)> startProgram;
    // Runs at the end of every yield, after the pending events: what the
    // learner does while a handler waits (a click, a key) arrives here in a
    // test, at the exact yield the test chooses.  Empty in the program.
    std::function<void()> duringYield;
    // The folder where print jobs become PDF files when the machine has no
    // printer ("<data root>印刷/", set once the data root is known).
    QString printFolder;
    // Opens the device of a print job that has this name.
    std::function<PrintTarget(const QString& jobName)> openPrintJob;
};

Services& services();
// Puts back the real implementations (main() and a test's clean-up use it).
void installRealServices();

// The real printer seam: the system's default printer, or, where the machine
// has none, a PDF file in `printFolder` that a message names once written.
// The printer's queue is asked first: one that takes no jobs gets none (the
// job is saved as with a refusal, above), and a stopped one is named in a
// message once it holds the job.  After the job has gone out, `confirm`
// checks that the queue has it.
PrintTarget systemPrintTarget(const QString& jobName);
// A job that the queue of printer `printerName` did not take, for `why`: it
// is written as the PDF file of a machine without a printer, and a message
// then names the printer, the reason and the file.  Null, with `error`
// saying all of that but the file, when no such file can be written.
PrintTarget refusedPrintTarget(const QString& printerName, const QString& why, const QString& jobName);
// A job written as a PDF file into `folder`, named by the date, the time and
// the job name (made safe as a file name).
PrintTarget pdfPrintTarget(const QString& folder, const QString& jobName);
// The file name of a PDF job: "yyyyMMdd_HHmmss_<name>.pdf", with every
// character of the name that could change the path replaced by "_".
QString printFileName(const QDateTime& when, const QString& jobName);

// Shorthands for the seams.
QDateTime now();
QDate today();
// Seconds since midnight, with the fraction of the second.
double secondsSinceMidnight();
// The same of one reading of the clock.  Where a date and a time of day are
// used together, read now() once and take both from it.
double secondsSinceMidnight(const QDateTime& t);
double rnd();
int msgBox(const QString& text, const QString& title = QString(), int buttonsAndIcon = MsgOk);
[[noreturn]] void endProgram();

// Runs pending events (timer ticks, clicks) and returns.
void yieldToEvents();
