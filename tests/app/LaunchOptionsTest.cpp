/*
 * Feeds argument lists to LaunchOptions::parse and checks either the fields of the result or the
 * text of the refusal. The lists go through a local wrapper that hides the message parameter where
 * a test has no use for it. The usage text is checked on its own, against a list kept by hand.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

namespace {

// LaunchOptions::parse needs a string for its message, so a local one is supplied and copied out
// only when the caller passed a target. The list holds options alone, with no program name in
// front.
std::optional<LaunchOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string message;
    auto options = LaunchOptions::parse(args, message);
    if (error) {
        *error = message;
    }
    return options;
}

TEST(LaunchOptionsTest, ReadsEveryOption) {
    auto options = parse({"--headless", "--seconds", "2.5", "--level", "3", "--screenshot",
                          "out.png", "--at", "12", "--video", "skip", "--data-dir", "/tmp/d",
                          "--res", "/tmp/r", "--api", "http://127.0.0.1:9000"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_DOUBLE_EQ(options->seconds, 2.5);
    EXPECT_EQ(options->level, 3);
    EXPECT_EQ(options->screenshot, "out.png");
    EXPECT_DOUBLE_EQ(options->screenshotAt, 12);
    EXPECT_EQ(options->video, "skip");
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->resDir, "/tmp/r");
    EXPECT_EQ(options->apiUrl, "http://127.0.0.1:9000");
}

TEST(LaunchOptionsTest, ReadsTheReplayOptions) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value. Reading it through a signed integer
    // or a double would lose it.
    auto recording = parse(
        {"--level", "2", "--record", "r.txt", "--seed", "18446744073709551615", "--speed", "3"});
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->record, "r.txt");
    EXPECT_EQ(recording->seed, 18446744073709551615ULL);
    EXPECT_EQ(recording->speed, 3);
    auto playing = parse({"--replay", "r.txt", "--headless", "--speed", "2"});
    ASSERT_TRUE(playing);
    EXPECT_EQ(playing->replay, "r.txt");
    EXPECT_FALSE(playing->seed);
    EXPECT_EQ(playing->speed, 2);
    EXPECT_EQ(parse({})->speed, 1);
}

TEST(LaunchOptionsTest, RejectsBadCommandLinesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Reasons are fragments, so wording around them may change. "2x" begins with a valid number
    // and must still fail, and 18446744073709551616 is one above the largest seed. The last six
    // rows hold well-formed values and are refused for what is combined or left out.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option: --frobnicate"},
        {{"--seconds"}, "option --seconds needs a value"},
        {{"--seconds", "soon"}, "bad value for --seconds"},
        {{"--seconds", "-1"}, "bad value for --seconds"},
        {{"--seconds", "1e300"}, "--seconds must be from 0 to "},
        {{"--seconds", "3e15"}, "--seconds must be from 0 to "},
        {{"--at", "1e300"}, "--at must be from 0 to "},
        {{"--level", "0"}, "bad value for --level"},
        {{"--level", "2x"}, "bad value for --level"},
        {{"--video", "maybe"}, "bad value for --video"},
        {{"--speed", "0"}, "bad value for --speed"},
        {{"--speed", "4"}, "bad value for --speed"},
        {{"--seed", "-3"}, "bad value for --seed"},
        {{"--seed", "18446744073709551616"}, "bad value for --seed"},
        {{"--record", "a.txt"}, "--record records the battle of --level N"},
        {{"--replay", "a.txt", "--record", "b.txt"}, "cannot be used together"},
        {{"--replay", "a.txt", "--level", "2"}, "takes its level and seed from the file"},
        {{"--replay", "a.txt", "--seed", "2"}, "takes its level and seed from the file"},
        {{"--replay", "a.txt", "--seconds", "2"}, "runs to the end of the file"},
        {{"--replay", "a.txt", "--data-dir", "/tmp/d"}, "throw-away data directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The first argument labels a failure, so a case needs at least one.
        EXPECT_FALSE(parse(c.args, &error)) << c.args.front();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(LaunchOptionsTest, UsageListsEveryOption) {
    std::string usage = LaunchOptions::usage();
    // A new option has to be added to this list by hand to be covered.
    for (const char* option :
         {"--help", "--headless", "--seconds", "--level", "--screenshot", "--at", "--video",
          "--data-dir", "--res", "--api", "--seed", "--speed", "--record", "--replay"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
