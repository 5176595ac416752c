/*
 * Starts the built game twice in a scratch directory and checks that the second start accepts the
 * settings and database left by the first. Each start is a process of its own, launched from
 * inside that directory, so relative data paths resolve there and not where the tests run.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/shell/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// The built game run from `directory` with the given environment changes and arguments.
GameRun runGameIn(const fs::path& directory, const std::string& environment,
                  const std::string& arguments) {
    // The && keeps the game from starting elsewhere if the cd fails. With an empty environment
    // string, env simply runs the command unchanged.
    return runGame(arguments, "cd '" + directory.string() + "' && env " + environment + " ");
}

// Looks for the word anywhere in a file name, without entering subdirectories. The directory must
// exist, or the iterator throws.
std::vector<std::string> damagedFiles(const fs::path& directory) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().filename().string().find("damaged") != std::string::npos) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

class RelativeDataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        base = fs::temp_directory_path() / ("hearthward-relative-" + std::to_string(::getpid()));
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base;
};

// The second run must find what the first one wrote: neither a settings file taken for damaged
// nor a database installed afresh.
TEST_F(RelativeDataDirTest, ASecondRunKeepsTheFilesOfTheFirst) {
    struct Case {
        const char* name;
        const char* environment;
        const char* dataDirArgument;
        const char* dataDir;
    };
    // Both cases share the base directory but write to different places below it, so the second
    // one also begins without files.
    const Case cases[] = {
        {"relative --data-dir", "", "--data-dir saves", "saves"},
        {"no HOME", "-u HOME -u XDG_DATA_HOME", "", ".local/share/hearthward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string arguments = std::string("--headless --seconds 0 ") + c.dataDirArgument;
        GameRun run = runGameIn(base, c.environment, arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        const fs::path dataDir = base / c.dataDir;
        ASSERT_TRUE(fs::exists(dataDir / "UserDefault.xml")) << run.output;
        ASSERT_TRUE(fs::exists(dataDir / "game.db")) << run.output;
        // Noted between the two runs. A new installation would change the database's write time;
        // the settings are compared by size, so a rewrite of equal length passes.
        const auto databaseWritten = fs::last_write_time(dataDir / "game.db");
        const auto settingsSize = fs::file_size(dataDir / "UserDefault.xml");

        run = runGameIn(base, c.environment, arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(damagedFiles(dataDir).empty()) << run.output;
        EXPECT_EQ(fs::last_write_time(dataDir / "game.db"), databaseWritten);
        EXPECT_EQ(fs::file_size(dataDir / "UserDefault.xml"), settingsSize);
    }
}

}  // namespace
