// Times one draw of the progress graph on the screen's picture (three
// blocks, steps 2 to 4, of one learner: the grade file read, both rankings
// of each step, the passes over the records and the drawing into the
// picture's image) against Main1::CountPlays rebuilt from nothing, on the
// same grade file of 20,000 records and a roster order of 2,000 learners,
// offscreen; several rounds each, the median counts.  The ratio is the
// draw's time over the rebuild's.
#include "benchkit.h"
#include "editions/editions.h"
#include "foundation/gradefile.h"
#include "foundation/progselbas.h"
#include "foundation/state.h"
#include "foundation/statistics.h"
#include "platform/dates.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "stepmenu/graphpanel.h"
#include "stepmenu/seisekitime1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QListWidget>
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
constexpr int kGraphed = 777;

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
        G.standards.pointRate[size_t(s)] = 1.0f;
        G.standards.passJudgeDays[size_t(s)] = Var(7);
        G.standards.overdoJudgeDays[size_t(s)] = Var(1);
    }
    G.schoolYear = Var(2026);
    G.gradeFilter = Var(QStringLiteral("全学年"));
    for (int l = 1; l <= kLearners; ++l) {
        G.rosterOrder[size_t(l)] = Var(l);
        G.learnerNames[size_t(l)] = QStringLiteral("生徒%1").arg(l);
        G.learnerBirthYears[size_t(l)] = qint16(2026 - 6 - (l % 9 + 1));
    }
    G.rosterCount = Var(kLearners);
    G.currentLearner = kGraphed;
    G.currentLearnerName = G.learnerNames[kGraphed];

    // Plays of many learners over steps 2 to 9, and a steady learner with
    // a hundred plays of each step graphed.
    std::mt19937 rng(7);
    const QDate today = QDate::currentDate();
    QByteArray bytes;
    for (int i = 0; i < kRecords; ++i) {
        GradeRecord r;
        r.date = toOaDate(today.addDays(-int(rng() % 120)));
        r.time = toOaTime(QTime(9 + int(rng() % 10), int(rng() % 60)));
        r.learner = qint16(i % 67 == 0 ? kGraphed : 1 + rng() % kLearners);
        r.step = qint16(i % 67 == 0 ? 2 + (i / 67) % 3 : 2 + rng() % 8);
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
    noteBestTimesChanged();
    Main1::CountPlays();

    seisekitime1* menu = Forms::load<seisekitime1>();
    GraphPanel* g = menu->Picture11;
    g->fillStepList(G.stepCount);
    for (int row : {1, 2, 3})
        g->List3->item(row)->setSelected(true);
    g->graphLearner = kGraphed;

    std::vector<double> draw, countPlays;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        noteBestTimesChanged();
        t.start();
        Main1::CountPlays();
        countPlays.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        g->Command21(0);
        draw.push_back(t.nsecsElapsed() / 1e6);
    }

    const double d = benchkit::median(draw), c = benchkit::median(countPlays);
    std::printf("records: %d, roster: %d, learner %d: %d plays of step %d\n", kRecords, kLearners, kGraphed,
                g->plays.playCount, g->graphStep);
    std::printf("Main1::CountPlays from nothing: %.2f ms (median of %d)\n", c, kRounds);
    std::printf("graph, three blocks on the screen's picture: %.2f ms (median of %d)\n", d, kRounds);
    std::printf("ratio: %.2f\n", d / c);
    Forms::unloadAll();
    return 0;
}
