#pragma once
// A print scheduler that has hung: it listens on a socket of its own, takes
// every connection and never answers a word, as a scheduler stuck in its
// work or a print server whose network went away after the connection was
// made.  While it lives, CUPS_SERVER and libcups's server point at it.
//
//     SilentScheduler silent;
//     ASSERT_TRUE(silent.listening()) << silent.whyNot().toStdString();
//     ... print through the program's real printer seam ...
//     EXPECT_EQ(silent.connections(), 1);
//
// It also records whether the busy cursor showed each time a connection
// came: the program waits in the scheduler's socket then.
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

class SilentScheduler {
public:
    SilentScheduler();
    ~SilentScheduler();
    SilentScheduler(const SilentScheduler&) = delete;
    SilentScheduler& operator=(const SilentScheduler&) = delete;

    bool listening() const { return listener_ >= 0; }
    QString whyNot() const { return why_; }
    // The connections it has taken.
    int connections() const { return connections_; }
    // Those of them that came while the busy cursor showed.
    int connectionsWhileBusy() const { return busy_; }

private:
    void serve();

    QTemporaryDir dir_;
    QString why_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::atomic<int> connections_{0};
    std::atomic<int> busy_{0};
    std::thread thread_;
};
