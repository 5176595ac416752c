/*
 * Plays the stored golden replays and checks that they end on the hash recorded last, and also
 * holds the recorder that makes them. The playing tests compare status, tick count and final hash,
 * for the current format, for one file of the first format, and between one and two ticks a frame.
 * GoldenRecording runs scripted battles through record(), which equips the player, opens the
 * recorder before the level starts and lets a lambda play. Its one test is disabled and also needs
 * an output folder from the environment, so an ordinary run records nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "storage/UserDefaultUtil.h"
#include "tests/replays/ReplayFixture.h"
#include "tests/scenes/TapPlayer.h"
#include "ui/ReliveLayer.h"

namespace {

namespace fs = std::filesystem;
using Outcome = TapPlay::Outcome;
using TapPlay::Player;

const char* const kGoldenDir = HEARTHWARD_SOURCE_DIR "/tests/replays";
// A golden of the first format, which carries no content: such files still play on shipped data.
const char* const kFirstFormatGolden =
    HEARTHWARD_SOURCE_DIR "/tests/replays/legacy/level1-win.replay";
// Fixed, so that a regenerated golden differs from the last only where the game does.
constexpr std::uint64_t kGoldenSeed = 20261225;
// The decided battle's screens run a little before the recording stops.
constexpr double kAfterTheEnd = 2;

// The iterator does not enter subfolders, so the golden under legacy/ stays out of the list.
// Directory order is unspecified, hence the sort.
std::vector<fs::path> goldenFiles() {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(kGoldenDir)) {
        if (entry.path().extension() == ".replay") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class GoldenReplayTest : public ReplayFixture {};

TEST_F(GoldenReplayTest, EveryGoldenReplayPlaysToItsLastHash) {
    const std::vector<fs::path> files = goldenFiles();
    // The count matches the three files the recording test writes directly into the folder, so
    // adding a golden changes it here too. It also keeps an empty folder from passing.
    ASSERT_EQ(files.size(), 3u) << "the golden replays are missing; see scripts/record-goldens.sh";
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::optional<ReplayFile> file = parseFile(path.string());
        ASSERT_TRUE(file);
        // back() below is undefined on an empty list, so this has to stop the test.
        ASSERT_FALSE(file->checkpoints.empty());
        EXPECT_EQ(file->formatVersion(), ReplayFile::kFormatVersion);
        EXPECT_FALSE(file->content.empty());
        const Playback playback = play(*file, 1);
        EXPECT_EQ(playback.status, ReplayPlayer::Status::Finished) << playback.message;
        EXPECT_EQ(playback.ticks, file->endTick);
        EXPECT_EQ(playback.finalHash, file->checkpoints.back().hash);
    }
}

TEST_F(GoldenReplayTest, AGoldenOfTheFirstFormatStillPlaysToItsLastHashOnTheShippedData) {
    std::optional<ReplayFile> file = parseFile(kFirstFormatGolden);
    ASSERT_TRUE(file);
    ASSERT_FALSE(file->checkpoints.empty());
    EXPECT_EQ(file->formatVersion(), ReplayFile::kFirstFormatVersion);
    const Playback playback = play(*file, 1);
    EXPECT_EQ(playback.status, ReplayPlayer::Status::Finished) << playback.message;
    EXPECT_EQ(playback.ticks, file->endTick);
    EXPECT_EQ(playback.finalHash, file->checkpoints.back().hash);
}

TEST_F(GoldenReplayTest, AtTwoTicksAFrameAGoldenEndsAlikeInHalfTheFrames) {
    std::optional<ReplayFile> file = parseFile(std::string(kGoldenDir) + "/level1-win.replay");
    ASSERT_TRUE(file);
    const Playback once = play(*file, 1);
    const Playback twice = play(*file, 2);
    EXPECT_EQ(once.status, ReplayPlayer::Status::Finished) << once.message;
    EXPECT_EQ(twice.status, ReplayPlayer::Status::Finished) << twice.message;
    EXPECT_EQ(twice.finalHash, once.finalHash);
    EXPECT_EQ(once.frames, file->endTick);
    // Rounds up: 69 ticks take 35 frames at two a frame, the last one holding a single tick.
    EXPECT_EQ(twice.frames, (file->endTick + 1) / 2);
}

// Makes the golden replays (scripts/record-goldens.sh runs it): scripted battles on shipped
// levels, played by taps and written by the real recorder. Each checks that its battle went the
// way its name says, so a script that stopped doing its job fails instead of writing a file.
class GoldenRecording : public ReplayFixture {
protected:
    void SetUp() override {
        const char* dir = std::getenv("HEARTHWARD_GOLDEN_DIR");
        // An empty setting counts as unset. Skipping in SetUp keeps the test body from running, so
        // outputDir_ is set whenever record() is called.
        if (!dir || !*dir) {
            GTEST_SKIP() << "set HEARTHWARD_GOLDEN_DIR to the folder to write the goldens to";
        }
        outputDir_ = dir;
    }

    // Launches, gives the player `gems` and `charges` of every skill, and records `level` into
    // `name` while `play` plays it; with `firstFormatName`, writes the same battle without its
    // content there too, as a file of the first format.
    template <typename Play>
    void record(const std::string& name, int level, int gems, int charges, Play play,
                const std::string& firstFormatName = "") {
        engine::testing::Harness harness;
        launch();
        // The gems, charges and seed are set before startingPoint() is called and the level
        // begins, so that the battle starts with them.
        UserDefaultUtil::setUserGemStone(gems);
        UserDefaultUtil::setIceSkillNum(charges);
        UserDefaultUtil::setBombSkillNum(charges);
        UserDefaultUtil::setBigBombSkillNum(charges);
        GameManager::getInstance()->seedBattles(kGoldenSeed);
        const std::string path = outputDir_ + "/" + name;
        ReplayRecorder recorder(path, ReplayBattle::startingPoint(level));
        ASSERT_TRUE(recorder.isOpen()) << recorder.getError();
        LevelStart::startOnFirstPage(level);
        Player player(harness);
        ASSERT_TRUE(player.waitForBattle());
        play(player);
        harness.advance(kAfterTheEnd);
        // finish() comes before getError(), so an error met while finishing is seen too, and
        // before the file is read back for the first-format copy.
        recorder.finish();
        EXPECT_EQ(recorder.getError(), "");
        std::fprintf(stderr, "recorded %s: %lu ticks\n", path.c_str(), recorder.ticksRecorded());
        if (!firstFormatName.empty()) {
            writeFirstFormat(path, outputDir_ + "/" + firstFormatName);
        }
    }

    static void writeFirstFormat(const std::string& from, const std::string& to) {
        std::optional<ReplayFile> file = parseFile(from);
        ASSERT_TRUE(file);
        // Content and fingerprint both have to go: a file that keeps the fingerprint alone still
        // names its content and plays only where that content is the same.
        file->content.clear();
        file->contentFingerprint.reset();
        // The temporary stream closes at the end of this statement. It creates no folders, so
        // legacy/ must already exist in the output folder.
        std::ofstream(to, std::ios::binary) << ReplayCodec::write(*file);
        std::fprintf(stderr, "wrote %s in the first format\n", to.c_str());
    }

    std::string outputDir_;
};

TEST_F(GoldenRecording, DISABLED_Goldens) {
    record(
        "level1-win.replay", 1, 0, 0,
        [](Player& player) {
            player.playTutorial();
            ASSERT_TRUE(player.waitForCountDown());
            ASSERT_EQ(player.defend(), Outcome::Won);
        },
        "legacy/level1-win.replay");
    // The gems pay for exactly one revival, so the second fall is a loss and not another offer.
    record("level2-revive-loss.replay", 2, ReliveLayer::kRelivePrice, 0, [](Player& player) {
        player.dismissPrompt();
        ASSERT_TRUE(player.waitForCountDown());
        ASSERT_EQ(player.standBy(), Outcome::ReliveOffered);
        ReliveLayer* relive = Player::screen<ReliveLayer>();
        ASSERT_NE(relive, nullptr);
        player.tap(relive->getReliveWithGemsButton());
        ASSERT_EQ(Player::hud()->getOutcome(), Outcome::Playing);
        ASSERT_EQ(player.standBy(), Outcome::Lost);
    });
    record("level3-every-skill-and-tower.replay", 3, 0, 1, [](Player& player) {
        player.dismissPrompt();
        ASSERT_TRUE(player.waitForCountDown());
        std::set<int> kinds;
        for (int kind :
             {TowerKind::kArrow, TowerKind::kTurret, TowerKind::kThunder, TowerKind::kVenom}) {
            // Waits for the price of each tower in turn, since the gold at hand need not cover all
            // four.
            const int price = GameManager::getInstance()->getTowerInfo(kind, 1).buildSpend;
            ASSERT_TRUE(
                player.advanceUntil([&] { return Player::hud()->getCurrMoney() >= price; }, 120));
            ASSERT_TRUE(player.buildOnAnyFreeSpot(kind)) << "kind " << kind;
        }
        for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
            kinds.insert(tower->getCurrTowerInfo().towerType);
        }
        // A set drops repeats, so 4 means that four different kinds stand, not just four towers.
        EXPECT_EQ(kinds.size(), 4u);
        // Asks for at least three monsters. It is waited for again before each skill, as the one
        // before may have thinned them out.
        auto monstersOnMap = [] {
            return MonsterManager::getInstance()->getMonsterVec().size() > 2;
        };
        ASSERT_TRUE(player.advanceUntil(monstersOnMap, 120));
        HomeControllerLayer* hud = Player::hud();
        GameManager* game = GameManager::getInstance();
        player.tap(hud->getIceButton());
        ASSERT_TRUE(player.advanceUntil([game] { return !game->getIsInUseIce(); }, 60));
        ASSERT_TRUE(player.advanceUntil(monstersOnMap, 120));
        player.tap(hud->getBigBombButton());
        ASSERT_TRUE(player.advanceUntil([game] { return !game->getIsInUseBigBomb(); }, 60));
        ASSERT_TRUE(player.advanceUntil(monstersOnMap, 120));
        player.tap(hud->getBombButton());
        // The button's tap only starts the aiming; the tap on a monster's position then drops the
        // bomb. front() needs a monster to be there, which the wait above provides for.
        ASSERT_TRUE(game->getIsBombBeingAimed());
        const MonsterBase* target = MonsterManager::getInstance()->getMonsterVec().front().get();
        player.tapMapPoint(target->getPosition());
        ASSERT_TRUE(player.advanceUntil([game] { return !game->getIsInUseBomb(); }, 60));
        // The battle began with one charge of each skill, so three zeros show that all three were
        // spent.
        EXPECT_EQ(UserDefaultUtil::getIceSkillNum(), 0);
        EXPECT_EQ(UserDefaultUtil::getBigBombSkillNum(), 0);
        EXPECT_EQ(UserDefaultUtil::getBombSkillNum(), 0);
        // Either a win or a loss will do here; the battle just has to be decided.
        EXPECT_NE(player.defend(), Outcome::Playing);
    });
}

}  // namespace
