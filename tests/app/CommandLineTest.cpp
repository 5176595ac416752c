/*
 * Starts the built game as a child process through the shell and checks its exit status and
 * printed text, with a temporary data directory for each test.
 */
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

struct GameRun {
    int status = -1;
    std::string output;
};

// Runs the built game with the given arguments (stderr folded into the output).
GameRun runGame(const std::string& arguments) {
    // Single quotes keep a binary path with spaces in one piece; the arguments go to the shell as
    // written, so callers quote their own paths.
    std::string command = std::string("'") + HEARTHWARD_BINARY + "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, n);
    }
    int raw = pclose(pipe);
    // A child ended by a signal has no exit status and gives -1, as does a pipe that could not be
    // opened.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dataDir = std::filesystem::temp_directory_path() /
                  ("hearthward-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(CommandLineTest, HeadlessRunExitsCleanly) {
    GameRun run = runGame("--headless --seconds 3 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(CommandLineTest, HelpListsTheOptions) {
    GameRun run = runGame("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
    EXPECT_NE(run.output.find("--seconds"), std::string::npos);
}

TEST_F(CommandLineTest, UnknownOptionIsAClearErrorWithStatusTwo) {
    GameRun run = runGame("--no-such-option");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("unknown option: --no-such-option"), std::string::npos) << run.output;
}

}  // namespace
