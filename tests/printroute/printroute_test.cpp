// The real printer route: the graphs of two learners and a worksheet go
// through the program's own printer seam to the default printer of a print
// spooler, and come out of its queue with their pages, on A4.
#include "privatespooler.h"
#include "silentscheduler.h"

#include "printing/frmprint.h"
#include "printing/modprint.h"
#include "printing/sheetbuilder.h"
#include "stepmenu/graphpanel.h"
#include "stepmenu/menufixture.h"
#include "support/pdfprinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <cups/cups.h>
#include <optional>
#include <pwd.h>
#include <tuple>
#include <unistd.h>

namespace {
void select(QListWidget* l, std::initializer_list<int> rows)
{
    l->blockSignals(true);
    l->clearSelection();
    for (int r : rows)
        l->item(r)->setSelected(true);
    l->blockSignals(false);
}

class PrintRoute : public StepMenuTest {
protected:
    void SetUp() override
    {
        StepMenuTest::SetUp();
        // Two learners and the teacher who prints.
        QString roster;
        for (const auto& [number, born, name] : {std::tuple{1, 2019, "青木　陽菜"}, std::tuple{2, 2018, "石井　湊"},
                                                 std::tuple{9, 1980, "佐々木先生"}})
            roster += QStringLiteral("%1,%2,0,0,\"%3\",0,\"\",\"\"\r\n").arg(number).arg(born).arg(QString::fromUtf8(name));
        writeFile(QStringLiteral("data/新名簿.txt"), roster);
        services().printFolder = path(QStringLiteral("data/印刷/"));
        // The program's own printer seam: the system's default printer.
        services().openPrintJob = systemPrintTarget;
        modPrint() = ModPrint();
    }
    void TearDown() override
    {
        StepMenuTest::TearDown();
        modPrint() = ModPrint();
        services().openPrintJob = nullptr;
    }

    // A teacher prints the graph of the learners in `rows` of the list,
    // four steps each (one job of two pages per learner), then a worksheet
    // (one job of one page), through the printer seam.
    void printGraphAndSheet(std::initializer_list<int> rows = {0})
    {
        addToday(1, 2, 40);
        addToday(2, 3, 50);
        signIn(9, QStringLiteral("佐々木先生"));
        seisekitime1* menu = showMenu();
        menu->Option2[2]->click();
        menu->Command17->click();
        GraphPanel* g = menu->Picture11;
        ASSERT_GE(g->List2->count(), int(rows.size()));
        select(g->List3, {0, 1, 2, 3});
        select(g->List2, rows);
        g->Command24[1]->click();

        fillSheet(modPrint(), {{QStringLiteral("東京"), QStringLiteral("一"), QStringLiteral("二")}}, false, ModeAll);
        frmPrint* sheet = Forms::show<frmPrint>();
        ASSERT_NE(sheet, nullptr);
        sheet->Command9_Click();
    }

    // The PDF files of the print folder, oldest first.
    QStringList savedFiles() const
    {
        const QDir folder(services().printFolder);
        QStringList files;
        for (const QString& name : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            files << folder.filePath(name);
        return files;
    }
};

// The one of `files` that a message names; "" when it names none.
QString fileNamedIn(const QString& text, const QStringList& files)
{
    for (const QString& f : files)
        if (text.contains(QDir::toNativeSeparators(f)))
            return f;
    return QString();
}

// A queue that will not take a job: the scheduler says so when asked before
// (a queue set to refuse jobs), or only when the job is sent (a queue that
// takes jobs, but not from this user).
struct Refusal {
    const char* what;
    const char* program;
    QStringList args;
    // What the message gives as the reason.
    const char* reason;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.what;
}

// The user the test runs as, whom the scheduler names as the jobs' owner.
QString thisUser()
{
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

class RefusingQueue : public PrintRoute, public ::testing::WithParamInterface<Refusal> {};

std::string refusalName(const ::testing::TestParamInfo<Refusal>& info)
{
    return info.param.what;
}
}

INSTANTIATE_TEST_SUITE_P(
    Queues, RefusingQueue,
    ::testing::Values(
        Refusal{"SetToRefuse", "cupsreject",
                {QStringLiteral("-r"), QStringLiteral("用紙を補充中"), QString::fromLatin1(PrivateSpooler::queue)},
                "用紙を補充中"},
        Refusal{"RefusingThisUser", "lpadmin",
                {QStringLiteral("-p"), QString::fromLatin1(PrivateSpooler::queue), QStringLiteral("-u"),
                 QStringLiteral("deny:") + thisUser()},
                "この利用者の印刷は許可されていません"}),
    refusalName);

TEST_P(RefusingQueue, EachJobIsSavedAsAFileThatAMessageNames)
{
    PrivateSpooler spooler;
    if (!spooler.start())
        GTEST_SKIP() << "no print spooler can be started here: " << spooler.whyNot().toStdString();
    const Refusal& r = GetParam();
    ASSERT_TRUE(spooler.run(QString::fromLatin1(r.program), r.args)) << spooler.whyNot().toStdString();

    printGraphAndSheet();

    // Nothing reached the queue; each job is a PDF file of its own pages, on
    // A4, and its message names the printer, the reason and the file.
    EXPECT_TRUE(spooler.allJobs().isEmpty()) << spooler.allJobs().join(u'\n').toStdString();
    const QStringList files = savedFiles();
    ASSERT_EQ(files.size(), 2);
    ASSERT_EQ(messages.size(), 2u);
    const int pages[] = {2, 1};   // the graph's job, then the worksheet's
    QStringList named;
    for (int i = 0; i < 2; ++i) {
        const QString& text = messages[size_t(i)].text;
        EXPECT_TRUE(text.contains(QStringLiteral("プリンタ「schoolpdf」"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(r.reason))) << text.toStdString();
        QString file;
        for (const QString& f : files)
            if (text.contains(QDir::toNativeSeparators(f)))
                file = f;
        ASSERT_FALSE(file.isEmpty()) << text.toStdString();
        named << file;
        EXPECT_EQ(pdfPageCount(file), pages[i]) << "job " << i + 1;
        EXPECT_EQ(pdfPageSize(file).toStdString(), "595 x 842 pts (A4)") << "job " << i + 1;
    }
    EXPECT_NE(named[0], named[1]);
}

// A stopped queue takes the jobs and keeps them: a message says so, and the
// jobs print once the queue is started again.
TEST_F(PrintRoute, AStoppedQueueIsNamedAndItsJobsPrintWhenItStartsAgain)
{
    PrivateSpooler spooler;
    if (!spooler.start())
        GTEST_SKIP() << "no print spooler can be started here: " << spooler.whyNot().toStdString();
    const QString queue = QString::fromLatin1(PrivateSpooler::queue);
    ASSERT_TRUE(spooler.run(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("紙づまり"), queue}))
        << spooler.whyNot().toStdString();

    printGraphAndSheet();

    EXPECT_EQ(spooler.pendingJobs().size(), 2) << spooler.allJobs().join(u'\n').toStdString();
    EXPECT_TRUE(savedFiles().isEmpty()) << "no job became a PDF file of a machine without a printer";
    ASSERT_EQ(messages.size(), 2u);
    for (const ShownMessage& m : messages) {
        EXPECT_TRUE(m.text.contains(QStringLiteral("プリンタ「schoolpdf」は停止しています"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("紙づまり"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("再開"))) << m.text.toStdString();
    }

    ASSERT_TRUE(spooler.run(QStringLiteral("cupsenable"), {queue})) << spooler.whyNot().toStdString();
    ASSERT_TRUE(spooler.waitForJobs(2)) << spooler.whyNot().toStdString();
    const QStringList documents = spooler.documents();
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(pdfPageCount(documents[0]), 2);
    EXPECT_EQ(pdfPageCount(documents[1]), 1);
}

TEST_F(PrintRoute, GraphsAndAWorksheetComeOutOfTheSpoolerOnA4)
{
    PrivateSpooler spooler;
    if (!spooler.start())
        GTEST_SKIP() << "no print spooler can be started here: " << spooler.whyNot().toStdString();
    // The program's own printer seam: the system's default printer.
    services().openPrintJob = systemPrintTarget;

    // A teacher prints the graph of two learners, four steps each: one job
    // of two pages per learner.
    addToday(1, 2, 40);
    addToday(2, 3, 50);
    signIn(9, QStringLiteral("佐々木先生"));
    seisekitime1* menu = showMenu();
    menu->Option2[2]->click();
    menu->Command17->click();
    GraphPanel* g = menu->Picture11;
    ASSERT_GE(g->List2->count(), 2);
    select(g->List3, {0, 1, 2, 3});
    select(g->List2, {0, 1});
    g->Command24[1]->click();

    // Then a worksheet: one page.
    fillSheet(modPrint(), {{QStringLiteral("東京\n大阪"), QStringLiteral("一"), QStringLiteral("二")}}, false, ModeAll);
    frmPrint* sheet = Forms::show<frmPrint>();
    ASSERT_NE(sheet, nullptr);
    sheet->Command9_Click();
    for (const ShownMessage& m : messages)
        ADD_FAILURE() << m.text.toStdString();

    ASSERT_TRUE(spooler.waitForJobs(3)) << spooler.whyNot().toStdString();
    const QStringList documents = spooler.documents();
    ASSERT_EQ(documents.size(), 3);
    const int pages[] = {2, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pdfPageCount(documents[i]), pages[i]) << "job " << i + 1;
        EXPECT_EQ(pdfPageSize(documents[i]).toStdString(), "595 x 842 pts (A4)") << "job " << i + 1;
    }
    // The queue's file holds the last job as the spooler printed it.
    EXPECT_EQ(pdfPageCount(spooler.output()), 1);
    EXPECT_EQ(pdfPageSize(spooler.output()).toStdString(), "595 x 842 pts (A4)");
    EXPECT_FALSE(QDir(services().printFolder).exists()) << "no job became a PDF file of a machine without a printer";
}

namespace {
// The program's own check after the sending, run only once `pause` has
// run: what happens at the scheduler between the sending and the check.
std::function<PrintTarget(const QString&)> pausedCheck(std::function<void()> pause)
{
    return [pause = std::move(pause)](const QString& name) {
        PrintTarget t = systemPrintTarget(name);
        if (t.confirm)
            t.confirm = [pause, check = t.confirm] {
                pause();
                return check();
            };
        return t;
    };
}

class JobHistory : public PrintRoute, public ::testing::WithParamInterface<bool> {};

std::string historyName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Kept" : "NotKept";
}
}

INSTANTIATE_TEST_SUITE_P(Schedulers, JobHistory, ::testing::Bool(), historyName);

// The check after the sending looks for the job by the name it was sent
// with, printed or not.  A scheduler that keeps no history of printed jobs
// has forgotten a job by the time a slow check asks: the job that the
// scheduler accepted printed, and is never told as refused.
TEST_P(JobHistory, AJobThatPrintedBeforeTheCheckIsNotToldAsRefused)
{
    PrivateSpooler::Setup setup;
    setup.keepHistory = GetParam();
    PrivateSpooler spooler(setup);
    if (!spooler.start())
        GTEST_SKIP() << "no print spooler can be started here: " << spooler.whyNot().toStdString();
    int sent = 0;
    services().openPrintJob = pausedCheck([&] {
        // The job prints (and, without a history, is forgotten) before the
        // check asks.
        EXPECT_TRUE(spooler.waitUntilPrinted(++sent)) << spooler.whyNot().toStdString();
        if (!GetParam()) {
            EXPECT_TRUE(spooler.allJobs().isEmpty()) << spooler.allJobs().join(u'\n').toStdString();
        }
    });

    printGraphAndSheet({0, 1});

    for (const ShownMessage& m : messages)
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(sent, 3) << "two learners' graphs and a worksheet";
    EXPECT_FALSE(QDir(services().printFolder).exists()) << "no job became a PDF file";
    EXPECT_EQ(pdfPageCount(spooler.output()), 1) << "the worksheet printed last";
}

// Another program of this user prints while this program's job is refused
// half way (its document is larger than the scheduler takes, and the job is
// cancelled).  The other program's job, newer than this program's, is not
// taken for it: this program's pages are kept as a file, and the message
// names the printer and the refusal.
TEST_F(PrintRoute, AnotherProgramsJobIsNotTakenForARefusedOne)
{
    // A job of a blank page, far smaller than a page of the graph.
    const QString other = path(QStringLiteral("other.pdf"));
    {
        QPdfWriter writer(other);
        QPainter p(&writer);
    }
    PrivateSpooler::Setup setup;
    setup.maxRequestBytes = 4096;
    ASSERT_LT(QFileInfo(other).size(), setup.maxRequestBytes / 2);
    PrivateSpooler spooler(setup);
    if (!spooler.start())
        GTEST_SKIP() << "no print spooler can be started here: " << spooler.whyNot().toStdString();
    const QString queue = QString::fromLatin1(PrivateSpooler::queue);
    int others = 0;
    services().openPrintJob = pausedCheck([&] {
        EXPECT_TRUE(spooler.run(QStringLiteral("lp"), {QStringLiteral("-d"), queue, other}))
            << spooler.whyNot().toStdString();
        ++others;
    });

    printGraphAndSheet();

    // The other program's jobs printed; this program's two jobs were kept
    // as files, each named by its message.
    ASSERT_EQ(others, 2);
    ASSERT_TRUE(spooler.waitUntilPrinted(2)) << spooler.whyNot().toStdString();
    const QStringList files = savedFiles();
    ASSERT_EQ(files.size(), 2);
    ASSERT_EQ(messages.size(), 2u);
    const int pages[] = {2, 1};   // the graph, then the worksheet
    for (int i = 0; i < 2; ++i) {
        const QString& text = messages[size_t(i)].text;
        EXPECT_TRUE(text.contains(QStringLiteral("プリンタ「schoolpdf」が印刷を受け付けない"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("取り消されました"))) << text.toStdString();
        const QString file = fileNamedIn(text, files);
        ASSERT_FALSE(file.isEmpty()) << text.toStdString();
        EXPECT_EQ(pdfPageCount(file), pages[i]) << "job " << i + 1;
    }
}

namespace {
// A print system that cannot be reached at all: CUPS_SERVER and libcups
// point at a socket where nothing listens.
class AbsentScheduler {
public:
    AbsentScheduler()
    {
        const QByteArray socket = (dir_.path() + QStringLiteral("/none.sock")).toLocal8Bit();
        qputenv("CUPS_SERVER", socket);
        cupsSetServer(socket.constData());
    }
    ~AbsentScheduler()
    {
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    AbsentScheduler(const AbsentScheduler&) = delete;
    AbsentScheduler& operator=(const AbsentScheduler&) = delete;

private:
    QTemporaryDir dir_;
};

struct Unreachable {
    const char* what;
    // A scheduler that takes connections and never answers; else none.
    bool silent;
    // What each job's message says.
    const char* says;
};

void PrintTo(const Unreachable& u, std::ostream* os)
{
    *os << u.what;
}

class UnreachablePrintSystem : public PrintRoute, public ::testing::WithParamInterface<Unreachable> {};

std::string unreachableName(const ::testing::TestParamInfo<Unreachable>& info)
{
    return info.param.what;
}
}

INSTANTIATE_TEST_SUITE_P(
    PrintSystems, UnreachablePrintSystem,
    ::testing::Values(Unreachable{"NeverAnswers", true, "印刷の管理プログラム（CUPS）が応答しないため"},
                      Unreachable{"IsNotThere", false, "プリンタが見つからないため"}),
    unreachableName);

// A print system that takes the connection and never answers (a hung
// scheduler, a print server whose network went away) holds the window a few
// seconds, not minutes: it is asked once per print run, with a limit, under
// the busy cursor, and every job is kept as a file that its message names.
// One that is not there at all answers at once, and the jobs are kept as on
// a machine without a printer.
TEST_P(UnreachablePrintSystem, EachJobIsKeptAsAFileWithinSeconds)
{
    const Unreachable& u = GetParam();
    std::optional<SilentScheduler> silent;
    std::optional<AbsentScheduler> absent;
    if (u.silent) {
        silent.emplace();
        ASSERT_TRUE(silent->listening()) << silent->whyNot().toStdString();
    } else {
        absent.emplace();
    }

    QElapsedTimer clock;
    clock.start();
    printGraphAndSheet({0, 1});
    // Not a speed goal: a generous bound that tells seconds from the
    // minutes that a wait without a limit takes.
    EXPECT_LT(clock.elapsed(), 60000);

    if (silent) {
        EXPECT_EQ(silent->connections(), 2) << "one question for the graphs' run, one for the worksheet's";
        EXPECT_EQ(silent->connectionsWhileBusy(), silent->connections());
    }
    const QStringList files = savedFiles();
    ASSERT_EQ(files.size(), 3);
    ASSERT_EQ(messages.size(), 3u);
    const int pages[] = {2, 2, 1};   // two graphs, then the worksheet
    QStringList named;
    for (int i = 0; i < 3; ++i) {
        const QString& text = messages[size_t(i)].text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(u.says))) << text.toStdString();
        const QString file = fileNamedIn(text, files);
        ASSERT_FALSE(file.isEmpty()) << text.toStdString();
        named << file;
        EXPECT_EQ(pdfPageCount(file), pages[i]) << "job " << i + 1;
        EXPECT_EQ(pdfPageSize(file).toStdString(), "595 x 842 pts (A4)") << "job " << i + 1;
    }
    named.removeDuplicates();
    EXPECT_EQ(named.size(), 3);
}
