#pragma once
// The drill clock.  The drill counts seconds since midnight of the day the
// drill started; past midnight the count goes on above 86400 instead of
// starting again at 0, so a drill across midnight never sees a negative or
// shrinking elapsed time.  The start time and the ten-second penalty keep
// their plain arithmetic on this count.
#include "foundation/signintime.h"

#include <QDate>

class DrillClock {
public:
    // Marks today as the drill's day and returns the seconds since midnight.
    double start();
    // Seconds since midnight of the drill's day, with the fraction.
    double read() const;

private:
    QDate day_;
};

// Whole elapsed seconds, rounded to the nearest (halves to even).
int elapsedWholeSeconds(double clock, double startTime);

// The last "Pass" box (30 + i) to be hidden at `elapsed`: -1 while none, at
// most 9.  Box 30 goes at passTimeA - 9, all ten are gone at passTimeA and
// stay gone afterwards, also when a penalty jumps past the pass time.
int lastPassBoxToHide(int elapsed, int passTimeA);
// The box that the lowest pass time hides at `elapsed` (30..39), or -1.
int lowestPassBoxToHide(int elapsed, int passTimeB);

