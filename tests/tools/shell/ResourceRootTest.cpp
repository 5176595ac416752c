/*
 * Checks how the resource folder is chosen, from the bare candidate list to the folder picked on
 * disk and the exit status of the built game. The fixture gives every test a temporary folder
 * under `base` and removes it afterwards. The lookup test fills that folder step by step, so a
 * changed answer can be put down to the last thing created.
 */
#include "tools/shell/ResourceRoot.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/tools/shell/GameProcess.h"

namespace {

namespace fs = std::filesystem;

class ResourceRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folders.
        base = fs::temp_directory_path() / ("hearthward-resroot-" + std::to_string(::getpid()));
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }

    void holdResources(const fs::path& folder) const {
        fs::create_directories(folder);
        std::ofstream(folder / ResourceRoot::kMarker) << "x";
    }

    fs::path base;
};

// The installed layout (program in PREFIX/games, resources in PREFIX/share/games/hearthward) is
// looked at before the build tree's res/ beside the program.
TEST_F(ResourceRootTest, TheInstalledResourcesComeBeforeTheBuildTreesAndAFolderNeedsTheDatabase) {
    const fs::path program = base / "usr" / "games" / "hearthward";
    // Paths are compared as plain strings, so the trailing slash is part of what is expected.
    const std::string installed = (base / "usr/share/games/hearthward").string() + "/";
    const std::string buildTree = (base / "usr/games/res").string() + "/";
    ASSERT_EQ(ResourceRoot::candidatesFor(program.string()),
              (std::vector<std::string>{installed, buildTree}));

    EXPECT_EQ(ResourceRoot::find(program.string()), "");
    fs::create_directories(installed);
    EXPECT_EQ(ResourceRoot::find(program.string()), "") << "a folder without game.db is none";
    holdResources(buildTree);
    EXPECT_EQ(ResourceRoot::find(program.string()), buildTree);
    holdResources(installed);
    EXPECT_EQ(ResourceRoot::find(program.string()), installed);
}

TEST_F(ResourceRootTest, ARelativeProgramPathIsTakenFromTheWorkingFolder) {
    // The parent of bin/ is the working folder itself, so share/ is expected directly under it
    // while res/ stays inside bin/.
    const std::vector<std::string> candidates = ResourceRoot::candidatesFor("bin/hearthward");
    const std::string here = fs::current_path().string();
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], here + "/share/games/hearthward/");
    EXPECT_EQ(candidates[1], here + "/bin/res/");
}

// The built program finds res/ beside itself wherever it is started from, and a resource root
// without the database is an error rather than a launch with empty screens.
TEST_F(ResourceRootTest, TheBuiltGameFindsItsResourcesAndRefusesAFolderWithoutThem) {
    const std::string dataDir = (base / "data").string();
    GameRun found = runGame("--headless --seconds 0 --data-dir '" + dataDir + "'",
                            "cd '" + base.string() + "' && ");
    EXPECT_EQ(found.status, 0) << found.output;
    EXPECT_EQ(found.output.find("no shipped game.db"), std::string::npos) << found.output;

    // The folder exists but is empty, so the refusal comes from the missing database and not from
    // a missing folder.
    fs::create_directories(base / "empty");
    GameRun refused = runGame("--headless --seconds 0 --data-dir '" + dataDir + "' --res '" +
                              (base / "empty").string() + "'");
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("no game.db there"), std::string::npos) << refused.output;
}

}  // namespace
