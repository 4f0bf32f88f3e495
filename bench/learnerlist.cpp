// Times the sign-in form's list build (名簿表示) on a roster of 5,000
// learners with a grade file of 20,000 records, against the statistics
// rebuild (Main1::CountPlays) that it runs first, in one run.  The ratio is
// list build ÷ statistics alone, both reading the whole grade file; the goal
// is at most 2.  The case of an unchanged grade file, where the statistics
// keep their tables, is shown too.
#include "benchkit.h"
#include "editions/editions.h"
#include "foundation/edition.h"
#include "foundation/gradefile.h"
#include "foundation/state.h"
#include "foundation/statistics.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/textfile.h"
#include "signin/namesel.h"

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
void writeFixture(const QString& dataRoot, const QString& progData)
{
    std::mt19937 rng(7);
    const QStringList family = {"青木", "石井", "上田", "江口", "大西", "加藤", "木村", "工藤", "小林", "佐藤"};
    const QStringList given = {"陽菜", "湊", "結衣", "蓮", "葵", "大翔", "芽依", "悠真", "紬", "颯"};
    ItemWriter roster;
    for (int n = 1; n <= 5000; ++n) {
        const int flag = n % 50 == 0 ? 9 : (n % 37 == 0 ? 2 : 0);
        roster.number(n).number(2008 + int(rng() % 14)).number(0).number(0);
        roster.text(family[rng() % 10] + QStringLiteral("　") + given[rng() % 10]).number(flag);
        roster.text(QString()).text(QString()).endLine();
    }
    replaceTextFile(dataRoot + QStringLiteral("新名簿.txt"), roster.result());

    QByteArray grades;
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    for (int i = 0; i < 20000; ++i) {
        GradeRecord r;
        r.date = today - int(rng() % 60);
        r.time = 0.5;
        r.learner = qint16(1 + rng() % 5000);
        r.step = qint16(2 + rng() % 8);
        r.result = qint32(20 + rng() % 300);
        grades += encodeGradeRecord(r);
    }
    benchkit::writeOrExit(progData + QStringLiteral("成績累積データ.dat"), grades);
}
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    setEdition(*findEdition(QStringLiteral("Talvora")));
    installRealServices();
    services().messageBox = [](const QString& text, const QString&, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return int(AnswerOk);
    };

    QTemporaryDir tmp;
    const QString dataRoot = tmp.path() + QStringLiteral("/data/");
    const QString progData = dataRoot + QStringLiteral("Talvora/");
    QDir().mkpath(progData);
    writeFixture(dataRoot, progData);

    G.dataRoot = dataRoot;
    G.progDataFolder = progData;
    G.schoolYearStartMonth = Var(4);
    G.showFlag2Learners = Var(1);
    G.seasonColour = Var(double(0x00C0FFC0));
    for (int step = 1; step <= kMaxStep; ++step) {
        G.standards.passTimeA[step] = 60 + step * 10;
        G.standards.pointRate[step] = 1.0f + float(step % 3) * 0.25f;
        G.standards.passJudgeDays[step] = Var(7);
        G.standards.overdoJudgeDays[step] = Var(1);
    }

    // The form as the program has it: loaded (the first list build parses
    // the roster) and activated (display mode 1).
    QElapsedTimer t;
    t.start();
    namesel* form = Forms::show<namesel>();
    const double openMs = t.nsecsElapsed() / 1e6;
    yieldToEvents();

    // The statistics rebuild keeps its tables when the grade file has not
    // changed; the sign-in form also runs it right after another screen
    // did.  Both regimes are timed: from nothing (the whole grade file read
    // and counted, as after the file changed) and an unchanged file.
    // Rounds alternate the four timings so that all see the same machine.
    constexpr int kRounds = 21;
    std::vector<double> statsFull, listFull, statsSame, listSame, paint;
    for (int i = 0; i < kRounds; ++i) {
        noteBestTimesChanged();
        t.start();
        Main1::CountPlays();
        statsFull.push_back(t.nsecsElapsed() / 1e6);

        noteBestTimesChanged();
        t.start();
        form->名簿表示();
        listFull.push_back(t.nsecsElapsed() / 1e6);

        // Laying out and painting the visible part of the list, which Qt
        // does once the handler returns; shown apart, not in the ratio.
        t.start();
        yieldToEvents();
        paint.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        Main1::CountPlays();
        statsSame.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        form->名簿表示();
        listSame.push_back(t.nsecsElapsed() / 1e6);
        yieldToEvents();
    }
    const double sf = benchkit::median(statsFull), lf = benchkit::median(listFull), ss = benchkit::median(statsSame),
                 ls = benchkit::median(listSame);
    std::printf("roster: %d listed learners, grade file: %d records read\n", int(G.rosterCount.toDouble()),
                G.recordCount);
    std::printf("opening the form (parses the roster, lists it twice): %.2f ms\n", openMs);
    std::printf("medians of %d rounds:\n", kRounds);
    std::printf("  Main1::CountPlays from nothing:      %.3f ms\n", sf);
    std::printf("  名簿表示 with it:                     %.3f ms\n", lf);
    std::printf("  Main1::CountPlays, unchanged file:   %.3f ms\n", ss);
    std::printf("  名簿表示 with it:                     %.3f ms (the list's own work: %.3f ms)\n", ls, ls - ss);
    std::printf("  then laying out and painting the list: %.3f ms\n", benchkit::median(paint));
    std::printf("ratio with an unchanged grade file: %.2f\n", ls / ss);
    // The ratio of the full rebuild: 名簿表示 over the statistics it runs.
    std::printf("ratio: %.2f\n", lf / sf);
    return 0;
}
