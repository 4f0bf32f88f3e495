#pragma once
// What the print scheduler (CUPS) says: whether it answers at all, the state
// of a printer's queue before a job goes to it, and what became of the job
// it was sent.  Qt's print support hands a job to the scheduler and says
// nothing when the queue refuses it, and its own questions wait a minute or
// more on a scheduler that takes the connection and never answers (a hung
// scheduler, a print server whose network went away).  These questions are
// asked of the scheduler itself, each on a connection of its own that waits
// for an answer at most kSchedulerLimitSeconds (and a second more for the
// request to go out), so that the window is back within seconds.
#include "services.h"

#include <QString>

// How long a question waits for the scheduler's answer, in seconds.
inline constexpr double kSchedulerLimitSeconds = 3;

// How a question to the scheduler went.
enum class SchedulerReply {
    // It answered (an error is an answer too).
    Answered,
    // It took the connection, or the connection did not come about, and no
    // answer came within the limit: it may answer after minutes or never.
    NoAnswer,
    // No scheduler is there (the connection was refused at once).
    NoScheduler,
};

// Whether the scheduler answers a question within the limit.  Asked before
// anything that waits on the scheduler without a limit of ours (Qt's
// printer lookup).
SchedulerReply schedulerReply();

struct QueueState {
    SchedulerReply reply = SchedulerReply::NoScheduler;
    // The scheduler answered with the queue's state; otherwise nothing
    // below is known.
    bool known = false;
    // The queue takes new jobs.
    bool accepting = true;
    // The queue keeps its jobs without printing them until it is started
    // again.
    bool stopped = false;
    // The scheduler's state message of the queue (the reason its
    // administrator gave, or the printer's own), "" when there is none.
    QString message;
};

// The state of the queue of printer `printer` (a name as Qt's print support
// gives it; an instance after "/" is the queue's).
QueueState queueState(const QString& printer);

// Why the queue in `state` takes no jobs, in Japanese, with the scheduler's
// state message where it gives one.
QString notAcceptingReason(const QueueState& state);

// What the print system answered to the sending of a job: libcups's last
// status and its words.  Read right after Qt's print support has sent the
// job, before any other question to the scheduler replaces it.
struct SendingAnswer {
    int status = 0;   // an ipp_status_t
    QString words;
};
SendingAnswer sendingAnswer();

// A job as the scheduler lists it.
struct JobListing {
    SchedulerReply reply = SchedulerReply::NoScheduler;
    // The job stands in the list (waiting, held, printing, or kept in the
    // scheduler's history once printed or thrown away).
    bool found = false;
    int state = 0;   // an ipp_jstate_t, when found
};

// The job of this program's user on the queue of `printer` whose name ends
// with `tag`, printed or not.  A scheduler that keeps no job history forgets
// a job once it has printed: then it is not found.
JobListing findJob(const QString& printer, const QString& tag);

// What became of a job, from the answer to its sending and from the list of
// jobs asked afterwards.  A job that the scheduler accepted is never told as
// refused: only a job found cancelled or aborted, or a sending that the
// scheduler itself answered with a refusal, is a refusal.  Where the
// sending failed without the scheduler's word (the connection broke, no
// answer came) and the job is not found, nobody can tell: Unknown.
JobCheck judgeJob(const SendingAnswer& sent, const JobListing& listing);
