/*
 * Runs a private CUPS scheduler (cupsd) as a child process inside a temporary folder, with one
 * default queue whose file device writes each job to out/printed.pdf. The tests build it with a
 * Setup that fixes job history and request size. Then start() writes the configuration, points
 * this process and every later client program at the scheduler's socket, and polls until the queue
 * is served. After that, run(), waitForJobs(), waitUntilPrinted() and the listing methods all go
 * through client(), which starts a CUPS client program against that socket, or they read the
 * scheduler's log and spool. Each failure leaves its reason in why_, often with the tail of the
 * logs. The destructor stops cupsd and restores the server setting.
 */
#include "privatespooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <cups/cups.h>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// Generous: a loaded machine starts the scheduler and prints in seconds.
constexpr int kWaitMs = 120000;
// Every wait polls at this interval, so a full 120 s wait asks up to about 2400 times.
constexpr int kPollMs = 50;

// Looks in PATH first, then in the sbin folders, where cupsd and lpadmin may live outside a user's
// PATH; returns an empty string when neither has the program.
QString findProgram(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                      QStringLiteral("/usr/local/sbin")});
    return found;
}

// Truncates any earlier file; false when the file cannot be opened or the write reports -1.
bool writeText(const QString& file, const QString& text)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// A printer description for a queue that takes PDF as it is (the filter
// only copies it) on A4, Letter or any paper size.
const char* const kPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "SCHOOLPDF.PPD"
*Manufacturer: "School"
*Product: "(School PDF file)"
*ModelName: "School PDF file"
*ShortNickName: "School PDF file"
*NickName: "School PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
*VariablePaperSize: True
*MaxMediaWidth: "1000"
*MaxMediaHeight: "1400"
*HWMargins: 0 0 0 0
*ParamCustomPageSize Width: 1 points 36 1000
*ParamCustomPageSize Height: 2 points 36 1400
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
)ppd";
}

// A default Setup gives the scheduler settings the tests use unless they ask for others.
PrivateSpooler::PrivateSpooler() : PrivateSpooler(Setup()) {}

// Only fixes the paths inside the temporary folder; nothing is written and no process starts until
// start().
PrivateSpooler::PrivateSpooler(Setup setup)
    : setup_(setup)
{
    folder_ = dir_.path();
    socket_ = folder_ + QStringLiteral("/cups.sock");
}

// SIGTERM first so cupsd can end by itself, then SIGKILL after 120 s. The environment is restored
// only when start() changed it.
PrivateSpooler::~PrivateSpooler()
{
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        if (!cupsd_.waitForFinished(kWaitMs)) {
            cupsd_.kill();
            cupsd_.waitForFinished(kWaitMs);
        }
    }
    if (started_) {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
}

// Plain concatenation: `rel` is taken relative to the temporary folder and is not normalized.
QString PrivateSpooler::path(const QString& rel) const
{
    return folder_ + u'/' + rel;
}

// All the checks come before any change to the environment, so a test that skips leaves
// CUPS_SERVER and libcups as they were.
bool PrivateSpooler::start()
{
    if (::geteuid() != 0) {
        why_ = QStringLiteral("not root: CUPS's scheduler runs as root (its filters run as the user lp)");
        return false;
    }
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        why_ = QStringLiteral("no cupsd (CUPS's scheduler) is installed");
        return false;
    }
    if (findProgram(QStringLiteral("lpstat")).isEmpty()) {
        why_ = QStringLiteral("no lpstat (CUPS's client programs) is installed");
        return false;
    }
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder: ") + dir_.errorString();
        return false;
    }
    // writeConfiguration() sets why_ itself on failure.
    if (!writeConfiguration())
        return false;

    // This process, and the client programs it starts, print here.
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
    // The environment variable reaches the programs started later; cupsSetServer() redirects
    // libcups calls made inside this process.
    cupsSetServer(socket_.toLocal8Bit().constData());
    // Without these, lp and lpstat could pick a destination the user set instead of the
    // scheduler's default queue.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    // Set before cupsd is launched, so a launch that fails still has its environment changes
    // undone by the destructor.
    started_ = true;

    cupsd_.setProgram(cupsd);
    // -f keeps cupsd in the foreground, so QProcess owns it and sees it end; -c and -s name the
    // two configuration files written above.
    cupsd_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("root/cupsd.conf")),
                         QStringLiteral("-s"), path(QStringLiteral("root/cups-files.conf"))});
    // stdout and stderr both go to log/cupsd.out, which logTail() reads when cupsd dies early.
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.setStandardOutputFile(path(QStringLiteral("log/cupsd.out")));
    // The scheduler ends with the test program, however that ends.
    cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cupsd_.start();
    if (!cupsd_.waitForStarted(kWaitMs)) {
        why_ = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        return false;
    }

    // The queue counts as ready only when the socket file exists and `lpstat -d` names the queue
    // as the system default. A cupsd that exits meanwhile stops the wait at once, with its log.
    const QDeadlineTimer deadline(kWaitMs);
    const QString ready = QStringLiteral("system default destination: ") + QString::fromLatin1(queue);
    while (!deadline.hasExpired()) {
        if (cupsd_.state() == QProcess::NotRunning) {
            why_ = QStringLiteral("cupsd ended at once: ") + logTail();
            return false;
        }
        if (QFile::exists(socket_) && client(QStringLiteral("lpstat"), {QStringLiteral("-d")}).value_or(QString()).contains(ready))
            return true;
        QThread::msleep(kPollMs);
    }
    why_ = QStringLiteral("cupsd did not serve its queue: ") + logTail();
    return false;
}

// Every folder that the files below name must exist before cupsd starts.
bool PrivateSpooler::writeConfiguration()
{
    // The queue's filter runs as the user lp and reads the job from the
    // spool: the folders on the way may be passed through, not listed.
    for (const char* sub : {"root/ppd", "spool", "tmp", "state", "cache", "log", "out"}) {
        if (!QDir().mkpath(path(QString::fromLatin1(sub)))) {
            why_ = QStringLiteral("cannot make the spooler's folders in ") + folder_;
            return false;
        }
    }
    // Owner rwx, group and others execute only; the return value is not checked.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ExeGroup | QFileDevice::ExeOther);

    // PreserveJobFiles keeps the spool documents that documents() lists after printing.
    // PreserveJobHistory follows keepHistory: with No, completed jobs vanish from lpstat.
    // MaxRequestSize follows maxRequestBytes: with 4096, a larger request is refused part way
    // through its sending.
    const QString cupsdConf = QStringLiteral(
        "Listen %1\n"
        "LogLevel info\n"
        "Browsing No\n"
        "DefaultAuthType None\n"
        "PreserveJobFiles Yes\n"
        "PreserveJobHistory %2\n"
        "MaxRequestSize %3\n"
        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        .arg(socket_, setup_.keepHistory ? QStringLiteral("Yes") : QStringLiteral("No"))
        .arg(setup_.maxRequestBytes);
    const QString filesConf = QStringLiteral(
        "FileDevice Yes\n"
        "ServerRoot %1\n"
        "RequestRoot %2\n"
        "TempDir %3\n"
        "StateDir %4\n"
        "CacheDir %5\n"
        "AccessLog %6/access_log\n"
        "ErrorLog %6/error_log\n"
        "PageLog %6/page_log\n"
        "Printcap %4/printcap\n")
        .arg(path(QStringLiteral("root")), path(QStringLiteral("spool")), path(QStringLiteral("tmp")),
             path(QStringLiteral("state")), path(QStringLiteral("cache")), path(QStringLiteral("log")));
    // The queue is the default printer and writes to output(), so each job overwrites the last and
    // the file holds only the newest job.
    const QString printers = QStringLiteral(
        "<DefaultPrinter %1>\n"
        "Info The school's PDF printer\n"
        "DeviceURI file://%2\n"
        "State Idle\n"
        "Accepting Yes\n"
        "Shared No\n"
        "JobSheets none none\n"
        "OpPolicy default\n"
        "ErrorPolicy abort-job\n"
        "</DefaultPrinter>\n")
        .arg(QString::fromLatin1(queue), output());
    // && stops at the first file that fails, leaving the remaining files unwritten.
    const bool written = writeText(path(QStringLiteral("root/cupsd.conf")), cupsdConf)
        && writeText(path(QStringLiteral("root/cups-files.conf")), filesConf)
        && writeText(path(QStringLiteral("root/printers.conf")), printers)
        && writeText(path(QStringLiteral("root/ppd/%1.ppd").arg(QString::fromLatin1(queue))), QString::fromLatin1(kPpd));
    if (!written)
        why_ = QStringLiteral("cannot write the spooler's configuration in ") + folder_;
    return written;
}

// Done when `lpstat -o` shows nothing left and `lpstat -W completed` lists at least `jobs` lines,
// one per job. For jobs = 3, three completed lines and an empty queue return true. Either lpstat
// failing counts as not done yet.
bool PrivateSpooler::waitForJobs(int jobs)
{
    const QDeadlineTimer deadline(kWaitMs);
    const QStringList queueOnly{QStringLiteral("-o"), QString::fromLatin1(queue)};
    while (!deadline.hasExpired()) {
        const auto pending = client(QStringLiteral("lpstat"), queueOnly);
        const auto done = client(QStringLiteral("lpstat"), QStringList{QStringLiteral("-W"), QStringLiteral("completed")} + queueOnly);
        if (pending && pending->trimmed().isEmpty() && done && done->split(u'\n', Qt::SkipEmptyParts).size() >= jobs)
            return true;
        if (cupsd_.state() == QProcess::NotRunning) {
            why_ = QStringLiteral("cupsd ended: ") + logTail();
            return false;
        }
        QThread::msleep(kPollMs);
    }
    why_ = QStringLiteral("the jobs did not leave the queue: ") + logTail();
    return false;
}

// Counts completions in the error log instead of asking lpstat, so it still works when the
// scheduler keeps no history and completed jobs are no longer listed.
bool PrivateSpooler::waitUntilPrinted(int jobs)
{
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        if (printedJobs() >= jobs && pendingJobs().isEmpty())
            return true;
        if (cupsd_.state() == QProcess::NotRunning) {
            why_ = QStringLiteral("cupsd ended: ") + logTail();
            return false;
        }
        QThread::msleep(kPollMs);
    }
    why_ = QStringLiteral("the jobs did not print: ") + logTail();
    return false;
}

// The count covers the whole log since start, so callers pass the running total: the second job
// waits for 2, not 1. Returns 0 when there is no log yet.
int PrivateSpooler::printedJobs() const
{
    QFile log(path(QStringLiteral("log/error_log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count("Job completed."));
}

// On success returns the program's stdout; on failure returns nullopt and leaves why_ set. Success
// does not clear an earlier why_.
std::optional<QString> PrivateSpooler::run(const QString& program, const QStringList& args)
{
    if (findProgram(program).isEmpty()) {
        why_ = QStringLiteral("no ") + program + QStringLiteral(" is installed");
        return std::nullopt;
    }
    auto out = client(program, args);
    if (!out)
        why_ = program + u' ' + args.join(u' ') + QStringLiteral(" failed: ") + logTail();
    return out;
}

// Jobs not yet completed, one line each; a failing lpstat also gives an empty list,
// indistinguishable from an empty queue.
QStringList PrivateSpooler::pendingJobs() const
{
    return client(QStringLiteral("lpstat"), {QStringLiteral("-o"), QString::fromLatin1(queue)})
        .value_or(QString())
        .split(u'\n', Qt::SkipEmptyParts);
}

// With -W all, completed jobs are listed too, but only while the scheduler keeps their history.
QStringList PrivateSpooler::allJobs() const
{
    return client(QStringLiteral("lpstat"),
                  {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), QString::fromLatin1(queue)})
        .value_or(QString())
        .split(u'\n', Qt::SkipEmptyParts);
}

// The first document of each job, kept in the spool by PreserveJobFiles; sorted by name, which the
// tests read as the order the jobs were sent.
QStringList PrivateSpooler::documents() const
{
    QStringList files;
    const QDir spool(path(QStringLiteral("spool")));
    for (const QString& name : spool.entryList({QStringLiteral("d*-001")}, QDir::Files, QDir::Name))
        files << spool.filePath(name);
    return files;
}

QString PrivateSpooler::output() const
{
    return path(QStringLiteral("out/printed.pdf"));
}

// A new process on every call, with CUPS_SERVER set to this scheduler's socket whatever this
// process's environment says. A timeout, a crash or a non-zero exit gives nullopt; only stdout is
// returned.
std::optional<QString> PrivateSpooler::client(const QString& program, const QStringList& args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket_);
    p.setProcessEnvironment(env);
    p.start(findProgram(program), args);
    if (!p.waitForFinished(kWaitMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Both logs are joined and cut to their last 2000 characters, so failure messages keep the newest
// lines.
QString PrivateSpooler::logTail() const
{
    QString text;
    for (const char* name : {"log/cupsd.out", "log/error_log"}) {
        QFile f(path(QString::fromLatin1(name)));
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(f.readAll());
    }
    return text.right(2000);
}
