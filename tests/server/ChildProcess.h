#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace servertest {

// The server executable run as a child process, its standard output read line by line.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output; false once the child has closed its output.
    bool readLine(std::string& line);
    // Reads lines until one starts with the prefix; false when the output ends first.
    bool waitForLine(const std::string& prefix, std::string& line);
    void kill(int signal);
    // The exit status, or 128 + the signal that ended it.
    int wait();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
    bool waited_ = false;
    int status_ = 0;
};

}  // namespace servertest
