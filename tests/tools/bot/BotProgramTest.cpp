/*
 * Runs the bot's command line inside the test process and checks its exit status and what it
 * prints: 2 for a command it cannot accept, 1 when the game's data is missing, 0 for help.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bot/BotProgram.h"

namespace {

// The name is there only to identify the failing row, since the cases share one loop.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
};

TEST(BotProgramTest, ABadCommandLineExitsWithStatusTwo) {
    const std::vector<CommandLineCase> cases = {
        {"unknown option", {"--fast"}},
        {"level zero", {"--level", "0"}},
        {"level not a number", {"--level", "one"}},
        {"level without a value", {"--level"}},
        {"unknown strategy", {"--strategy", "lucky"}},
        {"no processes", {"--jobs", "0"}},
        {"empty report directory", {"--report", ""}},
        {"level past the page's last", {"--level", "13"}},
    };
    // The last case is well formed, so refusing 13 depends on the levels of the page and not on
    // the number's syntax.
    for (const CommandLineCase& c : cases) {
        EXPECT_EQ(BotProgram::run(c.args, HEARTHWARD_RES_DIR), 2) << c.name;
    }
}

TEST(BotProgramTest, ResourcesWithoutTheGameDatabaseAreAnErrorNotEmptyBattles) {
    // Capturing must start before the run, and fetching the text ends it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(BotProgram::run({"--level", "1"}, "/nonexistent/hearthward-res"), 1);
    // Searching backwards from position 0 can match only at the very start, so the message must
    // come first, though more may follow it.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind(
                  "hearthward-bot: no game database at /nonexistent/hearthward-res/game.db", 0),
              0u);
}

TEST(BotProgramTest, HelpNamesEveryStrategy) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(BotProgram::run({"--help"}, HEARTHWARD_RES_DIR), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    // The colon asks for a described entry, not a passing mention. The list is written by hand, so
    // a new strategy is covered only once it is added here.
    for (const char* name : {"greedy", "upgrade-first", "arrow-only", "turret-only", "thunder-only",
                             "venom-only", "do-nothing"}) {
        EXPECT_NE(help.find(std::string(name) + ": "), std::string::npos) << name;
    }
}

}  // namespace
