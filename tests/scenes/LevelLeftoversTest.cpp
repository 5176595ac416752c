#include <gtest/gtest.h>

#include <functional>

#include "battle/BulletManager.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/base/Director.h"
#include "engine/base/EngineCounts.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "ui/CountDownLayer.h"
#include "ui/FailLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/SuccessLayer.h"

namespace {

// Whatever way a level is left (won and the next one taken, lost and tried again, left for
// another scene), the engine holds afterwards what it held before it: the nodes, textures, sheets'
// frames and listeners of a level are gone with it. Battles are played with the game's own
// screens, towers built and monsters walking, so that a level has made all it makes.
class LevelLeftoversTest : public BattleSceneFixture {
protected:
    static constexpr double kPlaySeconds = 25;
    static constexpr double kTickSeconds = 1.0 / 60;

    void SetUp() override {
        BattleSceneFixture::SetUp();
        useTheGamesScreens();
        UserDefaultUtil::setHavaShowGuide(true);
        UserDefaultUtil::setUserLevelID(kPageId, 12);
        for (int level = 1; level <= 3; ++level) {
            updateLevel(level, "open_prompt = 0");
            writeMapSheet(level);
        }
    }

    void waitForCountDown() {
        harness_.advance(CountDownLayer::kStartGameDelay + 0.5);
        ASSERT_NE(findGameHome()->getMonsterBuilder(), nullptr);
    }

    // Towers built as the gold allows while the monsters come and are shot at.
    void playAWhile() {
        for (double t = 0; t < kPlaySeconds; t += kTickSeconds) {
            harness_.advance(kTickSeconds);
            buildOnTheFirstFreeSpot();
        }
        ASSERT_FALSE(TowerManager::getInstance()->getTowerVec().empty());
        ASSERT_FALSE(MonsterManager::getInstance()->getMonsterVec().empty());
    }

    template <typename T>
    static T* screen() {
        return findChild<T>(hud());
    }

    static void clearTheMap() {
        GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});
    }

    // Lost, the revive declined, and the level tried again from the result screen.
    void loseAndTryAgain() {
        GameEvents::send(GameEvents::LifeChange{1000});
        ASSERT_NE(screen<ReliveLayer>(), nullptr);
        tapButton(harness_, screen<ReliveLayer>()->getCloseButton());
        harness_.advance(1);
        ASSERT_NE(screen<FailLayer>(), nullptr);
        tapButton(harness_, screen<FailLayer>()->getAgainButton());
        waitForCountDown();
    }

    // Won, and the next level taken from the result screen.
    void winAndGoOn() {
        clearTheMap();
        harness_.advance(1);
        ASSERT_NE(screen<SuccessLayer>(), nullptr);
        tapButton(harness_, screen<SuccessLayer>()->getContinueButton());
        waitForCountDown();
    }

    void settle() { harness_.advance(1); }
};

TEST_F(LevelLeftoversTest, LevelTwoHoldsWhatAFreshStartOfItHoldsHoweverItWasReached) {
    ASSERT_NE(startBattle(2), nullptr);
    waitForCountDown();
    settle();
    const engine::EngineCounts fresh = engine::EngineCounts::take();
    leaveBattle();

    struct Case {
        const char* way;
        int firstLevel;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"level two lost and tried again", 2, [this] { loseAndTryAgain(); }},
        {"level one won and the next level taken", 1, [this] { winAndGoOn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_NE(startBattle(c.firstLevel), nullptr);
        waitForCountDown();
        playAWhile();
        c.leave();
        ASSERT_EQ(GameManager::getInstance()->getCurrLevelNum(), 2);
        settle();
        const engine::EngineCounts reached = engine::EngineCounts::take();
        EXPECT_EQ(reached, fresh) << "fresh: " << fresh.describe()
                                  << "\nreached: " << reached.describe();
        leaveBattle();
    }
}

TEST_F(LevelLeftoversTest, LeavingPlayedLevelsGivesBackWhatTheEngineHeldBeforeThem) {
    leaveBattle();
    const engine::EngineCounts before = engine::EngineCounts::take();

    ASSERT_NE(startBattle(1), nullptr);
    waitForCountDown();
    playAWhile();
    winAndGoOn();
    playAWhile();
    loseAndTryAgain();
    playAWhile();
    leaveBattle();
    settle();

    const engine::EngineCounts after = engine::EngineCounts::take();
    EXPECT_EQ(after, before) << "before: " << before.describe() << "\nafter: " << after.describe();
    EXPECT_TRUE(BulletManager::getInstance()->getBulletVec().empty());
}

}  // namespace
