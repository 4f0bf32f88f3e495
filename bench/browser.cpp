// The grade-record browser listing a 100,000-record grade file with a
// 500-learner roster, against a bare loop that reads and decodes the same
// file.
//
// Times, in alternating rounds, the listing (read the roster and the grade
// file, index the records, and make the lines of the first screen, which is
// all the list needs before it can paint) and the bare loop.  The last line
// is "ratio: X", the listing's median over the bare loop's.
#include "teacherbench.h"

#include "foundation/state.h"
#include "platform/forms.h"
#include "platform/services.h"
#include "platform/textfile.h"
#include "signin/frmdata.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QTemporaryDir>
#include <chrono>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installRealServices();
    services().messageBox = [](const QString& text, const QString&, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return int(AnswerOk);
    };
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    G.dataRoot = dir.path() + u'/';
    G.progDataFolder = dir.path() + QStringLiteral("/Talvora/");
    QDir().mkpath(G.progDataFolder);
    G.schoolYearStartMonth = Var(4);
    G.siteCode = Var(QStringLiteral("12345"));
    G.siteText = QStringLiteral("青葉台教室");
    QString roster;
    for (int n = 1; n <= 500; ++n)
        roster += QStringLiteral("%1,%2,0,0,\"生徒%3\",0,\"\",\"\"\r\n").arg(n).arg(2008 + n % 12).arg(n);
    replaceTextFile(G.dataRoot + QStringLiteral("新名簿.txt"), roster);
    teacherbench::buildGradeFile(gradeFilePath(), 500);
    const QByteArray path = QFile::encodeName(gradeFilePath());

    FrmData* form = Forms::load<FrmData>();
    const int firstScreen = 40;   // more lines than the list shows at once
    auto listing = [&] {
        form->ListRecords();
        QAbstractItemModel* m = form->List1->model();
        qsizetype chars = 0;
        for (int i = 0; i < firstScreen && i < m->rowCount(); ++i)
            chars += m->data(m->index(i, 0)).toString().size();
        return chars;
    };
    std::printf("lines listed: %d, first line: %s\n", form->lineCount(), qPrintable(form->lineText(0)));

    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 9, kCalls = 10;
    volatile qint64 sink = teacherbench::bareLoop(path) + listing();
    std::vector<double> list, bare;
    for (int round = 0; round < kRounds; ++round) {
        auto t0 = Clock::now();
        for (int i = 0; i < kCalls; ++i)
            sink = sink + listing();
        auto t1 = Clock::now();
        for (int i = 0; i < kCalls; ++i)
            sink = sink + teacherbench::bareLoop(path);
        auto t2 = Clock::now();
        list.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / kCalls);
        bare.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count() / kCalls);
        std::printf("round %d: listing %.1f us, bare loop %.1f us\n", round + 1, list.back(), bare.back());
    }
    (void)sink;
    const double l = benchkit::median(list), b = benchkit::median(bare);
    std::printf("median: listing %.1f us, bare loop %.1f us\n", l, b);
    std::printf("ratio: %.2f\n", l / b);
    return 0;
}
