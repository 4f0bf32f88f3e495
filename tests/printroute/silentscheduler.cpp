/*
 * Plays a print scheduler that accepts connections but never answers. The constructor binds a Unix
 * socket in its own temporary folder, points CUPS_SERVER and libcups at it, and only then starts a
 * thread running serve(). serve() waits on the listener and on a stop pipe, accepting and counting
 * each connection and holding it open unanswered. The destructor wakes that thread through the
 * pipe, joins it, and puts libcups back. The counters are atomics because the test thread reads
 * them while serve() writes them.
 */
#include "silentscheduler.h"

#include <QCursor>
#include <QGuiApplication>
#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#include <vector>

SilentScheduler::SilentScheduler()
{
    const QByteArray path = (dir_.path() + QStringLiteral("/silent.sock")).toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= check leaves room for the terminating zero, which the zero-initialised address
    // already holds after the memcpy.
    if (!dir_.isValid() || size_t(path.size()) >= sizeof address.sun_path) {
        why_ = QStringLiteral("no temporary folder for the socket");
        return;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // If any step here fails, listener_ stays -1, so listening() is false and the destructor
    // returns at once.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(fd, 64) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        why_ = QStringLiteral("cannot listen on ") + QString::fromLocal8Bit(path) + QStringLiteral(": ")
            + QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return;
    }
    listener_ = fd;
    // The environment variable and libcups's own setting are both set, so libcups in this process
    // reaches the socket.
    qputenv("CUPS_SERVER", path);
    cupsSetServer(path.constData());
    // The thread is started last, once listener_ and both ends of the pipe are open, because
    // serve() polls them.
    thread_ = std::thread([this] { serve(); });
}

SilentScheduler::~SilentScheduler()
{
    if (listener_ < 0)
        return;
    const char stop = 0;
    // One byte makes the read end readable and wakes serve()'s poll.
    if (::write(stopPipe_[1], &stop, 1) != 1) {
        // The thread then ends with the pipe's closing below.
    }
    ::close(stopPipe_[1]);
    // The join comes before the descriptors are closed, so serve() never polls a closed one.
    thread_.join();
    ::close(stopPipe_[0]);
    ::close(listener_);
    qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

void SilentScheduler::serve()
{
    std::vector<int> taken;
    for (;;) {
        // The array is rebuilt on each pass because poll() overwrites revents.
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Any event on the pipe, a byte or a hang-up, ends the loop before another connection is
        // accepted.
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            // The program's thread waits in this socket now: it set the
            // cursor before it connected.
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // A connection counts as busy only when the override cursor's shape is the wait cursor
            // at the moment it is accepted.
            if (cursor && cursor->shape() == Qt::WaitCursor)
                ++busy_;
            ++connections_;
            // Accepted sockets are never read or written, so the client waits. They are closed
            // only after the loop ends.
            taken.push_back(c);
        }
    }
    for (int c : taken)
        ::close(c);
}
