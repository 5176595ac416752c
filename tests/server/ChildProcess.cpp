/*
 * Starts a program with its standard output tied to a pipe and hands that output to the parent as
 * whole lines. Bytes from the pipe collect in a buffer until a newline turns up, so one read may
 * serve several lines or only part of one. Once the child has been waited for, its status is kept
 * and no further signal is sent.
 */
#include "tests/server/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace servertest {

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    // execv needs a null-terminated array; the pointers borrow the strings of args, which outlive
    // the call.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid_ == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // If the parent kept this write end open, read would never report the end of the output.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    // Killing first keeps the wait from blocking on a child that would run on.
    if (!waited_) {
        kill(SIGKILL);
        wait();
    }
    close(output_);
}

bool ChildProcess::readLine(std::string& line) {
    for (;;) {
        const auto end = buffered_.find('\n');
        if (end != std::string::npos) {
            line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return true;
        }
        char chunk[512];
        const ssize_t n = read(output_, chunk, sizeof(chunk));
        if (n <= 0) {
            return false;
        }
        buffered_.append(chunk, static_cast<std::size_t>(n));
    }
}

bool ChildProcess::waitForLine(const std::string& prefix, std::string& line) {
    while (readLine(line)) {
        if (line.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

void ChildProcess::kill(int signal) {
    // After the wait the system may give the pid to another process.
    if (!waited_) {
        ::kill(pid_, signal);
    }
}

int ChildProcess::wait() {
    if (!waited_) {
        int raw = 0;
        waitpid(pid_, &raw, 0);
        waited_ = true;
        // A child ended by SIGKILL (9) gives 128 + 9 = 137.
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    return status_;
}

}  // namespace servertest
