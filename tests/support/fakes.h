#pragma once
// A clean program for each test: fresh shared state, an edition, fake
// services (a settable clock, seeded random numbers, recorded message boxes,
// an end of the program that throws ProgramEnded), and a temporary folder.
#include "foundation/gradefile.h"
#include "foundation/state.h"
#include "platform/services.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

class QTimer;

// Timers of a form whose ticks the test drives by hand: they still start and
// stop as the form says (isActive() and interval() tell), but their expiry
// runs nothing, so a slow machine cannot slip a real tick into a yield.
void handDriven(std::initializer_list<QTimer*> timers);

// A grade record as the drill writes it: date and time of the play, the
// learner, the step and the seconds.
GradeRecord playRecord(const QDate& date, const QTime& time, int learner, int step, qint32 seconds);

// Files as an account without privileges sees them, while this lives: the
// tests may run as root, whom no file mode refuses, so root then checks
// files as "nobody" (65534).  Any other account is checked as itself
// already.  Only the calling thread changes.
class AsUnprivilegedAccount {
public:
    AsUnprivilegedAccount();
    ~AsUnprivilegedAccount();
    AsUnprivilegedAccount(const AsUnprivilegedAccount&) = delete;
    AsUnprivilegedAccount& operator=(const AsUnprivilegedAccount&) = delete;

private:
    bool switched_ = false;
};

// The message of a file operation that failed: the heading alone on the
// first line (what failed), then the path and the reason in Japanese, and
// nothing that contradicts the reason ("パス名が無効です" of a path that is
// fine) or that the system says in English (no Latin letter outside the
// path).
void expectFileFailureMessage(const QString& text, const QString& heading, const QString& path, const QString& reason);

struct ShownMessage {
    QString text;
    QString title;
    int flags;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs one of the four editions by name.
    void useEdition(const QString& name);
    // The fake clock.
    void setNow(const QDateTime& t) { clock = t; }
    // A path inside the temporary folder.
    QString path(const QString& rel) const { return tmp.path() + u'/' + rel; }
    // Writes a CP932 file (folders made as needed).
    void writeFile(const QString& rel, const QString& text) const;
    void writeBytes(const QString& rel, const QByteArray& bytes) const;

    QTemporaryDir tmp;
    QDateTime clock{QDate(2026, 12, 12), QTime(10, 0, 0)};
    std::vector<ShownMessage> messages;
    // Answer the fake message box gives.
    int messageAnswer = AnswerOk;
    int programEnds = 0;
    QStringList wavesPlayed;
    // Error text the fake player returns ("" plays fine).
    QString waveError;
    struct Started { QString program; QStringList args; QString workDir; };
    std::vector<Started> started;
    bool startSucceeds = true;
};
