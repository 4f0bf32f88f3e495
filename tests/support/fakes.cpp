/*
 * Implements the ProgramTest fixture and shared test helpers. SetUp clears the shared state and
 * installs the default edition. It points the program folder into the temporary folder and swaps
 * each Services hook for a fake that records calls in fixture members and answers from settable
 * fields. TearDown unloads every form and clears the state again, so no test sees another's forms
 * or globals. The free helpers build grade records, write CP932 files, silence timers, change
 * file-access identity when running as root, and check a file-failure message.
 */
#include "fakes.h"

#include "editions/editions.h"
#include "platform/dates.h"
#include "platform/forms.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <random>
#include <sys/fsuid.h>
#include <unistd.h>

void ProgramTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    G = SharedState();
    useEdition(QStringLiteral("Talvora"));
    Services& s = services();
    s.programFolder = path(QStringLiteral("prog/Talvora"));
    QDir().mkpath(s.programFolder);
    // The lambda reads the fixture's clock on each call, so setNow changes what later calls see.
    s.now = [this] { return clock; };
    // One engine is shared by both hooks; seedRandom ignores its argument and always reseeds with
    // 12345, so every test sees the same sequence.
    auto engine = std::make_shared<std::mt19937>(12345);
    s.random = [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    s.seedRandom = [engine](quint32) { engine->seed(12345); };
    s.messageBox = [this](const QString& text, const QString& title, int flags) {
        messages.push_back({text, title, flags});
        return messageAnswer;
    };
    // Throwing unwinds out of the code under test at the point where it ends the program.
    s.endProgram = [this] {
        ++programEnds;
        throw ProgramEnded();
    };
    s.playWave = [this](const QString& p) {
        wavesPlayed << p;
        return waveError;
    };
    s.duringYield = nullptr;
    s.startProgram = [this](const QString& program, const QStringList& args, const QString& workDir) {
        started.push_back({program, args, workDir});
        return startSucceeds;
    };
}

void ProgramTest::TearDown()
{
    services().duringYield = nullptr;
    Forms::unloadAll();
    // Forms deleted with deleteLater are destroyed here, before the state is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    G = SharedState();
}

void ProgramTest::useEdition(const QString& name)
{
    const Edition* e = findEdition(name);
    // ASSERT_NE returns only from this helper, so setEdition is skipped for an unknown name while
    // the test itself goes on.
    ASSERT_NE(e, nullptr) << name.toStdString();
    setEdition(*e);
}

void ProgramTest::writeBytes(const QString& rel, const QByteArray& bytes) const
{
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void ProgramTest::writeFile(const QString& rel, const QString& text) const
{
    auto bytes = cp932::encode(text);
    // Text that CP932 cannot encode fails here, naming the file.
    ASSERT_TRUE(bytes.has_value()) << rel.toStdString();
    writeBytes(rel, *bytes);
}

void handDriven(std::initializer_list<QTimer*> timers)
{
    // Removing every slot of timeout keeps start, stop and interval working while an expiry runs
    // nothing.
    for (QTimer* t : timers)
        QObject::disconnect(t, &QTimer::timeout, nullptr, nullptr);
}

GradeRecord playRecord(const QDate& date, const QTime& time, int learner, int step, qint32 seconds)
{
    GradeRecord r;
    r.date = toOaDate(date);
    r.time = toOaTime(time);
    r.learner = qint16(learner);
    r.step = qint16(step);
    r.result = seconds;
    return r;
}

// Only the effective root account switches; the destructor restores the IDs in reverse order.
AsUnprivilegedAccount::AsUnprivilegedAccount() : switched_(::geteuid() == 0)
{
    if (switched_) {
        ::setfsgid(65534);
        ::setfsuid(65534);
    }
}

AsUnprivilegedAccount::~AsUnprivilegedAccount()
{
    if (switched_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
}

void expectFileFailureMessage(const QString& text, const QString& heading, const QString& path, const QString& reason)
{
    SCOPED_TRACE(text.toStdString());
    // The heading ends at the first newline; ASSERT_GT rejects both a missing newline (-1) and an
    // empty heading (0).
    const qsizetype lineEnd = text.indexOf(u'\n');
    ASSERT_GT(lineEnd, 0) << "a heading, then the description on a line of its own";
    EXPECT_EQ(text.left(lineEnd), heading);
    QString description = text.mid(lineEnd + 1);
    const QString shownPath = QDir::toNativeSeparators(path);
    EXPECT_TRUE(description.contains(shownPath));
    EXPECT_TRUE(description.contains(reason));
    EXPECT_FALSE(description.contains(QStringLiteral("パス名が無効です")));
    // The path is removed before the Latin-letter check, since a path may itself contain Latin
    // letters.
    description.remove(shownPath);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    EXPECT_FALSE(description.contains(latin));
}
