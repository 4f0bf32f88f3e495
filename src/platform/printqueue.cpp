#include "printqueue.h"

#include <QElapsedTimer>
#include <cups/cups.h>

#include <cstring>

namespace {
constexpr int kLimitMs = int(kSchedulerLimitSeconds * 1000);

// The queue of a printer as Qt names it: an instance ("queue/instance")
// prints through its queue.
QByteArray queueName(const QString& printer)
{
    return printer.section(u'/', 0, 0).toLocal8Bit();
}

// A connection of our own to the scheduler that libcups is pointed at, whose
// every wait for the scheduler ends after the limit.
class Connection {
public:
    Connection()
    {
        QElapsedTimer clock;
        clock.start();
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kLimitMs, nullptr);
        if (!http_) {
            // Refused at once: no scheduler.  A connection that took the
            // whole limit (a server across the network that does not
            // answer) is a scheduler that does not answer.
            noAnswer_ = clock.elapsed() >= kLimitMs * 9 / 10;
            return;
        }
        httpSetTimeout(http_, kSchedulerLimitSeconds, &Connection::gaveUp, this);
    }
    ~Connection()
    {
        if (http_)
            httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    // How the questions on it went so far.
    SchedulerReply reply() const
    {
        if (noAnswer_)
            return SchedulerReply::NoAnswer;
        return http_ ? SchedulerReply::Answered : SchedulerReply::NoScheduler;
    }

private:
    // libcups asks, when a wait has run out, whether to wait on: never.
    static int gaveUp(http_t*, void* self)
    {
        static_cast<Connection*>(self)->noAnswer_ = true;
        return 0;
    }
    http_t* http_ = nullptr;
    bool noAnswer_ = false;
};

// The library's words with its status, where they say something: where it
// failed without a word of the scheduler's, libcups gives the system's text
// of the last error, which reads "Success" when there was none.
QString meaningfulWords(const QString& words)
{
    const QString w = words.trimmed();
    if (w.isEmpty() || w == QString::fromLocal8Bit(std::strerror(0)) || w == QLatin1String("Success")
        || w == QLatin1String(ippErrorString(IPP_STATUS_OK)))
        return QString();
    return w;
}

// The scheduler's own words, in parentheses after a reason, where it gave
// any.
QString withWords(const QString& reason, const QString& words)
{
    const QString w = meaningfulWords(words);
    return w.isEmpty() ? reason : reason + QStringLiteral("（") + w + QStringLiteral("）");
}

bool failed(int status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Whether a failed status is the scheduler's own answer.  libcups gives an
// internal error for what failed on this side (a broken connection, no
// answer in time) and "service unavailable" where it could not reach the
// scheduler: with those nobody knows what the scheduler did with the job.
bool saidByScheduler(int status)
{
    return failed(status) && status != IPP_STATUS_ERROR_INTERNAL && status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

// Why the scheduler refused a request, in Japanese, where its status says
// it plainly; "" for any other status.
QString knownRefusal(int status)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("印刷を受け付けない設定になっています");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("この利用者の印刷は許可されていません");
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("プリンタが見つかりません");
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        return QStringLiteral("印刷待ちのジョブが多すぎます");
    default:
        return QString();
    }
}

// Why the scheduler refused to make a job, in Japanese.
QString refusalReason(int status, const QString& words)
{
    const QString known = knownRefusal(status);
    return known.isEmpty() ? withWords(QStringLiteral("印刷ジョブが作られませんでした"), words) : known;
}

// Why a job that the scheduler made was thrown away, in Japanese, with what
// the scheduler answered to the sending where it refused it.
QString cancelledReason(const SendingAnswer& sent)
{
    const QString cancelled = QStringLiteral("印刷ジョブが取り消されました");
    if (!saidByScheduler(sent.status))
        return cancelled;
    const QString known = knownRefusal(sent.status);
    return known.isEmpty() ? withWords(cancelled, sent.words) : withWords(cancelled, known);
}

// Why nobody can tell what became of a job, in Japanese.  The library's
// words of a failure on this side are the system's, in English, and are
// left out.
QString unknownReason(const SendingAnswer& sent, SchedulerReply listing)
{
    if (sent.status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return QStringLiteral("印刷の管理プログラム（CUPS）につながりません");
    if (listing == SchedulerReply::NoAnswer)
        return QStringLiteral("印刷の管理プログラム（CUPS）が応答しません");
    return QStringLiteral("印刷の管理プログラム（CUPS）とのやりとりが途中でとぎれました");
}

struct Jobs {
    cups_job_t* list = nullptr;
    int count = 0;
    Jobs(http_t* http, const QByteArray& queue)
    {
        // This user's jobs, waiting, printing or kept as history.
        count = cupsGetJobs2(http, &list, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
    }
    ~Jobs()
    {
        if (list)
            cupsFreeJobs(count, list);
    }
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;
};
}

SchedulerReply schedulerReply()
{
    const Connection c;
    if (!c.http())
        return c.reply();
    // The scheduler's default printer: a short question every scheduler
    // answers, with the name or with "none".
    if (ipp_t* response = cupsDoRequest(c.http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"))
        ippDelete(response);
    return c.reply();
}

QueueState queueState(const QString& printer)
{
    QueueState state;
    char uri[HTTP_MAX_URI];
    const QByteArray queue = queueName(printer);
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         queue.constData())
        != HTTP_URI_STATUS_OK) {
        state.reply = SchedulerReply::Answered;
        return state;
    }
    const Connection c;
    if (!c.http()) {
        state.reply = c.reply();
        return state;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cupsDoRequest(c.http(), request, "/");
    state.reply = c.reply();
    if (!response)
        return state;
    if (!failed(cupsLastError())) {
        state.known = true;
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    ippDelete(response);
    return state;
}

QString notAcceptingReason(const QueueState& state)
{
    return withWords(QStringLiteral("印刷を受け付けない設定になっています"), state.message);
}

SendingAnswer sendingAnswer()
{
    SendingAnswer a;
    a.status = cupsLastError();
    if (const char* text = cupsLastErrorString())
        a.words = QString::fromUtf8(text);
    return a;
}

JobListing findJob(const QString& printer, const QString& tag)
{
    JobListing listing;
    const Connection c;
    if (!c.http()) {
        listing.reply = c.reply();
        return listing;
    }
    const Jobs jobs(c.http(), queueName(printer));
    listing.reply = c.reply();
    const QByteArray wanted = tag.toUtf8();
    for (int i = 0; i < jobs.count; ++i) {
        const cups_job_t& job = jobs.list[i];
        if (job.title && QByteArray(job.title).endsWith(wanted)) {
            listing.found = true;
            listing.state = job.state;
            break;
        }
    }
    return listing;
}

JobCheck judgeJob(const SendingAnswer& sent, const JobListing& listing)
{
    if (listing.found) {
        // Made, then thrown away: it will not print.
        if (listing.state == IPP_JSTATE_CANCELED || listing.state == IPP_JSTATE_ABORTED)
            return {JobCheck::Refused, cancelledReason(sent)};
        // Held while its sending failed half way: it waits for a document
        // that is not coming.
        if (listing.state == IPP_JSTATE_HELD && failed(sent.status) && !saidByScheduler(sent.status))
            return {JobCheck::Unknown, unknownReason(sent, listing.reply)};
        return {};
    }
    // Accepted, and not in the list: a scheduler that keeps no history has
    // printed it and forgotten it (or the list did not come).
    if (!failed(sent.status))
        return {};
    if (saidByScheduler(sent.status))
        return {JobCheck::Refused, refusalReason(sent.status, sent.words)};
    return {JobCheck::Unknown, unknownReason(sent, listing.reply)};
}
