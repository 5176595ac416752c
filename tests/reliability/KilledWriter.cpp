#include "tests/reliability/KilledWriter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace reliability_test {
namespace {

bool readRound(int fd, int& round) {
    for (;;) {
        const ssize_t got = ::read(fd, &round, sizeof round);
        if (got == sizeof round) {
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return false;
    }
}

}  // namespace

void KilledWriter::runChild(int firstRound, int reportFd) const {
    start_();
    for (int round = firstRound;; ++round) {
        round_(round);
        if (::write(reportFd, &round, sizeof round) != sizeof round) {
            ::_exit(3);
        }
    }
}

int KilledWriter::runAndKill(int firstRound, int roundsBeforeKill,
                             std::chrono::microseconds delay) const {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::abort();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        runChild(firstRound, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int last = firstRound - 1;
    for (int i = 0; i < roundsBeforeKill && readRound(pipeFds[0], last); ++i) {
    }
    // The kill moment is drawn, not measured: the test asserts only what is on disk afterwards.
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Rounds the child finished after the last one read are still in the pipe.
    for (int round = 0; readRound(pipeFds[0], round);) {
        last = round;
    }
    ::close(pipeFds[0]);
    return last;
}

}  // namespace reliability_test
