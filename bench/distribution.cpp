// The spread of results beside the standards editor, rebuilt after every
// key, against a bare loop that reads and decodes the same grade file.
//
// Builds a grade file of 100,000 records, then times, in alternating
// rounds, one rebuild of the panel (read the file under its shared lock,
// count the step, fill both star lists) and the bare loop.  The last line is
// "ratio: X", the rebuild's median over the bare loop's.
#include "teacherbench.h"

#include "foundation/state.h"
#include "platform/services.h"
#include "signin/distributionpanel.h"

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installRealServices();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    G.progDataFolder = dir.path() + u'/';
    teacherbench::buildGradeFile(gradeFilePath(), 5000);
    const QByteArray path = QFile::encodeName(gradeFilePath());

    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 9, kCalls = 20;
    DistributionPanel panel;
    panel.setPanelGeometry(QRect(0, 0, 360, 680));
    panel.rebuild(1);
    volatile qint64 sink = teacherbench::bareLoop(path);
    std::vector<double> rebuild, bare;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        for (int i = 0; i < kCalls; ++i)
            panel.rebuild(1 + (round + i) % 20);
        auto t1 = Clock::now();
        for (int i = 0; i < kCalls; ++i)
            sink = sink + teacherbench::bareLoop(path);
        auto t2 = Clock::now();
        rebuild.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kCalls);
        bare.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / kCalls);
        std::printf("round %d: rebuild %.1f us, bare loop %.1f us\n", round + 1, rebuild.back(), bare.back());
    }
    (void)sink;
    const double r = benchkit::median(rebuild), b = benchkit::median(bare);
    std::printf("median: rebuild %.1f us, bare loop %.1f us\n", r, b);
    std::printf("ratio: %.2f\n", r / b);
    return 0;
}
