// What the check after the sending makes of the scheduler's answers: the
// answer to the sending, and the list of this user's jobs asked afterwards.
#include "platform/printqueue.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

namespace {
// One row of the table: the scheduler's answer to the sending and the later job listing go in, and
// the expected outcome and the words of its reason come out.
struct Answers {
    const char* what;
    // The sending's IPP status and the scheduler's words; an empty QString means the scheduler
    // gave none.
    SendingAnswer sent;
    JobListing listing;
    // For Reached, the reason must be empty and `says` and `neverSays` are not read.
    JobCheck::Outcome outcome;
    // What the reason says, and what it never says.
    const char* says;
    // An empty string skips the check. "Success" here keeps libcups's no-error text out of the
    // reason. "（" on a plain cancel means no bracketed words are appended when the scheduler gave
    // none.
    const char* neverSays;
};

// The scheduler answered, and this user's job was among the listed jobs in `state`.
JobListing found(ipp_jstate_t state)
{
    return {SchedulerReply::Answered, true, state};
}

// The scheduler answered, but the job was not among this user's jobs; the state field is left 0.
const JobListing notFound{SchedulerReply::Answered, false, 0};
// No listing came: the scheduler did not answer the question.
const JobListing noList{SchedulerReply::NoAnswer, false, 0};

// libcups's words where the scheduler said nothing: the system's text of no
// error at all.
const QString noWord = QStringLiteral("Success");
}

// The table reads as follows. An OK sending is Reached unless the listing shows the job cancelled
// or aborted. A refusing status is Refused whatever the listing. After a broken connection
// (IPP_STATUS_ERROR_INTERNAL), only the listing decides: pending or completed is Reached,
// cancelled is Refused, and held, missing or unlisted is Unknown.
TEST(JobCheck, OnlyTheSchedulersRefusalIsARefusalAndAnAcceptedJobNeverIs)
{
    const Answers cases[] = {
        // Accepted by the scheduler.
        {"accepted and waiting", {IPP_STATUS_OK, {}}, found(IPP_JSTATE_PENDING), JobCheck::Reached, "", ""},
        {"accepted and held by the queue", {IPP_STATUS_OK, {}}, found(IPP_JSTATE_HELD), JobCheck::Reached, "", ""},
        {"accepted, printed and forgotten by a scheduler without a history", {IPP_STATUS_OK, {}}, notFound,
         JobCheck::Reached, "", ""},
        {"accepted, and the list does not come", {IPP_STATUS_OK, {}}, noList, JobCheck::Reached, "", ""},
        {"accepted, then cancelled", {IPP_STATUS_OK, {}}, found(IPP_JSTATE_CANCELED), JobCheck::Refused,
         "印刷ジョブが取り消されました", "（"},
        {"accepted, then aborted", {IPP_STATUS_OK, {}}, found(IPP_JSTATE_ABORTED), JobCheck::Refused,
         "印刷ジョブが取り消されました", ""},
        // Refused by the scheduler.
        {"refused for this user", {IPP_STATUS_ERROR_FORBIDDEN, QStringLiteral("Forbidden")}, notFound,
         JobCheck::Refused, "この利用者の印刷は許可されていません", "Forbidden"},
        {"refused by a queue set to refuse", {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, QStringLiteral("Not accepting")},
         notFound, JobCheck::Refused, "印刷を受け付けない設定になっています", ""},
        {"refused with the scheduler's words", {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, QStringLiteral("Bad format")},
         notFound, JobCheck::Refused, "印刷ジョブが作られませんでした（Bad format）", ""},
        {"refused without a word", {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, noWord}, notFound,
         JobCheck::Refused, "印刷ジョブが作られませんでした", "Success"},
        {"refused half way, the job made and cancelled", {IPP_STATUS_ERROR_REQUEST_ENTITY, QStringLiteral("Too large")},
         found(IPP_JSTATE_CANCELED), JobCheck::Refused, "印刷ジョブが取り消されました（Too large）", "作られませんでした"},
        {"refused, and the list does not come", {IPP_STATUS_ERROR_FORBIDDEN, {}}, noList, JobCheck::Refused,
         "この利用者の印刷は許可されていません", ""},
        // The sending failed on this side: what the scheduler did is known
        // only from the list.
        {"connection broken, the job found waiting", {IPP_STATUS_ERROR_INTERNAL, noWord}, found(IPP_JSTATE_PENDING),
         JobCheck::Reached, "", ""},
        {"connection broken, the job found printed", {IPP_STATUS_ERROR_INTERNAL, noWord}, found(IPP_JSTATE_COMPLETED),
         JobCheck::Reached, "", ""},
        {"connection broken, the job found held for its document", {IPP_STATUS_ERROR_INTERNAL, noWord},
         found(IPP_JSTATE_HELD), JobCheck::Unknown, "とぎれました", "Success"},
        {"connection broken, the job found cancelled", {IPP_STATUS_ERROR_INTERNAL, noWord}, found(IPP_JSTATE_CANCELED),
         JobCheck::Refused, "印刷ジョブが取り消されました", "Success"},
        {"connection broken, the job not found", {IPP_STATUS_ERROR_INTERNAL, noWord}, notFound, JobCheck::Unknown,
         "印刷の管理プログラム（CUPS）とのやりとりが途中でとぎれました", "Success"},
        {"connection broken, and the list does not come", {IPP_STATUS_ERROR_INTERNAL, noWord}, noList,
         JobCheck::Unknown, "印刷の管理プログラム（CUPS）が応答しません", "Success"},
        {"no scheduler to send to", {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, QStringLiteral("Connection refused")},
         {SchedulerReply::NoScheduler, false, 0}, JobCheck::Unknown, "印刷の管理プログラム（CUPS）につながりません",
         "Connection"},
    };
    for (const Answers& c : cases) {
        // Labels each failure with the row's `what`, since every row runs in this one test.
        SCOPED_TRACE(c.what);
        const JobCheck check = judgeJob(c.sent, c.listing);
        EXPECT_EQ(check.outcome, c.outcome);
        // A reached job must carry no reason at all, so its text checks are skipped.
        if (c.outcome == JobCheck::Reached) {
            EXPECT_TRUE(check.why.isEmpty()) << check.why.toStdString();
            continue;
        }
        // A substring check: "印刷ジョブが作られませんでした" matches with or without the scheduler's words in
        // brackets.
        EXPECT_TRUE(check.why.contains(QString::fromUtf8(c.says))) << check.why.toStdString();
        if (*c.neverSays) {
            EXPECT_FALSE(check.why.contains(QString::fromUtf8(c.neverSays))) << check.why.toStdString();
        }
    }
}
