/*
 * Checks which addresses DesktopUrlOpener accepts and how it hands them to an opener program. In
 * place of a real opener, the fixture writes a shell script that records its arguments in a file
 * beside itself. The program runs as a separate process, so a test must call waitForOpeners before
 * it looks at the record.
 */
#include "host/desktop/DesktopUrlOpener.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/Harness.h"

namespace {

class DesktopUrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = harness_.writableDir();
        // Records how many arguments it got and the first one, byte for byte.
        recorder_ = dir_ + "record-args";
        // The record is named after the script with ".out" added. It holds the argument count on a
        // line of its own, then the first argument with no line break after it, so that the bytes
        // can be compared exactly.
        std::ofstream(recorder_) << "#!/bin/sh\n"
                                    "printf '%s\\n' \"$#\" > \"$0.out\"\n"
                                    "printf '%s' \"$1\" >> \"$0.out\"\n";
        ::chmod(recorder_.c_str(), 0755);
    }

    // Returns an empty string when the script has not run, since there is no file to read.
    std::string recorded() const {
        std::ifstream in(recorder_ + ".out", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    engine::testing::Harness harness_;
    std::string dir_;
    std::string recorder_;
};

TEST_F(DesktopUrlOpenerTest, OnlyAbsoluteWebAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme may be in either case and a user name is allowed, but a host must follow it.
    // Ports end at 65535, so 65536 is refused.
    for (const Case& c :
         {Case{"https://hearthward.example.org/review", true},
          Case{"http://127.0.0.1:8787/top?x=1", true}, Case{"HTTPS://EXAMPLE.ORG", true},
          Case{"http://user@example.org/", true}, Case{"", false}, Case{"example.org", false},
          Case{"//example.org/", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"mailto:a@example.org", false},
          Case{"http://", false}, Case{"https:///path", false}, Case{"http://user@/path", false},
          Case{"https://example.org/a\nb", false}, Case{" https://example.org/", false},
          // The host must be a name or an address, with at most a numeric port.
          Case{"http://[::1]:8787/top", true}, Case{"http://[2001:db8::7]", true},
          Case{"https://a-b.example.org:443", true}, Case{"http://:80/", false},
          Case{"http://$(id).example.org/", false}, Case{"http://exa mple.org/", false},
          Case{"http://exa%6dple.org/", false}, Case{"http://example.org:/", false},
          Case{"http://example.org:8o/", false}, Case{"http://example.org:65536/", false},
          Case{"http://example.org:123456/", false}, Case{"http://[::1/", false},
          Case{"http://[]/", false}, Case{"http://[::1]x/", false},
          Case{"http://user@$(id)/", false}, Case{"http://ex\xC3\xA4mple.org/", false},
          Case{"http://a;b/", false}}) {
        EXPECT_EQ(host::DesktopUrlOpener::isOpenableAddress(c.url), c.openable) << c.url;
    }
}

TEST_F(DesktopUrlOpenerTest, AHostileAddressIsOneArgumentAndRunsNothing) {
    // Each piece of shell syntax would create a file of its own if a shell read the address, so a
    // file left behind names the form that ran.
    const std::string url = "https://example.org/a b'c\"d; touch " + dir_ + "semicolon $(touch " +
                            dir_ + "substituted) `touch " + dir_ + "backticks` | touch " + dir_ +
                            "piped && touch " + dir_ + "anded";
    host::DesktopUrlOpener opener(recorder_);
    ASSERT_TRUE(opener.openURL(url));
    opener.waitForOpeners();
    EXPECT_EQ(recorded(), "1\n" + url);
    for (const char* file : {"semicolon", "substituted", "backticks", "piped", "anded"}) {
        EXPECT_FALSE(std::filesystem::exists(dir_ + file)) << file << " was run";
    }
}

TEST_F(DesktopUrlOpenerTest, ARefusedAddressIsLoggedAndNeverHandedOn) {
    host::DesktopUrlOpener opener(recorder_);
    EXPECT_FALSE(opener.openURL("file:///etc/passwd"));
    // Waiting first gives the missing record its meaning: a program started by mistake would have
    // written it by now.
    opener.waitForOpeners();
    EXPECT_FALSE(std::filesystem::exists(recorder_ + ".out"));
    EXPECT_TRUE(harness_.logContains("refused \"file:///etc/passwd\""));
}

TEST_F(DesktopUrlOpenerTest, AMissingOpenerProgramIsAFailure) {
    host::DesktopUrlOpener opener(dir_ + "no-such-opener");
    // The address itself is acceptable, so false can only come from the failed start, which must
    // be known before openURL returns.
    EXPECT_FALSE(opener.openURL("https://example.org/"));
    EXPECT_TRUE(harness_.logContains("no-such-opener cannot be started"));
}

}  // namespace
