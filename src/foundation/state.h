#pragma once
// All state that outlives a form: one instance of one struct, so that a test
// resets the whole program with one assignment (G = SharedState()).  Every
// member starts empty: 0, empty text, or an empty variant.  A value written
// by one form and read by another is simply left here.
#include "platform/variant.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

constexpr int kMaxStep = 35;        // steps 0..35
constexpr int kStepSlots = kMaxStep + 1;
constexpr int kMaxLearner = 5000;   // learners 0..5000
constexpr int kLearnerSlots = kMaxLearner + 1;
constexpr int kMaxRecordsRead = 20000;
constexpr int kMaxRegions = 100;
constexpr int kMaxRankingKeys = 2000;

// Flat index of the per-learner, per-step tables.
constexpr int stepLearnerIndex(int step, int learner) { return step * kLearnerSlots + learner; }

// One record of the grade file "成績累積データ.dat" as held in memory (the
// 44-byte layout and its encoding live in gradefile.h).  The four fixed
// texts are kept as the file's bytes (CP932, five bytes each).
struct GradeRecord {
    double date = 0;         // 8-byte date: the day of the play
    double time = 0;         // 8-byte date: the time of day as the fraction
    qint16 learner = 0;
    qint16 step = 0;
    qint32 result = 0;       // seconds
    std::array<char, 5> siteTag{};     // site code of the recording site
    std::array<char, 5> tag2{};        // always blank
    std::array<char, 5> pointsText{};  // "0" and four blanks; no reader uses it
    std::array<char, 5> tag4{};        // no reader uses it; appends leave it as read
};

// One line of the roster "新名簿.txt".
struct RosterRecord {
    Var number;
    Var birthYear;
    Var int1;
    Var int2;
    QString name;            // the 20-character name field as read
    Var displayFlag;
    QString text1;
    QString text2;
};

// The standards table "タイム回数データ.txt", held column-wise: one element
// per line of the table, index 0 the caption line, index r step r.  Its one
// reader and writer is standardstable.h.
struct StandardsTable {
    int lines = 0;                     // lines of the table last read
    std::array<qint32, kStepSlots> passTimeA{};
    std::array<qint32, kStepSlots> passTimeB{};
    std::array<qint32, kStepSlots> targetPoints{};
    std::array<qint16, kStepSlots> targetPlays{};
    std::array<float, kStepSlots> pointRate{};
    std::array<Var, kStepSlots> overdoPlayLimit;
    std::array<Var, kStepSlots> overdoPointLimit;
    std::array<Var, kStepSlots> passJudgeDays;
    std::array<Var, kStepSlots> overdoJudgeDays;
    std::array<Var, kStepSlots> standardsSpare10;
    std::array<Var, kStepSlots> standardsSpare11;
    std::array<Var, kStepSlots> standardsSpare12;
};

// What the statistics rebuild (Main1::CountPlays) keeps between runs so that
// it need not start from nothing each time: the tables are a function of the
// records read and of the rule's inputs, so when the grade file holds the
// same records again, plus records appended since, only the new records are
// added.  Only Main1::CountPlays and RecordResult write the statistics
// tables, the best times and the record arrays.
struct StatisticsCache {
    // The whole tables were reset once (a fresh state has not).
    bool tablesReset = false;
    // The tables hold exactly what the records in `window` give under the
    // inputs below, so that new records can be added to them.
    bool extendable = false;
    // Distinct flat indexes (steps 1..35, learners 1..5000) that hold
    // something other than the reset values; appended records may repeat one.
    std::vector<qint32> written;
    size_t writtenSorted = 0;           // its first entries are sorted, unique
    // The records read (bytes as in the file), from record `windowFirst` on.
    std::vector<char> window;
    qint64 windowFirst = 1;
    std::vector<char> spare;            // read buffer kept for the next run
    // The inputs the tables were built with.
    qint64 todayDay = 0;
    std::array<qint32, kStepSlots> passTime{};
    std::array<float, kStepSlots> rate{};
    std::array<qint64, kStepSlots> recentFirstDay{};
    std::array<qint64, kStepSlots> overdoFirstDay{};
    // Every record kept has a whole-day date (the windows then depend on
    // the day alone).
    bool wholeDays = true;
    // Best of learners 1..1000 per step in the records read.
    std::array<double, kStepSlots> stepBest{};
    // The four sums of points (total, recent, over-practice, today) whole,
    // by flat index: the tables hold them cut to 32 bits, and a record that
    // leaves the window is taken out of the whole sum, never out of the cut
    // one.  Made with the first reset of the tables.
    struct PointSums {
        std::vector<qint64> total, recent, overdo, today;
    } pointSums;
};

struct SharedState {
    SharedState();

    // --- Folders and settings (written once at start-up) ---
    QString appPathSlash;          // program folder & separator
    QString dataRoot;              // ends in a separator
    QString progDataFolder;        // ends in a separator
    QString soundFolder;           // ends in a separator
    Var schoolYearStartMonth;
    Var siteCode;                  // five characters, or empty
    QString siteText;
    Var showFlag2Learners;
    Var teacherPassword;           // newer revision only
    Var seasonColour;              // 0x00BBGGRR
    qint16 devFolderMode = 0;

    // --- Edition and step catalogue ---
    QString regionTitle;
    Var printEnabled;
    Var allStepsOpen;
    qint16 stepCount = 0;
    Var qualifyingStep;
    std::array<QString, kStepSlots> stepNames;
    std::array<qint16, kStepSlots> stepEnabled{};

    // --- Current selection ---
    qint16 currentLearner = 0;
    QString currentLearnerName;
    QString currentLearnerGradeLabel;
    qint32 learnerStartSeconds = 0;
    qint16 currentStep = 0;
    Var gradeFilter;

    // --- The standards table (standardstable.h) ---
    StandardsTable standards;

    // --- Per-learner and per-step tables, index stepLearnerIndex(step, learner) ---
    std::vector<float> todayPlays;
    std::vector<qint32> todayPoints;
    std::vector<qint16> totalPlays;
    std::vector<qint32> totalPoints;
    std::vector<qint16> recentPlays;
    std::vector<qint32> recentPoints;
    std::vector<qint16> overdoPlays;
    std::vector<qint32> overdoPoints;

    // --- Best times (99999: no record, 99998: a failed play) ---
    std::vector<Var> learnerBestTimes;       // stepLearnerIndex(step, learner)
    std::array<Var, kStepSlots> stepBestTimes;
    // Bookkeeping of the statistics rebuild, shown nowhere (statistics.cpp).
    StatisticsCache statisticsCache;

    // --- Grade records read back, from index 1 in read order ---
    std::vector<double> recordDates;
    std::vector<double> recordTimes;
    std::vector<qint16> recordLearners;
    std::vector<qint16> recordSteps;
    std::vector<qint32> recordResults;
    int recordCount = 0;             // 0..20000

    // Every read and write of the grade file goes through this one buffer.
    GradeRecord gradeRecordBuffer;

    // --- Drill state ---
    qint16 drillDone = 0;
    qint16 finishing = 0;
    qint16 judging = 0;
    qint16 reviewingAnswer = 0;
    qint16 timedOut = 0;
    qint32 correctCount = 0;
    qint16 answerVerdict = 0;        // 0 none, 1 correct, 2 wrong
    qint16 questionCount = 0;
    qint32 timeLimit = 0;
    double drillStartTime = 0;       // seconds on the drill clock; see the drill
    qint32 elapsedSeconds = 0;
    double barScale = 0;
    qint32 resultTime = 0;
    Var currentRegion;
    std::array<qint16, kMaxRegions + 1> regionSolved{};
    qint16 todayPlayTotal = 0;
    qint16 newPersonalBest = 0;
    qint16 newStepBest = 0;
    qint16 stepClearedBefore = 0;

    // --- Region table, from index 1 in file order ---
    std::array<Var, kMaxRegions + 1> regionNames;
    std::array<Var, kMaxRegions + 1> regionSecondNames;
    std::array<Var, kMaxRegions + 1> regionX;
    std::array<Var, kMaxRegions + 1> regionY;
    std::array<Var, kMaxRegions + 1> regionExtra;
    Var regionCount;

    // --- Listing state ---
    Var periodCode;
    Var periodDays;
    Var firstVisibleStep;
    Var qualifyingStepCleared;
    qint16 rankingCount = 0;
    std::array<qint32, kMaxRankingKeys + 1> rankingKeys{};
    std::vector<Var> rankingLearners;   // 0..5000
    std::vector<Var> rankingNames;      // 0..5000
    double listDate = 0;
    double listTime = 0;
    QString listName;
    QString listSecondsText;
    qint16 listLearner = 0;
    qint16 listStep = 0;
    qint32 listSeconds = 0;

    // --- Roster tables ---
    std::vector<RosterRecord> rosterRecords;    // 0..5000
    std::vector<QString> learnerNames;          // by learner number
    std::vector<qint16> learnerBirthYears;      // by learner number
    std::vector<QString> learnerGradeLabels;    // by learner number
    std::vector<Var> rosterOrder;               // by roster position from 1
    Var rosterCount;
    Var schoolYear;
    // The last report of roster lines that could not be read, so that the
    // sign-in form shows one report once per run and not at every rebuild.
    QString rosterProblemsShown;
    // The report that the graph's learner list has told in this session,
    // from sign-in until the learner leaves the step menu for the sign-in
    // form, so that "個人ﾀｲﾑ" tells it once a session and not at every visit
    // of the menu.
    QString graphRosterProblemsTold;

    // --- Sound state ---
    // (c, 0) keyword of category c, (c, 1..20) wave names, (c, 21) the count as text.
    std::array<std::array<QString, 22>, 11> soundTable;
    qint16 soundErrorCount = 0;
    QString mciCommand;
    QString mciResult;

    // --- Worksheet: the count of source lines the last build took ---
    Var sheetItemCount;
};

// The one instance.
extern SharedState G;
