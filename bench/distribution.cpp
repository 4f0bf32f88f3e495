// Typing in the standards editor beside a grade file of 100,000 records,
// against one read of that file.
//
// The spread of results beside the grid is rebuilt after every key.  Builds
// the grade file and a standards table of 20 steps, opens the editor (which
// reads the grade file once), then times, in alternating rounds, 20 keys in
// the edit box (arrows that change the row and the spread, digits that
// change a cell) and a bare loop that reads and decodes the whole grade file
// once.  Also shown: one key right after another machine appended a record,
// which reads the file again.  The last line is "ratio: X", the 20 keys'
// median over the bare loop's: at most 1.5 is the goal.
#include "teacherbench.h"

#include "foundation/standardstable.h"
#include "foundation/state.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/textfile.h"
#include "signin/distributionpanel.h"
#include "signin/frmtimedata.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>

namespace {
void key(QWidget* w, int k, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installRealServices();
    services().messageBox = [](const QString& text, const QString&, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return int(AnswerNo);
    };
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    G.progDataFolder = dir.path() + QStringLiteral("/Talvora/");
    QDir().mkpath(G.progDataFolder);
    QString table = QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n");
    for (int step = 1; step <= 20; ++step)
        table += QStringLiteral("%1,%2,100,5,1,,,7,1,,,\r\n").arg(60 + step).arg(90 + step);
    replaceTextFile(standardsTablePath(), table);
    loadStandardsTable(standardsTablePath());
    teacherbench::buildGradeFile(gradeFilePath(), 5000);
    const QByteArray path = QFile::encodeName(gradeFilePath());

    FrmTimeData* form = Forms::show<FrmTimeData>();
    QWidget* box = form->Gridinputtext;
    // 20 keys: down through ten rows with a digit typed on each, and back.
    auto typeTwentyKeys = [&](int round) {
        const int arrow = round % 2 == 0 ? Qt::Key_Down : Qt::Key_Up;
        for (int i = 0; i < 10; ++i) {
            key(box, arrow);
            key(box, Qt::Key_1 + i % 9, QString(QChar(u'1' + i % 9)));
        }
    };

    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 9;
    volatile qint64 sink = teacherbench::bareLoop(path);
    std::vector<double> keys, bare, afterAppend;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        typeTwentyKeys(round);
        auto t1 = Clock::now();
        sink = sink + teacherbench::bareLoop(path);
        auto t2 = Clock::now();
        // Another machine appends: the next key reads the file again.
        G.currentLearner = 7;
        G.currentStep = 1;
        G.resultTime = 42;
        Main1::AppendGradeRecord();
        auto t3 = Clock::now();
        key(box, Qt::Key_Left);
        auto t4 = Clock::now();
        keys.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        bare.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        afterAppend.push_back(std::chrono::duration<double, std::micro>(t4 - t3).count());
        std::printf("round %d: 20 keys %.1f us, one bare read %.1f us, a key after an append %.1f us\n", round + 1,
                    keys.back(), bare.back(), afterAppend.back());
    }
    (void)sink;
    std::printf("grade file reads by the editor: %lld (the opening and one after each append)\n",
                static_cast<long long>(form->Picture3->gradeFileReads()));
    const double k = benchkit::median(keys), b = benchkit::median(bare), a = benchkit::median(afterAppend);
    std::printf("median: 20 keys %.1f us, one bare read %.1f us, a key after an append %.1f us\n", k, b, a);
    std::printf("ratio: %.2f\n", k / b);
    return 0;
}
