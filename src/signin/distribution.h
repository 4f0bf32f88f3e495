#pragma once
// How the results of one step are spread, for the standards editor: every
// result in 10-second classes (class 100 holds 1000 seconds and more), and
// each learner's best result in the same classes (class 30 holds 300 seconds
// and more).  Drawn as lines of stars, one star for `scale` results.
#include <QByteArray>
#include <QStringList>
#include <array>

struct ResultDistribution {
    int step = 0;
    qint64 records = 0;              // records of the step
    std::array<int, 101> all{};      // every result, classes 0..100
    std::array<int, 101> best{};     // learners' best results, classes 0..30
};

// Counts the records of `step` among `count` grade records of 44 bytes.
// Only the step's own records count; a record of any other step, step 0
// included, counts nowhere.  A negative result falls into class 0.
ResultDistribution countDistribution(const char* records, qint64 count, int step);

// One star for `scale` results: the largest class count ÷ 10, rounded down,
// or 1 when that is 0.
int distributionScale(const std::array<int, 101>& classes);

// The lists as shown: a heading, then 101 lines "   0～★★…" to "1000～".
// All results: "レベル" s " 今まで" n "回  （★=" k "）".
QStringList allResultsLines(const ResultDistribution& d);
// Best results: "レベル" s " （★=" k "）".
QStringList bestResultsLines(const ResultDistribution& d);
