#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "storage/DBUtil.h"
#include "tests/replays/ReplayFixture.h"
#include "tests/scenes/TapPlayer.h"
#include "ui/HotKeys.h"

namespace {

using TapPlay::Player;
using Status = ReplayPlayer::Status;

constexpr std::uint64_t kSeed = 77;
constexpr int kLevel = 2;

class RecordAndReplayTest : public ReplayFixture {
protected:
    // Level 2 by taps at `ticksPerFrame`, on the shipped data changed by `contentChanges` (SQL
    // run on the installation's game.db): its tip dismissed, two towers built as soon as the gold
    // allows, a drag of the map, then a wait; the file as written.
    static ReplayFile recordBattle(int ticksPerFrame,
                                   const std::vector<std::string>& contentChanges = {}) {
        engine::testing::Harness harness;
        launch();
        for (const std::string& change : contentChanges) {
            EXPECT_TRUE(DBUtil::getInstance()->updateData(change)) << change;
        }
        engine::Director::getInstance().setTicksPerFrame(ticksPerFrame);
        GameManager::getInstance()->seedBattles(kSeed);
        const std::string path = harness.writableDir() + "battle.replay";
        {
            ReplayRecorder recorder(path, ReplayBattle::startingPoint(kLevel));
            LevelStart::startOnFirstPage(kLevel);
            Player player(harness);
            EXPECT_TRUE(player.waitForBattle());
            player.dismissPrompt();
            EXPECT_TRUE(player.waitForCountDown());
            for (int kind : {TowerKind::kThunder, TowerKind::kArrow}) {
                const int price = GameManager::getInstance()->getTowerInfo(kind, 1).buildSpend;
                EXPECT_TRUE(player.advanceUntil(
                    [&] { return Player::hud()->getCurrMoney() >= price; }, 60));
                EXPECT_TRUE(player.buildOnAnyFreeSpot(kind));
            }
            MapTouches::dragMap(120);
            harness.advance(20);
            recorder.finish();
            EXPECT_EQ(recorder.getError(), "");
        }
        std::optional<ReplayFile> file = parseFile(path);
        return file.value_or(ReplayFile{});
    }

    static std::size_t touchCount(const ReplayFile& file) {
        std::size_t touches = 0;
        for (const ReplayFile::Input& input : file.inputs) {
            touches += input.kind == ReplayFile::Input::Kind::Touch ? 1 : 0;
        }
        return touches;
    }
};

TEST_F(RecordAndReplayTest, ARecordedBattleReplaysToEveryHashAtOneAndTwoTicksAFrame) {
    const ReplayFile file = recordBattle(1);
    ASSERT_GT(file.endTick, 1200u);
    ASSERT_GE(touchCount(file), 14u);
    // One hash every 60 ticks and one at the end, without doubling when they coincide: 69 ticks
    // give 128 / 60 = 2 (ticks 60 and 69), 120 ticks give 179 / 60 = 2.
    ASSERT_EQ(file.checkpoints.size(), (file.endTick + 59) / 60);
    // The hashes follow the battle: gold spent, monsters walking.
    std::set<std::uint64_t> distinct;
    for (const ReplayFile::Checkpoint& checkpoint : file.checkpoints) {
        distinct.insert(checkpoint.hash);
    }
    // Quiet stretches may repeat a hash, so only more than half must differ: of 21 checkpoints, at
    // least 11. A hash that ignored the battle would match in any replay and prove nothing.
    EXPECT_GT(distinct.size(), file.checkpoints.size() / 2);

    const Playback once = play(file, 1);
    EXPECT_EQ(once.status, Status::Finished) << once.message;
    EXPECT_EQ(once.ticks, file.endTick);
    EXPECT_EQ(once.frames, file.endTick);
    const Playback twice = play(file, 2);
    EXPECT_EQ(twice.status, Status::Finished) << twice.message;
    EXPECT_EQ(twice.finalHash, once.finalHash);
    EXPECT_EQ(twice.frames, (file.endTick + 1) / 2);
}

// Content as a download leaves it: the level's starting gold, a wave's monsters and a tower kind's
// range differ from the shipped rows.
const std::vector<std::string> kDownloadedContent = {
    "update t_tf_level set init_money = init_money + 150 where page_id = 1 and level_num = 2",
    "update t_tf_level_monster set monster_hp = monster_hp * 3 where page_id = 1 and level_num = 2",
    "update t_tf_tower set fire_range = fire_range + 60 where tower_type = 2",
};

TEST_F(RecordAndReplayTest, ABattleRecordedOnChangedContentReplaysToItsLastHashOnAFreshDataDir) {
    const ReplayFile file = recordBattle(1, kDownloadedContent);
    ASSERT_FALSE(file.checkpoints.empty());
    // Each play launches on a fresh data directory, which holds the shipped game.db.
    const Playback playback = play(file, 1);
    EXPECT_EQ(playback.status, Status::Finished) << playback.message;
    EXPECT_EQ(playback.ticks, file.endTick);
    EXPECT_EQ(playback.finalHash, file.checkpoints.back().hash);
}

// A downloaded row may hold more than a line of the file can: the file then names its content
// without carrying it, stays readable, and plays only where the content is the same.
TEST_F(RecordAndReplayTest, ContentTooLongForTheFileIsNamedAndNotCarried) {
    const std::string longText(ReplayCodec::kMaxRowLineLength, 'x');
    const ReplayFile file = recordBattle(
        1, {"update t_tf_level set config_params = '" + longText + "' where level_num = 2"});
    ASSERT_TRUE(file.contentFingerprint);
    EXPECT_TRUE(file.content.empty());
    EXPECT_FALSE(file.checkpoints.empty());
    const Playback playback = play(file, 1);
    EXPECT_EQ(playback.status, Status::Playing);
    EXPECT_EQ(playback.message.rfind("recorded on other content (content ", 0), 0u)
        << playback.message;
}

TEST_F(RecordAndReplayTest, ABattleRecordedAtTwoTicksAFrameIsTheSameBattle) {
    const ReplayFile fast = recordBattle(2);
    // Played at one tick a frame although recorded at two; the player compares the file's own
    // hashes, so Finished means that the frame grouping left no trace in the battle.
    const Playback playback = play(fast, 1);
    EXPECT_EQ(playback.status, Status::Finished) << playback.message;
    EXPECT_EQ(playback.ticks, fast.endTick);
}

TEST_F(RecordAndReplayTest, AChangedInputDivergesAtTheFirstHashAfterIt) {
    ReplayFile file = recordBattle(1);
    // The tap on the second tower's button, the last tap before the drag, moved off the button:
    // no tower, the gold kept.
    ReplayFile::Input* lastEnded = nullptr;
    for (ReplayFile::Input& input : file.inputs) {
        if (input.phase == engine::EventDispatcher::TouchPhase::Moved) {
            break;
        }
        if (input.phase == engine::EventDispatcher::TouchPhase::Ended) {
            lastEnded = &input;
        }
    }
    ASSERT_NE(lastEnded, nullptr);
    // Matching by tick and touch id moves a Began recorded on the same tick together with the
    // Ended, so the whole tap lands away from the button. Only points change, so lastEnded stays
    // valid.
    for (ReplayFile::Input& input : file.inputs) {
        if (input.tick == lastEnded->tick && input.touchId == lastEnded->touchId) {
            input.point = {5, 5};
        }
    }
    unsigned long firstHashAfter = 0;
    for (const ReplayFile::Checkpoint& checkpoint : file.checkpoints) {
        // An input's tick is the number of ticks already run, so a hash on that same tick was
        // taken without its effect. With a hash every 60 ticks, a tap at tick 130 first shows at
        // 180, and so does one at exactly 120.
        if (checkpoint.tick > lastEnded->tick) {
            firstHashAfter = checkpoint.tick;
            break;
        }
    }
    const Playback playback = play(file, 1);
    EXPECT_EQ(playback.status, Status::Diverged);
    // rfind() with position 0 can match only at the start, which makes this a prefix check; the
    // hash values that follow in the message depend on the battle.
    EXPECT_EQ(playback.message.rfind(
                  "replay diverged at tick " + std::to_string(firstHashAfter) + " (expected ", 0),
              0u)
        << playback.message;
    EXPECT_EQ(playback.ticks, firstHashAfter);
}

TEST_F(RecordAndReplayTest, AKeyLineThatCannotBePressedEndsTheReplayAsDiverged) {
    ReplayFile file = recordBattle(1);
    ReplayFile::Input key;
    key.kind = ReplayFile::Input::Kind::Key;
    key.tick = 30;
    key.key = '2';
    // Inserted at the front to keep the inputs in tick order, which holds while the first recorded
    // tap comes after tick 30.
    file.inputs.insert(file.inputs.begin(), key);
    const Playback playback = play(file, 1, false);
    EXPECT_EQ(playback.status, Status::Diverged);
    EXPECT_EQ(playback.message,
              "replay diverged at tick 30 (a key press, which this run cannot press)");
}

// The window's keys as the program records them: every press heard by the recorder, the taps
// the keys make left out.
TEST_F(RecordAndReplayTest, ABattlePlayedWithKeysReplaysWithThem) {
    engine::testing::Harness harness;
    launch();
    GameManager::getInstance()->seedBattles(kSeed);
    const std::string path = harness.writableDir() + "keys.replay";
    {
        ReplayRecorder recorder(path, ReplayBattle::startingPoint(kLevel));
        // The recorder hears touches by itself but not keys, so each press has to be passed on to
        // it from here.
        HotKeys::setPressObserver([&recorder](char key) { recorder.recordKey(key); });
        LevelStart::startOnFirstPage(kLevel);
        Player player(harness);
        ASSERT_TRUE(player.waitForBattle());
        player.dismissPrompt();
        ASSERT_TRUE(player.waitForCountDown());
        const engine::Rect spot = GameManager::getInstance()->getTowerRectVec().front();
        // Key 3 builds on the spot chosen by this tap, so the tap must come first; being the
        // player's own, it is recorded as a touch.
        player.tapMapPoint({spot.getMidX(), spot.getMidY()});
        EXPECT_TRUE(HotKeys::press('3'));
        ASSERT_EQ(TowerManager::getInstance()->getTowerVec().size(), 1u);
        EXPECT_EQ(TowerManager::getInstance()->getTowerVec().front()->getCurrTowerInfo().towerType,
                  TowerKind::kThunder);
        EXPECT_TRUE(HotKeys::press('F'));
        harness.advance(5);
        EXPECT_TRUE(HotKeys::press('P'));
        harness.advance(2);
        EXPECT_TRUE(HotKeys::press(' '));
        harness.advance(10);
        // The observer holds a reference to the recorder, which dies with this block. play() below
        // presses the recorded keys through HotKeys again and would otherwise call into a
        // destroyed object.
        HotKeys::setPressObserver(nullptr);
        recorder.finish();
    }
    std::optional<ReplayFile> file = parseFile(path);
    ASSERT_TRUE(file);
    std::string keys;
    for (const ReplayFile::Input& input : file->inputs) {
        // Touches add nothing, so what remains is the keys in the order they were recorded,
        // including the final space.
        keys += input.kind == ReplayFile::Input::Kind::Key ? std::string(1, input.key) : "";
    }
    EXPECT_EQ(keys, "3FP ");
    const Playback playback = play(*file, 1);
    EXPECT_EQ(playback.status, Status::Finished) << playback.message;
    EXPECT_EQ(playback.ticks, file->endTick);
    // Without the keys the tower is never built: the first hash after it differs.
    EXPECT_EQ(play(*file, 1, false).status, Status::Diverged);
}

TEST_F(RecordAndReplayTest, TheRecorderKeepsThePlayersTouchesAndKeysAndNotTheKeysOwnTaps) {
    engine::testing::Harness harness;
    launch();
    const std::string path = harness.writableDir() + "inputs.replay";
    ReplayRecorder recorder(path, ReplayBattle::startingPoint(kLevel));
    // No level is started: ticks count from the recorder's creation, so these three steps stamp
    // the next touches with tick 3, and one more step gives tick 4.
    harness.step(3);
    harness.touchDown({100.25f, 200.5f});
    harness.touchMove({110, 190});
    harness.step(1);
    harness.touchUp({120, 180});
    // Carries the touch id that marks taps made by keys, so it must be missing from the file,
    // while the key itself is written as its hex code, 1b.
    harness.tap({300, 300}, HotKeys::kKeyTouchId);
    recorder.recordKey('\x1b');
    harness.step(60);
    // Killed here: what was recorded up to the last hash is on disk, but for the end line.
    const std::string midway = readFile(path);
    // The lines must follow each other directly, so a stray line for the left-out tap would break
    // the match. The text stops before the hash value, which is not fixed here.
    EXPECT_NE(midway.find("touch 3 began 0 100.25 200.5\ntouch 3 moved 0 110 190\n"
                          "touch 4 ended 0 120 180\nkey 4 1b\nhash 60 "),
              std::string::npos)
        << midway;
    ReplayCodec::Error error;
    EXPECT_FALSE(ReplayCodec::parse(midway, error));
    EXPECT_EQ(error.reason, "the end line is missing");

    harness.step(5);
    recorder.finish();
    std::optional<ReplayFile> file = parseFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->inputs.size(), 4u);
    // 3 + 1 + 60 + 5 steps at one tick each; the four inputs are the touch's began, moved and
    // ended, and the key.
    EXPECT_EQ(file->endTick, 69u);
    ASSERT_EQ(file->checkpoints.size(), 2u);
    EXPECT_EQ(file->checkpoints.back().tick, 69u);
    // Nothing is recorded once the recording has finished.
    harness.tap({1, 1});
    // Comparing with the written form of the file parsed before this tap shows two things: the tap
    // added nothing, and parsing then writing gives back the same bytes.
    EXPECT_EQ(readFile(path), ReplayCodec::write(*file));
}

}  // namespace
