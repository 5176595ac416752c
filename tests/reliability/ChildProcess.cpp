/*
 * Forks a child to run a check and returns its findings to the parent as text through a pipe, with
 * a note added if the child was killed or exited with an error.
 */
#include "tests/reliability/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace reliability_test {
namespace {

constexpr uid_t kNobody = 65534;

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return text;
        }
    }
}

}  // namespace

std::string ChildProcess::run(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "cannot make a pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        const std::string problems = body();
        // A short write becomes exit code 3. Leaving by _exit skips the exit handlers and stdio
        // buffers inherited from the test process.
        const ssize_t written = ::write(pipeFds[1], problems.data(), problems.size());
        ::_exit(written == static_cast<ssize_t>(problems.size()) ? 0 : 3);
    }
    ::close(pipeFds[1]);
    // The parent's write end is closed by now, or the end of the pipe would never come. Reading
    // goes before waitpid because a child with more text than the pipe holds would block and never
    // exit.
    std::string problems = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        problems += "the child died of signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        problems += "the child exited with " + std::to_string(WEXITSTATUS(status));
    }
    return problems;
}

bool ChildProcess::dropRoot() {
    if (::geteuid() != 0) {
        return true;
    }
    // The group goes first: after setuid the process may no longer change it.
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace reliability_test
