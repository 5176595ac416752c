/*
 * Starts the game as a separate process with various options and checks its exit status and what
 * it printed. The last test goes further: it takes a screenshot of level 1 from the windowed game,
 * lays the same level out headless inside the test process, and uses that layout to find where the
 * path and the building spots should appear in the picture. Both runs must cover the same number
 * of seconds for the positions to agree.
 */
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameApplication.h"
#include "battle/GameManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Director.h"
#include "engine/testing/Harness.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "tests/tools/shell/GameProcess.h"
#include "tests/tools/shell/ScreenshotPixels.h"
#include "tools/shell/GameRunner.h"

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's data. Tests
    // within one process share the name, but TearDown removes the directory with all its contents,
    // so each starts with an empty one.
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("hearthward-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::filesystem::path dataDir;
};

TEST_F(CommandLineTest, HeadlessRunExitsCleanly) {
    // The path is quoted so that a temporary directory with a space in its name stays one
    // argument.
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

TEST_F(CommandLineTest, ATimeBeyondTheTickCountIsAClearErrorWithStatusTwo) {
    // 1e300 is a valid finite number, so this exercises the range check and not the parsing. The
    // upper limit is left out of the expected text, so the test does not depend on its value.
    GameRun run = runGame("--headless --seconds 1e300 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("--seconds must be from 0 to "), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, ALevelThatThePageLacksIsAClearErrorWithStatusTwo) {
    GameRun run = runGame("--headless --level 999 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("page 1 has no level 999"), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, AScreenshotNeedsTheWindow) {
    GameRun run = runGame("--headless --screenshot x.png");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("cannot be used with --headless"), std::string::npos) << run.output;
}

TEST_F(CommandLineTest, AHeadlessLevelRunsThroughTheLoadingSceneAndExitsCleanly) {
    GameRun run = runGame("--headless --level 2 --seconds 2 --data-dir '" + dataDir.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
}

// Where the battle of level 1 puts its map, as the same launch lays it out headless.
struct BattleLayout {
    // Spots and path points are in map coordinates; add this offset to get a point on the screen.
    engine::Vec2 scrollOffset;
    std::vector<engine::Rect> spots;
    std::vector<engine::Vec2> path;
};

BattleLayout layOutLevelOne(const std::string& dataDir, double seconds) {
    engine::testing::Harness harness;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(HEARTHWARD_RES_DIR "/");
    files.setWritablePath(dataDir);
    // The harness's headless view is the launch's view.
    GameApplication application;
    application.applicationDidFinishLaunching();
    GameRunner::startLevel(1);
    // Passes through the loading scene into the battle, so too short a time would leave no map to
    // read.
    harness.advance(seconds);
    GameManager* game = GameManager::getInstance();
    // The layout holds copies, taken before the director is reset, so it stays usable after the
    // battle is torn down.
    BattleLayout layout{game->getMapScrollOffset(), game->getTowerRectVec(),
                        game->getMovePositionsOfPath(1)};
    engine::Director::getInstance().reset();
    return layout;
}

using Pixel = std::array<uint8_t, 3>;

// Design points count up from the bottom and image rows down from the top, hence the flip. In a
// 1024 x 768 image the point 512, 576 falls in row 192, column 512, at byte (192 * 1024 + 512) * 4
// = 788480. The point must lie inside the picture, as y = 0 would give the row past the last;
// callers filter with inPlayfield first.
Pixel pixelAt(const engine::Image& image, engine::Vec2 designPoint) {
    int x = static_cast<int>(designPoint.x * image.width / 1024);
    int y = static_cast<int>((768 - designPoint.y) * image.height / 768);
    std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

bool clearlyDiffer(const Pixel& a, const Pixel& b) {
    for (int i = 0; i < 3; ++i) {
        // One channel is enough, and the bound is strict: 100 against 140 counts as alike, 100
        // against 141 as different. The subtraction is done in int, so it cannot wrap round.
        if (std::abs(a[i] - b[i]) > 40) {
            return true;
        }
    }
    return false;
}

// Away from the HUD's bars at the top and bottom of the screen.
bool inPlayfield(engine::Vec2 point) {
    return point.x > 40 && point.x < 984 && point.y > 120 && point.y < 660;
}

TEST_F(CommandLineTest, ScreenshotOfTheBattleShowsTheMapItsPathAndItsSpots) {
    SDL_TEST_REQUIRE_XVFB();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string shot = (dataDir / "battle.png").string();
    GameRun run = runGame("--level 1 --screenshot '" + shot + "' --at 12 --data-dir '" +
                          dataDir.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    std::vector<unsigned char> bytes = engine::FileUtils::getInstance().getDataFromFile(shot);
    auto image = engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1024);
    ASSERT_EQ(image->height, 768);

    // Not blank: many colours, none of them covering most of the picture.
    const ScreenshotPixels::ColourSpread spread = ScreenshotPixels::colourSpread(*image);
    EXPECT_GT(spread.colours, 256u);
    EXPECT_LT(spread.commonest, image->width * image->height / 2);

    // The path's colour is what most of its straight stretches show half-way along.
    BattleLayout layout = layOutLevelOne((dataDir / "layout").string() + "/", 12);
    // Two points make one stretch, the least that gives a middle to sample.
    ASSERT_GE(layout.path.size(), 2u);
    std::map<Pixel, int> pathColours;
    for (std::size_t i = 1; i < layout.path.size(); ++i) {
        engine::Vec2 middle = (layout.path[i - 1] + layout.path[i]) / 2 + layout.scrollOffset;
        if (inPlayfield(middle)) {
            // A new colour starts at zero. Colours are counted exactly, so the path's flat colour
            // gathers votes while a middle hidden by a monster or a bullet adds a stray one.
            ++pathColours[pixelAt(*image, middle)];
        }
    }
    // The lookup below dereferences the largest entry, which an empty map does not have.
    ASSERT_FALSE(pathColours.empty());
    auto pathColour =
        std::max_element(pathColours.begin(), pathColours.end(), [](auto& a, auto& b) {
            return a.second < b.second;
        })->first;

    int spotsSeen = 0;
    for (const engine::Rect& spot : layout.spots) {
        engine::Vec2 centre = engine::Vec2(spot.getMidX(), spot.getMidY()) + layout.scrollOffset;
        if (!inPlayfield(centre)) {
            continue;
        }
        ++spotsSeen;
        EXPECT_TRUE(clearlyDiffer(pixelAt(*image, centre), pathColour))
            << "the spot at " << centre.x << ", " << centre.y << " shows the path's colour";
    }
    // Guards against passing with nothing compared, should every spot fall outside the playfield.
    EXPECT_GT(spotsSeen, 0);
}

}  // namespace
