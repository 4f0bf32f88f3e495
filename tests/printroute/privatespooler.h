#pragma once
// A print spooler of the test's own: CUPS's scheduler started in the
// foreground with its configuration, socket, spool and logs in a temporary
// folder of its own, and one queue, the default printer, that writes what
// it is sent to a file in that folder.  The queue's printer description
// takes PDF as it is and any paper size (as PDF print queues do).  It keeps
// each job's document in the spool after printing, so that every job of a
// run can be read back; the queue's file holds the last one.
//
//     PrivateSpooler spooler;
//     if (!spooler.start())
//         GTEST_SKIP() << spooler.whyNot().toStdString();
//     ... print through the program's real printer seam ...
//     ASSERT_TRUE(spooler.waitForJobs(3)) << spooler.whyNot().toStdString();
//
// The test program talks to it through CUPS_SERVER and libcups's server
// (cupsSetServer(): libcups reads CUPS_SERVER once a process), both set by
// start() for this process only and put back when it goes, so that every
// spooler of a test program is reached in turn; a system scheduler is never
// touched.  The scheduler ends with this object, and with the test program
// if that dies first.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

class PrivateSpooler {
public:
    // How the scheduler is set up, where a test needs it otherwise.
    struct Setup {
        // It keeps the jobs it has printed or thrown away in its list
        // (CUPS's default); without, a printed job is forgotten at once.
        bool keepHistory = true;
        // The largest request it takes, in bytes (0: any): a job's
        // document beyond it is refused half way, and the job cancelled.
        qint64 maxRequestBytes = 0;
    };
    PrivateSpooler();
    explicit PrivateSpooler(Setup setup);
    ~PrivateSpooler();
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Starts the scheduler and waits until it serves the queue as the
    // default printer; false, and whyNot() says why, when no scheduler can
    // be started here.
    bool start();
    // Waits until `jobs` jobs have left the queue and none is pending;
    // false, and whyNot() says why, when they do not.
    bool waitForJobs(int jobs);
    QString whyNot() const { return why_; }
    // Waits until `jobs` jobs have printed (as the scheduler's log tells,
    // which keeps them whether or not the scheduler keeps its history) and
    // none is pending; false, and whyNot() says why, when they do not.
    bool waitUntilPrinted(int jobs);

    // Runs one of CUPS's administration or client programs (cupsreject,
    // cupsdisable, cupsenable, lpadmin …) against this scheduler: its
    // standard output, or nothing when it failed (whyNot() says why).
    std::optional<QString> run(const QString& program, const QStringList& args);
    // The queue's jobs, one line each: those still waiting (or printing),
    // and all of them, printed or not.
    QStringList pendingJobs() const;
    QStringList allJobs() const;

    // The documents of the jobs sent, in the order they came.
    QStringList documents() const;
    // The file the queue writes.
    QString output() const;
    static constexpr const char* queue = "schoolpdf";

private:
    // Runs one of CUPS's client programs against this scheduler: its
    // standard output, or nothing when it failed.
    std::optional<QString> client(const QString& program, const QStringList& args) const;
    QString logTail() const;
    // The jobs the scheduler's log says have printed.
    int printedJobs() const;
    bool writeConfiguration();
    QString path(const QString& rel) const;

    Setup setup_;
    QTemporaryDir dir_;
    QString folder_;
    QString socket_;
    QProcess cupsd_;
    QString why_;
    bool started_ = false;
};
