/*
 * Records a scripted battle on level 2 in which the early-call button is tapped, then plays the
 * recording back twice: whole, where it must finish, and with the call's touches removed, where it
 * must diverge. recordEarlyCall drives the battle and returns the parsed file together with the
 * bonus, the gold on both sides of the tap and the tick of the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/GameManager.h"
#include "battle/TowerKind.h"
#include "engine/scene/MenuItemSprite.h"
#include "tests/replays/ReplayFixture.h"
#include "tests/scenes/TapPlayer.h"
#include "ui/EarlyCallButton.h"
#include "ui/HomeControllerLayer.h"

namespace {

using TapPlay::Player;
using Status = ReplayPlayer::Status;

constexpr std::uint64_t kSeed = 91;
constexpr int kLevel = 2;

class EarlyCallReplayTest : public ReplayFixture {
protected:
    struct Recording {
        ReplayFile file;
        int bonusShown = 0;
        int goldBefore = 0;
        int goldAfter = 0;
        unsigned long callTick = 0;
    };

    // Level 2 by taps: one tower, then the early-call button as soon as it shows, then a wait.
    static Recording recordEarlyCall() {
        Recording recording;
        engine::testing::Harness harness;
        launch();
        GameManager::getInstance()->seedBattles(kSeed);
        const std::string path = harness.writableDir() + "early.replay";
        {
            ReplayRecorder recorder(path, ReplayBattle::startingPoint(kLevel));
            LevelStart::startOnFirstPage(kLevel);
            Player player(harness);
            // The checks here are EXPECTs because gtest's ASSERT macros return without a value,
            // which a function with a result cannot do.
            EXPECT_TRUE(player.waitForBattle());
            player.dismissPrompt();
            EXPECT_TRUE(player.waitForCountDown());
            EXPECT_TRUE(player.buildOnAnyFreeSpot(TowerKind::kArrow));
            EarlyCallButton* call = Player::hud()->getEarlyCallButton();
            EXPECT_TRUE(player.advanceUntil([&] { return call->isShown(); }, 120, 0.05));
            recording.bonusShown = call->getShownBonus();
            recording.goldBefore = Player::hud()->getCurrMoney();
            recording.callTick = recorder.ticksRecorded();
            player.tap(call->getButton());
            recording.goldAfter = Player::hud()->getCurrMoney();
            EXPECT_FALSE(call->isShown());
            // Playing on lets the file take in hashes from after the call, which a playback
            // without it can fail to match.
            harness.advance(10);
            recorder.finish();
            EXPECT_EQ(recorder.getError(), "");
        }
        recording.file = parseFile(path).value_or(ReplayFile{});
        return recording;
    }
};

TEST_F(EarlyCallReplayTest, AnEarlyCallIsATapTheReplayHoldsAndRepeats) {
    const Recording recording = recordEarlyCall();
    // A bonus of 0 would let the next check pass with no gold paid.
    ASSERT_GT(recording.bonusShown, 0);
    EXPECT_EQ(recording.goldAfter - recording.goldBefore, recording.bonusShown);

    const Playback playback = play(recording.file, 1);
    EXPECT_EQ(playback.status, Status::Finished) << playback.message;
    EXPECT_EQ(playback.ticks, recording.file.endTick);

    // Without the call's tap the battle is another one.
    ReplayFile withoutCall = recording.file;
    // A touch carries the number of ticks recorded before it, so the call's own touches can bear
    // callTick itself and >= is needed to take them out, while taps from earlier ticks stay.
    std::erase_if(withoutCall.inputs, [&](const ReplayFile::Input& input) {
        return input.kind == ReplayFile::Input::Kind::Touch && input.tick >= recording.callTick;
    });
    EXPECT_EQ(play(withoutCall, 1).status, Status::Diverged);
}

}  // namespace
