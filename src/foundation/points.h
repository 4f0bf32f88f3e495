#pragma once
// The points rule: one result t (seconds) against the step's pass time p.
//   t ≤ p        ((p − x) / p)³ × 50 + 5, rounded down (5 at t = p, 55 at t = 0)
//   p < t < 2p   4
//   2p ≤ t < 10p 1
//   t ≥ 10p      0
//   t ≥ 99998    0, whatever the branch
// Only x differs between the callers: the result screen uses x = t; the
// statistics and the step menu's listings and graph use the number formed by
// the first three characters of t in decimal (t itself below 1000 seconds,
// 123 for 1234).  A pass time of 0 or less would divide by zero: a result at
// or below such a pass time earns 5, the points of meeting the pass time.
#include <QtGlobal>

enum class PointsForm {
    ResultScreen,   // x = t
    Statistics,     // x = the first three digits of t
};

// The base points of result t against pass time p.
qint32 pointsRule(qint32 t, qint32 p, PointsForm form);

// Base points times the step's multiplier (a 32-bit float, taken at its exact
// value), rounded down: a multiplier of 0.7 turns 10 into 6.
qint32 ratedPoints(qint32 base, float rate);

// The x of the statistics form: the number formed by the first three
// characters of t written in decimal ("-12345" gives −12).
qint32 leadingThreeDigits(qint32 t);
