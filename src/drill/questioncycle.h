#pragma once
// The question cycle's arithmetic: how many questions a step asks, which
// region comes next, and whether the region file can fill the drill at all.
#include "regionfile.h"
#include "platform/variant.h"

#include <QString>
#include <array>
#include <functional>

enum class StepMode { Learning, Click, Naming };
StepMode stepMode(int step);

// Correct answers a click or naming step needs: each region of the pair's
// group once when the group has fewer than ten, else ten; the last pair ten.
int questionCountFor(const RegionTable& t, int step, int stepCount);

// Regions a step can ask.
int askableRegionCount(const RegionTable& t, int step, int stepCount);

// Empty when the region file can fill a drill of the step, else a Japanese
// sentence saying what is missing.  The question choice needs at least one
// askable region for every question still open; without that check it would
// search for ever.
QString drillFillProblem(const RegionTable& t, int step, int stepCount, int questionCount);

// Draws the next region to ask: a random askable region that is not solved
// yet and, except for the last question, not the previous one.  `rnd` gives
// numbers in [0, 1).  Returns 0 when there is nothing left to ask: the drill
// has all its correct answers, or no askable region is unsolved.  The
// previous region comes again only when it is the last one unsolved.  The
// draws are those of the plain drawing loop; a random source that keeps
// missing the candidates cannot hold the drill: after a bounded number of
// draws the first candidate is taken.
int chooseQuestion(const RegionTable& t, int step, int stepCount,
                   const std::array<qint16, kRegionFileMaxRegions + 1>& solved,
                   int correctCount, int questionCount, const Var& previousRegion,
                   const std::function<double()>& rnd);
