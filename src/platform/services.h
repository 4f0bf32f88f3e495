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

class QPdfWriter;
class QPrinter;

// Button sets, icons and answers of a message box.  A box is asked for with
// one code, the sum of a button set and an icon (MsgYesNo + MsgQuestion is
// 36), so the two kinds of value never share a bit.
enum MsgButtons { MsgOk = 0, MsgOkCancel = 1, MsgYesNo = 4 };
enum MsgIcon { MsgNoIcon = 0, MsgCritical = 16, MsgQuestion = 32, MsgExclamation = 48, MsgInformation = 64 };
enum MsgAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Thrown by a test's fake end of the program, so that the code after the
// end does not run on.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("program ended") {}
};

// What the print system says of a job after it was sent.
struct JobCheck {
    enum Outcome {
        // The queue has it: waiting, printing or printed.
        Reached,
        // The scheduler refused it or threw it away: it will not print.
        Refused,
        // The print system did not say what became of it: it may print or
        // not.
        Unknown,
    };
    Outcome outcome = Reached;
    // Why, for Refused and Unknown, in Japanese.
    QString why;
};

// The device of one print job, as the printer seam opens it.
struct PrintTarget {
    // The device of the job: a system printer, or the writer of a PDF file
    // (which `pdfFile` names); neither when none can be had, and `error`
    // says why in Japanese.  A PDF file has a writer of its own: making a
    // QPrinter, even one that writes PDF, asks the print system for its
    // default printer, which waits minutes where the print system takes
    // the connection and never answers.
    std::shared_ptr<QPrinter> device;
    std::shared_ptr<QPdfWriter> pdf;
    QString error;
    QString pdfFile;
    // For a PDF file written in place of a printer: why (the printer's
    // refusal, a print system that did not answer), told before the reason
    // where the file cannot be written either.
    QString fallbackReason;
    // Runs once the job has gone out whole, with its page count.
    std::function<void(int pages)> sent;
    // For a system printer: asked right after the device has sent the job,
    // what became of it.  Empty where nothing needs asking.
    std::function<JobCheck()> confirm;
    // Where a job goes that `confirm` did not find surely taken: see
    // refusedPrintTarget() and unconfirmedPrintTarget().
    std::function<PrintTarget(const JobCheck& check)> instead;

    bool ready() const { return device || pdf; }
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
    // user does while a handler waits (a click, a key) arrives here in a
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
// The printer is looked up once per print run (see PrintRun), and only once
// the print system has answered a short question: one that does not answer
// within a few seconds gets no more questions in the run, and every job of
// the run is kept as with unansweredPrintTarget().  The printer's queue is
// asked first: one that takes no jobs gets none (the job is saved as with a
// refusal, below), and a stopped one is named in a message once it holds
// the job.  After the job has gone out, `confirm` looks for it in the queue.
PrintTarget systemPrintTarget(const QString& jobName);
// One press of a print button, however many jobs it sends: while one is
// open, the system's printer is looked up once for all of them, and a print
// system that did not answer in time is not asked again.  Runs may nest; the
// outermost counts.  A job sent while none is open is a run of its own.
class PrintRun {
public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
};
// A job that the queue of printer `printerName` did not take, for `why`: it
// is written as the PDF file of a machine without a printer, and a message
// then names the printer, the reason and the file.  Null, with `error`
// saying all of that but the file, when no such file can be written.
PrintTarget refusedPrintTarget(const QString& printerName, const QString& why, const QString& jobName);
// A job sent to printer `printerName` that the print system did not say it
// took, for `why`: it is written as a PDF file too, and a message says that
// it may print or not, and names the file.
PrintTarget unconfirmedPrintTarget(const QString& printerName, const QString& why, const QString& jobName);
// A job that goes nowhere near the print system, which did not answer in
// time: it is written as a PDF file, and a message says so and names it.
PrintTarget unansweredPrintTarget(const QString& jobName);
// What a check that a job did not reach printer `printerName` says, for a
// message: the printer, what happened, and why.
QString jobCheckText(const QString& printerName, const JobCheck& check);
// A job written as a PDF file into `folder`, named by the date, the time and
// the job name (made safe as a file name).
PrintTarget pdfPrintTarget(const QString& folder, const QString& jobName);
// The file name of a PDF job: "yyyyMMdd_HHmmss_<name>.pdf", with every
// character of the name that could change the path replaced by "_".
QString printFileName(const QDateTime& when, const QString& jobName);

// Shorthands for the seams.
QDateTime now();
QDate today();
// Seconds since local midnight, with the fraction of a second to the
// millisecond: 13:00:00.250 is 46800.25.
double secondsSinceMidnight();
// The same of one reading of the clock.  Where a date and a time of day are
// used together, read now() once and take both from it.
double secondsSinceMidnight(const QDateTime& t);
double rnd();
int msgBox(const QString& text, const QString& title = QString(), int buttonsAndIcon = MsgOk);
[[noreturn]] void endProgram();

// Runs pending events (timer ticks, clicks) and returns.
void yieldToEvents();
