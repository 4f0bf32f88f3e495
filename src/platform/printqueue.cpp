#include "printqueue.h"

#include <cups/cups.h>

#include <algorithm>

namespace {
// The queue of a printer as Qt names it: an instance ("queue/instance")
// prints through its queue.
QByteArray queueName(const QString& printer)
{
    return printer.section(u'/', 0, 0).toLocal8Bit();
}

// The scheduler's own words, in parentheses after a reason, where it gave
// any.
QString withWords(const QString& reason, const QString& words)
{
    const QString w = words.trimmed();
    return w.isEmpty() ? reason : reason + QStringLiteral("（") + w + QStringLiteral("）");
}

// Why the scheduler refused a request, in Japanese.
QString refusalReason(ipp_status_t status, const QString& words)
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
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return withWords(QStringLiteral("印刷の管理プログラム（CUPS）につながりません"), words);
    default:
        return withWords(QStringLiteral("印刷ジョブが作られませんでした"), words);
    }
}

bool failed(ipp_status_t status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

struct Jobs {
    cups_job_t* list = nullptr;
    int count = 0;
    explicit Jobs(const QByteArray& queue)
    {
        // This user's jobs, printed or not (the scheduler keeps a history).
        count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.constData(), 1, CUPS_WHICHJOBS_ALL);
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

QueueState queueState(const QString& printer)
{
    QueueState state;
    char uri[HTTP_MAX_URI];
    const QByteArray queue = queueName(printer);
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                         queue.constData())
        != HTTP_URI_STATUS_OK)
        return state;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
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

int lastJobNumber(const QString& printer)
{
    const Jobs jobs(queueName(printer));
    int last = 0;
    for (int i = 0; i < jobs.count; ++i)
        last = std::max(last, jobs.list[i].id);
    return last;
}

QString jobReachedQueue(const QString& printer, int before)
{
    // The answer to the sending, before the next question replaces it.
    const ipp_status_t status = cupsLastError();
    const char* text = cupsLastErrorString();
    const QString words = text ? QString::fromUtf8(text) : QString();

    const Jobs jobs(queueName(printer));
    const cups_job_t* sent = nullptr;
    for (int i = 0; i < jobs.count; ++i)
        if (jobs.list[i].id > before && (!sent || jobs.list[i].id > sent->id))
            sent = &jobs.list[i];
    if (sent) {
        // Made, then thrown away: the document did not reach it.
        if (sent->state == IPP_JSTATE_CANCELED || sent->state == IPP_JSTATE_ABORTED)
            return failed(status) ? withWords(QStringLiteral("印刷ジョブが取り消されました"), refusalReason(status, words))
                                  : QStringLiteral("印刷ジョブが取り消されました");
        return QString();
    }
    return failed(status) ? refusalReason(status, words) : QStringLiteral("印刷ジョブが作られませんでした");
}

QString notAcceptingReason(const QueueState& state)
{
    return withWords(QStringLiteral("印刷を受け付けない設定になっています"), state.message);
}
