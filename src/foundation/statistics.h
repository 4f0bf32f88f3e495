#pragma once
// The grade statistics: every count of plays and points that the screens
// show, rebuilt from the newest 20,000 records of the grade file.
#include <QtGlobal>

namespace Main1 {
// Rebuilds the eight per-learner, per-step tables (today, total, recent
// window, over-practice window; plays and points), the record arrays,
// recordCount and both best-time tables from the grade file.  A result
// below 6000 seconds is a play; points count for every record.  Leaves the
// grade file closed.  Retries a missing or locked file; other
// errors show their message and end the program.
void CountPlays();
// The reading half of CountPlays: the record arrays, recordCount,
// learnerBestTimes and stepBestTimes.  The records are read once and every
// table is built in the same pass, so it rebuilds what CountPlays rebuilds.
void ReadGradeFile();
}

// RecordResult lowered learnerBestTimes at this flat index: the next rebuild
// resets it with the rest.
void noteBestTimeLowered(int flatIndex);
// Best times were changed other than by appending a record of the same step:
// the next rebuild starts from nothing.
void noteBestTimesChanged();

// A record is kept (counted in the tables and given a place in the record
// arrays) when its date is not below 0, its learner is not 0 and its step is
// at least 1.  One that is not kept still lowers the learner's best time.
inline bool isKeptRecord(double date, int learner, int step)
{
    return date >= 0 && learner != 0 && step >= 1;
}
// A record of a step and a learner (both from 1) has its place in the
// tables, which every rebuild resets.  One of step 0 or learner 0 is never
// kept, but it still lowers a best time, at a place that no rebuild resets.
inline bool hasStepAndLearner(int step, int learner)
{
    return step >= 1 && learner >= 1;
}
// Of the learners with a place in the tables, only those up to 1000 set a
// step's best time when the tables are built from the grade file.
constexpr int kLastStepBestLearner = 1000;
inline bool countsForStepBest(int learner)
{
    return learner <= kLastStepBestLearner;
}

// Results at or above this are not plays (they still earn their points).
constexpr qint32 kPlayLimitSeconds = 6000;
// Marks in the best-time tables.
constexpr qint32 kNoRecord = 99999;
constexpr qint32 kFailedPlay = 99998;
