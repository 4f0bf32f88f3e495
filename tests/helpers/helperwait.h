#pragma once
// How the helper processes wait for the test that started them (a line on
// standard input, another machine's append, a signal).  A helper that waits
// for something that never comes would hang the whole test run instead of
// failing one test, so every such wait has a deadline: past it the helper
// says on its standard error what it waited for and ends with exit code 9.
// A test that dies closes the helper's standard input, which ends the waits
// for a line at once.
#include <QDeadlineTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

// Far longer than any of these waits takes in a sound run, sanitizers and a
// loaded machine included.
inline constexpr int kHelperWaitSeconds = 120;

[[noreturn]] inline void helperGivesUp(const char* helper, const char* what)
{
    std::fprintf(stderr, "%s: %s within %d s; giving up\n", helper, what, kHelperWaitSeconds);
    std::fflush(stderr);
    std::_Exit(9);
}

// Whether a line or the end of standard input has come, waiting up to `ms`.
inline bool standardInputReady(int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        const int n = ::poll(&p, 1, int(deadline.remainingTime()));
        if (n < 0 && errno == EINTR)
            continue;
        // An error other than an interruption: the read that follows finds
        // the end rather than waiting.
        return n != 0;
    }
}

// Waits for a line (or the end) on standard input; `what` names it for the
// message when it does not come.
inline void waitForLine(const char* helper, const char* what)
{
    if (!standardInputReady(kHelperWaitSeconds * 1000))
        helperGivesUp(helper, what);
    char line[64];
    (void)std::fgets(line, sizeof line, stdin);
}
