#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace sdl_test {

// A private X server for tests that need a window: Xvfb started for this process, with the
// display number it reports through a pipe once it accepts clients. DISPLAY points at it while it
// lives. Unavailable (not an error) when Xvfb is not installed. There is one per test process,
// started by the first test that asks: SDL keeps its connection to the display until the process
// ends.
class XvfbDisplay {
public:
    static XvfbDisplay& shared() {
        static XvfbDisplay display;
        return display;
    }
    ~XvfbDisplay() { stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    static bool isInstalled() {
        for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"}) {
            if (::access((std::string(dir) + "Xvfb").c_str(), X_OK) == 0) {
                return true;
            }
        }
        return false;
    }

    bool isRunning() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }
    // Why the server is not running, for failure messages.
    const std::string& problem() const { return problem_; }

    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

private:
    XvfbDisplay() { start(); }

    void start() {
        if (!isInstalled()) {
            problem_ = "Xvfb is not installed";
            return;
        }
        int ready[2];
        if (::pipe(ready) != 0) {
            problem_ = "no pipe";
            return;
        }
        // Made before the fork: the child only execs.
        const std::string fd = std::to_string(ready[1]);
        const std::string screen =
            std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                     "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        if (pid_ < 0) {
            ::close(ready[0]);
            problem_ = "no fork";
            return;
        }
        // Xvfb writes the display number once it accepts clients; an end of file means it died.
        std::string number;
        char c = 0;
        while (::read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(ready[0]);
        if (number.empty()) {
            problem_ = "Xvfb did not start";
            stop();
            return;
        }
        display_ = ":" + number;
        const char* previous = ::getenv("DISPLAY");
        previousDisplay_ = previous ? previous : "";
        hadDisplay_ = previous != nullptr;
        ::setenv("DISPLAY", display_.c_str(), 1);
        // A private display has no desktop bus; left without an address, the bus library would
        // try to start one through the display.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (!display_.empty()) {
            if (hadDisplay_) {
                ::setenv("DISPLAY", previousDisplay_.c_str(), 1);
            } else {
                ::unsetenv("DISPLAY");
            }
            display_.clear();
        }
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string problem_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace sdl_test

// Makes sure the test process has its X server, or skips the test when Xvfb is not installed.
#define SDL_TEST_REQUIRE_XVFB()                                  \
    do {                                                         \
        if (!sdl_test::XvfbDisplay::isInstalled()) {             \
            GTEST_SKIP() << "Xvfb is not installed";             \
        }                                                        \
        ASSERT_TRUE(sdl_test::XvfbDisplay::shared().isRunning()) \
            << sdl_test::XvfbDisplay::shared().problem();        \
    } while (false)
