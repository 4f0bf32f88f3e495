#pragma once
// Small helpers that several screens share: the ranking sort, the
// school-year mark and filter, and the one way into a drill.
#include "platform/variant.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

// Sorts keys[1..n] ascending and moves items[1..n] along (merge sort).  Among
// equal keys the right half always goes first, so entries with equal keys
// end in the reverse of their input order; the rankings therefore run it
// twice in a row.  n of 0 or 1 changes nothing.  Both arrays must hold
// indices 0..n.
void SortIndex(qint16 n, qint32* keys, Var* items);
// The same order with plain numbers as the companion (roster positions, say).
void SortIndex(qint16 n, qint32* keys, qint32* items);
template <std::size_t N>
void SortIndex(qint16 n, std::array<qint32, N>& keys, std::vector<Var>& items)
{
    Q_ASSERT(std::size_t(n) < N && std::size_t(n) < items.size());
    SortIndex(n, keys.data(), items.data());
}
// The recursive step of the merge sort over lo..hi; the work arrays hold at
// least (hi − lo) ÷ 2 + 2 entries.  SortIndex leaves exactly the order that
// this merge sort over 1..n leaves, found by a radix sort instead.
void MergeSortRange(qint16 lo, qint16 hi, qint32* keys, qint32* keyWork, Var* items, Var* itemWork);

// The positions 0..n−1 of keys[0..n−1] in ascending key order, written to
// order[0..n−1]; equal keys keep their input order, or with reverseInput
// come in the reverse of it.  A radix sort: linear in n.
void StableKeyOrder(const qint32* keys, int n, int* order, bool reverseInput = false);
void StableKeyOrder(const qint64* keys, int n, int* order, bool reverseInput = false);

// Waits ms milliseconds while the event loop keeps running: timers tick,
// and clicks and keys are held until the waiting handler is done
// (InputHold).
void waitWhileYielding(int ms);

namespace Main1 {
// The one-character school-year mark: "①".."⑥" for 1..6, "Ⅰ".."Ⅲ" for 7..9,
// otherwise one full-width blank.
QString CourseMark(double n);

// The school-year filter of the listings.  filterText is the text of the
// step menu's school-year box (its caller passes it in).  1 when a learner
// of school year `grade` passes, 0 when not, empty for a filter text it does
// not know; callers count a learner only when the result equals 1.
Var GradeFilterMatch(double grade, const QString& filterText);

// Clears the drill flags (drillDone, finishing, judging, reviewingAnswer,
// timedOut, correctCount), yields, and shows the drill form "MainFrm", whose
// activation sets up and starts the drill of currentStep.
void StartDrill();
}

// Whole minutes since sign-in at `secondsNow`, for a sign-in at
// `startSeconds` (both seconds since midnight); a start less than a minute
// ahead of the clock reads 0, one further ahead was before midnight and
// counts on past it.  The drill's header and the step menu show it.
int minutesSinceSignIn(double secondsNow, int startSeconds);
