#pragma once
// How the results of one step are spread, for the standards editor: every
// result in 10-second classes (class 100 holds 1000 seconds and more), and
// each learner's best result in the same classes (class 30 holds 300 seconds
// and more).  Drawn as lines of stars, one star for `scale` results.
#include <QByteArray>
#include <QStringList>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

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

// Every step's spread at once, from grade records given in pieces: one pass
// over a grade file serves whichever step the editor shows next.
class DistributionCounter {
public:
    DistributionCounter();
    ~DistributionCounter();
    DistributionCounter(DistributionCounter&&) noexcept;
    DistributionCounter& operator=(DistributionCounter&&) noexcept;

    // Counts `count` records of 44 bytes (the next piece of the file).
    void add(const char* records, qint64 count);
    // Counts each learner's best result into the steps' spreads; no record
    // is added after it.
    void finish();
    // The spread of `step` as finished (one without records for a step
    // that has none, step 0 included).
    ResultDistribution of(int step) const;

private:
    struct Counts;
    std::vector<std::unique_ptr<Counts>> steps_;   // by the step's 16 bits
    std::unordered_map<quint32, qint32> best_;     // step and learner: best result
};

// One star for `scale` results: the largest class count ÷ 10, rounded down,
// or 1 when that is 0.
int distributionScale(const std::array<int, 101>& classes);

// The lists as shown: a heading, then 101 lines "   0～★★…" to "1000～".
// All results: "レベル" s " 今まで" n "回  （★=" k "）".
QStringList allResultsLines(const ResultDistribution& d);
// Best results: "レベル" s " （★=" k "）".
QStringList bestResultsLines(const ResultDistribution& d);
