// Times one activation of the step menu (the statistics rebuild, the
// default points ranking of nine steps over a 2,000-learner roster order,
// the availability rule) against Main1::CountPlays alone, on a grade file of
// 20,000 records, offscreen; several rounds each, the median counts.  Both
// sides rebuild the statistics from nothing, as a rebuild after a change does
// (the statistics otherwise only extend themselves when the file has merely
// grown).
//
// The activation is timed twice: on a menu that is not on screen, which is
// the work itself, and on the shown menu, where the yields of the
// activation also paint the busy panel, the progress bar and at last the
// whole menu with the software rasteriser of the offscreen platform.  The
// ratio is the work itself against CountPlays.
#include "benchkit.h"
#include "editions/editions.h"
#include "foundation/gradefile.h"
#include "foundation/progselbas.h"
#include "foundation/state.h"
#include "foundation/statistics.h"
#include "platform/dates.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "stepmenu/seisekitime1.h"
#include "stepmenu/sortedlist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {
constexpr int kLearners = 2000;
constexpr int kRecords = 20000;
constexpr int kRounds = 15;

void setUp(const QString& root)
{
    setEdition(*findEdition(QStringLiteral("Talvora")));
    G = SharedState();
    G.dataRoot = root + u'/';
    G.progDataFolder = root + QStringLiteral("/Talvora/");
    QDir().mkpath(G.progDataFolder);
    progselbas::InitRegion();
    progselbas::SetStepCatalogue();
    for (int s = 1; s <= kMaxStep; ++s) {
        G.standards.passTimeA[size_t(s)] = 120;
        G.standards.passTimeB[size_t(s)] = 60;
        G.standards.targetPoints[size_t(s)] = 200;
        G.standards.targetPlays[size_t(s)] = 10;
        G.standards.pointRate[size_t(s)] = 1.0f;
        G.standards.overdoPlayLimit[size_t(s)] = Var(20);
        G.standards.overdoPointLimit[size_t(s)] = Var(500);
        G.standards.passJudgeDays[size_t(s)] = Var(7);
        G.standards.overdoJudgeDays[size_t(s)] = Var(1);
    }
    G.schoolYear = Var(2026);
    G.gradeFilter = Var(QStringLiteral("全学年"));
    G.seasonColour = Var(0x00C0FFC0);
    for (int l = 1; l <= kLearners; ++l) {
        G.rosterOrder[size_t(l)] = Var(l);
        G.learnerNames[size_t(l)] = QStringLiteral("生徒%1").arg(l).leftJustified(20, u' ');
        G.learnerBirthYears[size_t(l)] = qint16(2026 - 6 - (l % 9 + 1));
    }
    G.rosterCount = Var(kLearners);
    G.currentLearner = 777;
    G.currentLearnerName = G.learnerNames[777];

    std::mt19937 rng(7);
    const QDate today = QDate::currentDate();
    QByteArray bytes;
    for (int i = 0; i < kRecords; ++i) {
        GradeRecord r;
        r.date = toOaDate(today.addDays(-int(rng() % 60)));
        r.time = toOaTime(QTime(9 + int(rng() % 10), int(rng() % 60)));
        r.learner = qint16(1 + rng() % kLearners);
        r.step = qint16(2 + rng() % 8);
        r.result = qint32(30 + rng() % 400);
        bytes += encodeGradeRecord(r);
    }
    benchkit::writeOrExit(gradeFilePath(), bytes);
}
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    installRealServices();
    QTemporaryDir tmp;
    setUp(tmp.path());

    // The work itself: a loaded menu that is not shown paints nothing.
    seisekitime1* menu = Forms::load<seisekitime1>();
    std::vector<double> work, countPlays;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        noteBestTimesChanged();
        t.start();
        Main1::CountPlays();
        countPlays.push_back(t.nsecsElapsed() / 1e6);

        noteBestTimesChanged();
        t.restart();
        menu->Form_Activate();
        work.push_back(t.nsecsElapsed() / 1e6);
    }
    int lines = 0;
    for (int s = 1; s <= G.stepCount; ++s)
        lines += menu->List5[size_t(s)]->count();

    // As a learner meets it: shown, with the painting at its yields.
    Forms::show(menu);
    std::vector<double> shown;
    for (int round = 0; round < kRounds; ++round) {
        noteBestTimesChanged();
        QElapsedTimer t;
        t.start();
        menu->Form_Activate();
        shown.push_back(t.nsecsElapsed() / 1e6);
    }

    const double a = benchkit::median(work), c = benchkit::median(countPlays), p = benchkit::median(shown);
    std::printf("records: %d, roster: %d, ranking lines: %d\n", kRecords, kLearners, lines);
    std::printf("Main1::CountPlays alone: %.2f ms (median of %d)\n", c, kRounds);
    std::printf("step menu activation, the work: %.2f ms (median of %d)\n", a, kRounds);
    std::printf("step menu activation, shown and painted: %.2f ms (median of %d, %.2f x CountPlays)\n", p, kRounds,
                p / c);
    std::printf("ratio: %.2f\n", a / c);
    Forms::unloadAll();
    return 0;
}
