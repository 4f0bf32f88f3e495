// Times the sign-in form's list build (名簿表示) on a roster of 5,000
// learners with a grade file of 20,000 records, against the statistics
// rebuild (Main1::CountPlays) that it runs first, in one run.  The ratio is
// list build ÷ statistics alone; the goal is at most 2.
#include "editions/editions.h"
#include "foundation/edition.h"
#include "foundation/gradefile.h"
#include "foundation/state.h"
#include "foundation/statistics.h"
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
double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
    QFile f(progData + QStringLiteral("成績累積データ.dat"));
    if (!f.open(QIODevice::WriteOnly) || f.write(grades) != grades.size()) {
        std::fprintf(stderr, "cannot write the grade file\n");
        std::exit(1);
    }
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
        G.passTimeA[step] = 60 + step * 10;
        G.pointRate[step] = 1.0f + float(step % 3) * 0.25f;
        G.passJudgeDays[step] = Var(7);
        G.overdoJudgeDays[step] = Var(1);
    }

    namesel form;
    form.resize(1024, 768);
    form.show();
    form.displayMode = 1;

    constexpr int kRounds = 21;
    std::vector<double> listMs, statsMs, paintMs;
    QElapsedTimer t;
    // The first call parses the roster; later calls parse it again only when
    // its content changed.  Then alternate so that both see the same machine.
    Main1::CountPlays();
    t.start();
    form.名簿表示();
    const double firstMs = t.nsecsElapsed() / 1e6;
    yieldToEvents();
    for (int i = 0; i < kRounds; ++i) {
        t.start();
        Main1::CountPlays();
        statsMs.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        form.名簿表示();
        listMs.push_back(t.nsecsElapsed() / 1e6);

        // Laying out and painting the visible part of the list, which Qt
        // does once the handler returns; shown apart, not in the ratio.
        t.start();
        yieldToEvents();
        paintMs.push_back(t.nsecsElapsed() / 1e6);
    }
    const double list = medianMs(listMs), stats = medianMs(statsMs), paint = medianMs(paintMs);
    std::printf("roster: %d listed learners, grade file: %d records read\n", int(G.rosterCount.toDouble()),
                G.recordCount);
    std::printf("first 名簿表示 of the run (parses the roster): %.2f ms\n", firstMs);
    std::printf("Main1::CountPlays alone: %.2f ms (median of %d)\n", stats, kRounds);
    std::printf("名簿表示 (statistics, roster, lists): %.2f ms (median of %d)\n", list, kRounds);
    std::printf("then laying out and painting the list: %.2f ms (median of %d)\n", paint, kRounds);
    std::printf("ratio: %.2f\n", list / stats);
    return 0;
}
