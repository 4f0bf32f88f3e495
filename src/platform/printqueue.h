#pragma once
// What the print scheduler (CUPS) says of a printer's queue before a job
// goes to it, and whether the job it was sent reached it.  Qt's print
// support hands a job to the scheduler and says nothing when the queue
// refuses it; these questions are asked of the scheduler itself.
#include <QString>

struct QueueState {
    // The scheduler answered; otherwise nothing below is known.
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

// The highest number of the jobs of this program's user on the queue, 0
// when there are none (or the scheduler cannot say).  Asked before a job is
// sent, so that the job can be found afterwards.
int lastJobNumber(const QString& printer);

// Whether the job just sent to the queue reached it: "" when a job of this
// program's user numbered above `before` stands in the queue (waiting,
// printing or printed), else why not, in Japanese.  Asked right after the
// job was sent, before any other question to the scheduler: the reason is
// the scheduler's answer to the sending.
QString jobReachedQueue(const QString& printer, int before);

// Why the queue in `state` takes no jobs, in Japanese, with the scheduler's
// state message where it gives one.
QString notAcceptingReason(const QueueState& state);
