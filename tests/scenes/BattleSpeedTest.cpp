/*
 * Plays the same level at different speeds and checks that only the number of drawn frames
 * changes, never the course of the battle. The speed is the director's ticks per frame, shared by
 * every battle of a test, so a battle is left before the next one starts. Scripted battles are
 * compared by a snapshot of their state and by the ticks and frames they took; other tests follow
 * the speed through pauses, outcomes, restarts and scene changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "battle/MonsterBuilder.h"
#include "battle/MonsterManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/GameHome.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "tests/scenes/BattleState.h"
#include "ui/CountDownLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"

namespace {

// The speed-up runs more of the same fixed ticks in a drawn frame; the battle's rules see the
// same time steps at any speed.
class BattleSpeedTest : public BattleSceneFixture {
protected:
    static constexpr int kLevel = 2;
    // The player acts every half second of battle time, on the same ticks at any speed.
    static constexpr int kTicksBetweenInputs = 30;
    // Two minutes of battle at 60 ticks a second: 7200 ticks, with an input after every 30, makes
    // 240 inputs.
    static constexpr int kBattleTicks = 120 * 60;

    // What one scripted battle came to. Frames and ticks are differences between two readings,
    // because the counters run on from one battle to the next within a test.
    struct Run {
        BattleState state;
        std::size_t framesDrawn = 0;
        unsigned long ticks = 0;
    };

    // The pause test looks for a real PauseLayer and taps its button, which the recording screens
    // would not offer.
    void SetUp() override {
        BattleSceneFixture::SetUp();
        useTheGamesScreens();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    std::size_t framesBegun() { return harness_.backend().getHeadlessRenderer().framesBegun(); }

    // Leaving first lets one test play several battles: it ends the previous one, brings the speed
    // back to normal and reloads the sheets that battle removed. The tenth of a second takes the
    // clock just past the count-down.
    void startPlaying() {
        leaveBattle();
        updateLevel(kLevel, "open_prompt = 0");
        ASSERT_NE(startBattle(kLevel), nullptr);
        harness_.advance(CountDownLayer::kStartGameDelay + 0.1);
        ASSERT_NE(findGameHome()->getMonsterBuilder(), nullptr);
    }

    // Reaches the speed through the HUD's button, as a player would, and taps nothing when it is
    // already set. The speed must be one the button offers, or the loop does not end.
    void speedUpTo(int speed) {
        while (director().getTicksPerFrame() != speed) {
            tapButton(harness_, hud()->getSpeedButton());
        }
    }

    Run playScriptedBattle(int speed) {
        startPlaying();
        speedUpTo(speed);
        // Read after the count-down and the speed taps, so that only the scripted part is counted.
        const std::size_t framesBefore = framesBegun();
        const unsigned long ticksBefore = director().getTotalTicks();
        for (int tick = 0; tick < kBattleTicks; tick += kTicksBetweenInputs) {
            // A step is one drawn frame of `speed` ticks, so 30, 15 or 10 frames all make 30
            // ticks. A speed that does not divide 30 would move the inputs to other ticks.
            harness_.step(kTicksBetweenInputs / speed);
            // The choice depends only on the gold, the towers standing and the free spots, so
            // equal battles get equal inputs.
            buildOnTheFirstFreeSpot();
        }
        return {BattleState::of(*hud()), framesBegun() - framesBefore,
                director().getTotalTicks() - ticksBefore};
    }
};

TEST_F(BattleSpeedTest, TwiceAndThriceTheSpeedReachTheSameBattleInAHalfAndAThirdOfTheFrames) {
    const Run normal = playScriptedBattle(1);
    const Run twice = playScriptedBattle(2);
    const Run thrice = playScriptedBattle(3);

    // A battle that did something: monsters on the paths and towers hitting them.
    ASSERT_FALSE(normal.state.monsters.empty());
    // Three towers or more, so that the states compared below hold something the speed could have
    // changed.
    ASSERT_GT(normal.state.towers.size(), 2u);
    EXPECT_EQ(twice.state, normal.state);
    EXPECT_EQ(thrice.state, normal.state);
    EXPECT_EQ(twice.ticks, normal.ticks);
    EXPECT_EQ(thrice.ticks, normal.ticks);
    // At normal speed a frame is one tick, giving 7200 frames; the faster runs must take 3600 and
    // 2400.
    EXPECT_EQ(normal.framesDrawn, static_cast<std::size_t>(kBattleTicks));
    EXPECT_EQ(twice.framesDrawn, normal.framesDrawn / 2);
    EXPECT_EQ(thrice.framesDrawn, normal.framesDrawn / 3);
}

TEST_F(BattleSpeedTest, ThePauseScreenHoldsTheBattleStillAtThreeTimesTheSpeed) {
    startPlaying();
    speedUpTo(3);
    // Long enough for monsters to be out, so a battle that went on behind the pause screen would
    // show in the snapshot.
    harness_.advance(MonsterBuilder::kFirstSpawnDelay + MonsterBuilder::kSpawnInterval);
    ASSERT_FALSE(MonsterManager::getInstance()->getMonsterVec().empty());

    tapButton(harness_, hud()->getPauseButton());
    PauseLayer* pause = findChild<PauseLayer>(hud());
    ASSERT_NE(pause, nullptr);
    const BattleState held = BattleState::of(*hud());
    const double battleTime = director().getElapsedTime();
    harness_.advance(5);
    EXPECT_EQ(BattleState::of(*hud()), held);
    // The director's clock must stand still while the harness goes on drawing frames.
    EXPECT_EQ(director().getElapsedTime(), battleTime);
    EXPECT_EQ(director().getTicksPerFrame(), 3) << "the pause keeps the speed to go on at";

    tapButton(harness_, pause->getContinueButton());
    harness_.step(1);
    // One frame at this speed is three ticks, enough for the state to differ once the battle moves
    // again.
    EXPECT_NE(BattleState::of(*hud()), held);
    EXPECT_EQ(director().getTicksPerFrame(), 3);
    EXPECT_EQ(hud()->getShownSpeed(), 3);
}

TEST_F(BattleSpeedTest, TheCountDownEndsInHalfTheDrawnFramesAtTwiceTheSpeed) {
    // At 60 ticks a second and one tick a frame, this is the count-down's length in frames at
    // normal speed.
    const int countDownFrames = static_cast<int>(std::lround(CountDownLayer::kStartGameDelay * 60));
    for (int speed : {1, 2}) {
        SCOPED_TRACE(speed);
        leaveBattle();
        updateLevel(kLevel, "open_prompt = 0");
        GameHome* home = startBattle(kLevel);
        ASSERT_NE(home->getCountDownLayer(), nullptr);
        // The count-down takes every touch, so only another setter (a replay's, a bot's) can
        // change the speed while it runs; the button follows it.
        director().setTicksPerFrame(speed);
        const std::size_t framesBefore = framesBegun();
        int frames = 0;
        // The ten spare frames let a count-down that never ends fail the checks below instead of
        // hanging the test.
        while (home->getCountDownLayer() && frames < countDownFrames + 10) {
            harness_.step(1);
            ++frames;
        }
        EXPECT_EQ(home->getCountDownLayer(), nullptr);
        EXPECT_NE(home->getMonsterBuilder(), nullptr);
        EXPECT_NEAR(frames, countDownFrames / speed, 1);
        EXPECT_EQ(framesBegun() - framesBefore, static_cast<std::size_t>(frames));
        EXPECT_EQ(hud()->getShownSpeed(), speed);
    }
}

TEST_F(BattleSpeedTest, EveryOutcomeAndEveryNewBattleGoBackToNormalSpeedAndAPauseDoesNot) {
    struct SpeedCase {
        std::string name;
        std::function<void()> act;
        int speedAfter;
    };
    // Every case starts at three times the speed. Only the pause keeps it; the others must fall
    // back to 1.
    const std::vector<SpeedCase> cases = {
        {"ThePauseScreen", [this] { tapButton(harness_, hud()->getPauseButton()); }, 3},
        {"TheReviveOffer", [] { GameEvents::send(GameEvents::LifeChange{1000}); }, 1},
        {"TheDefeat",
         [] { GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::GaveUp}); }, 1},
        {"TheWin",
         [] {
             GameEvents::send(
                 GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});
         },
         1},
        {"ARestart", [] { GameEvents::send(GameEvents::RestartGame{}); }, 1},
        {"TheNextLevel", [] { GameEvents::send(GameEvents::NextLevelStartGame{}); }, 1},
        {"LeavingTheBattle",
         [this] {
             director().replaceScene(engine::Scene::create());
             harness_.step(1);
         },
         1},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        startPlaying();
        speedUpTo(3);
        c.act();
        // Checked before any further frame: the speed has to change with the event itself.
        EXPECT_EQ(director().getTicksPerFrame(), c.speedAfter);
        // After leaving the battle there is no HUD to ask. Elsewhere it gets one frame to catch up
        // with the director.
        if (GameHome* home = findGameHome()) {
            harness_.step(1);
            EXPECT_EQ(home->getHomeControllerLayer()->getShownSpeed(), c.speedAfter);
        }
    }
}

TEST_F(BattleSpeedTest, ABattleEnteredAtAnotherSpeedTakesItForItsNormalSpeed) {
    leaveBattle();
    updateLevel(kLevel, "open_prompt = 0");
    // As a run started at twice the speed for its whole length.
    director().setTicksPerFrame(2);
    ASSERT_NE(startBattle(kLevel), nullptr);
    harness_.advance(CountDownLayer::kStartGameDelay);
    EXPECT_EQ(hud()->getShownSpeed(), 2);
    tapButton(harness_, hud()->getSpeedButton());
    EXPECT_EQ(director().getTicksPerFrame(), 3);

    GameEvents::send(GameEvents::RestartGame{});
    // Back to the 2 the battle was entered at, not to 1.
    EXPECT_EQ(director().getTicksPerFrame(), 2);
    harness_.advance(CountDownLayer::kStartGameDelay);
    // Raised to 3 again, so that the win has a speed to bring down.
    tapButton(harness_, hud()->getSpeedButton());
    ASSERT_EQ(director().getTicksPerFrame(), 3);
    GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});
    EXPECT_EQ(director().getTicksPerFrame(), 2);

    director().replaceScene(engine::Scene::create());
    harness_.step(1);
    EXPECT_EQ(director().getTicksPerFrame(), 2);
}

}  // namespace
