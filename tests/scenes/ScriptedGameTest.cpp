#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Sprite.h"
#include "scenes/GameHome.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "ui/CountDownLayer.h"
#include "ui/GuideLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"

namespace {

using Outcome = HomeControllerLayer::Outcome;

// Whole games on the shipped first level, played on the virtual clock by touches alone, as a
// player would: through the tutorial, then building and upgrading towers by tapping spots and
// menu buttons whenever the gold allows.
class ScriptedGameTest : public BattleSceneFixture {
protected:
    static constexpr double kTickSeconds = 0.5;
    static constexpr double kGameLimitSeconds = 30 * 60;
    static constexpr int kArrowTower = 0;
    static constexpr int kTurretTower = 1;

    // Taps the ring of the tutorial, where it points, until it is done.
    void playTutorial(GameHome* home) {
        for (int step = 1; step <= GuideLayer::kLastStep; ++step) {
            GuideLayer* guide = findChild<GuideLayer>(home);
            ASSERT_NE(guide, nullptr);
            ASSERT_EQ(guide->getStep(), step);
            ASSERT_NE(guide->getCircle(), nullptr);
            harness_.tap(guide->getCircle()->getPosition());
        }
        EXPECT_EQ(findChild<GuideLayer>(home), nullptr);
    }

    void dismissTip(GameHome* home) {
        if (PromptLayer* prompt = findChild<PromptLayer>(home)) {
            tapButton(harness_, prompt->getOkButton());
        }
    }

    // Spots in order of their distance from the nearest point of any path.
    static std::vector<engine::Rect> spotsByPathDistance() {
        GameManager* game = GameManager::getInstance();
        std::vector<engine::Vec2> path = game->getMonsterMovePosVec();
        for (const engine::Vec2& point : game->getMonsterMovePosVec2()) {
            path.push_back(point);
        }
        auto distance = [&path](const engine::Rect& spot) {
            float nearest = std::numeric_limits<float>::max();
            for (const engine::Vec2& point : path) {
                nearest = std::min(nearest, point.distance({spot.getMidX(), spot.getMidY()}));
            }
            return nearest;
        };
        std::vector<engine::Rect> spots = game->getTowerRectVec();
        std::stable_sort(spots.begin(), spots.end(),
                         [&distance](const engine::Rect& a, const engine::Rect& b) {
                             return distance(a) < distance(b);
                         });
        return spots;
    }

    // Spends the gold: a new tower on the free spot nearest the path, else an upgrade.
    void spendGold() {
        GameManager* game = GameManager::getInstance();
        const int money = hud()->getCurrMoney();
        const int kind =
            TowerManager::getInstance()->getTowerVec().size() % 2 == 0 ? kArrowTower : kTurretTower;
        if (money >= game->getTowerInfo(kind, 1).buildSpend) {
            for (const engine::Rect& spot : spotsByPathDistance()) {
                if (!TowerManager::getInstance()->getTowerInSpot(spot)) {
                    buildTower(spot, kind);
                    return;
                }
            }
        }
        for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
            const TowerInfo info = tower->getCurrTowerInfo();
            if (info.towerGrade < game->getCurrLevelTowerGradeMax() && money >= info.updateSpend) {
                upgradeTower(tower.get());
                return;
            }
        }
    }

    // Advances the clock until the battle has an outcome or the limit is reached.
    void playUntilDecided(bool spend) {
        for (double t = 0; t < kGameLimitSeconds; t += kTickSeconds) {
            harness_.advance(kTickSeconds);
            if (hud()->getOutcome() != Outcome::Playing) {
                return;
            }
            if (spend) {
                spendGold();
            }
        }
    }

    int countScreens(Screen screen) const {
        const auto& requests = screenRequests();
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(),
                          [screen](const auto& r) { return r.screen == screen; }));
    }
};

TEST_F(ScriptedGameTest, LevelOneFromItsFirstFrameToVictoryByTapsAlone) {
    GameHome* home = startBattle(1);
    playTutorial(home);
    ASSERT_EQ(TowerManager::getInstance()->getTowerVec().size(), 1u);
    EXPECT_EQ(TowerManager::getInstance()->getTowerVec()[0]->getCurrTowerInfo().towerGrade, 2);

    harness_.advance(CountDownLayer::kStartGameDelay + kTickSeconds);
    ASSERT_NE(home->getMonsterBuilder(), nullptr);
    playUntilDecided(true);

    EXPECT_EQ(hud()->getOutcome(), Outcome::Won);
    EXPECT_GT(hud()->getCurrLife(), 0);
    EXPECT_EQ(hud()->getCurrBatch(), hud()->getMaxBatch());
    EXPECT_TRUE(MonsterManager::getInstance()->getMonsterVec().empty());
    EXPECT_EQ(countScreens(Screen::Success), 1);
    EXPECT_EQ(countScreens(Screen::Relive), 0);
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 2);
    ASSERT_EQ(serverRequests().size(), 1u);
    EXPECT_EQ(serverRequests()[0].params,
              "&gamemodecat=1&gamepointcat=2&category=1&categoryname=grass");
    EXPECT_GT(TowerManager::getInstance()->getTowerVec().size(), 1u);
}

TEST_F(ScriptedGameTest, WithoutTowersTheBaseFallsAndTheDeclinedReviveLoses) {
    // The tutorial was played earlier in this run.
    UserDefaultUtil::setHavaShowGuide(true);
    GameHome* home = startBattle(1);
    dismissTip(home);
    harness_.advance(CountDownLayer::kStartGameDelay + kTickSeconds);
    playUntilDecided(false);

    ASSERT_EQ(hud()->getOutcome(), Outcome::ReliveOffered);
    EXPECT_EQ(hud()->getCurrLife(), 0);
    EXPECT_EQ(countScreens(Screen::Relive), 1);

    // What the revive screen's close button sends.
    GameEvents::GameStatusChange declined{GameEvents::GameStatus::GaveUp};
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
        GameEvents::GameStatusChange::kName, &declined);
    EXPECT_EQ(hud()->getOutcome(), Outcome::Lost);

    // The monsters still on the map walk on and the wave list runs out: nothing changes.
    harness_.advance(5 * 60);
    EXPECT_EQ(hud()->getOutcome(), Outcome::Lost);
    EXPECT_EQ(countScreens(Screen::Fail), 1);
    EXPECT_EQ(countScreens(Screen::Success), 0);
    EXPECT_EQ(screenRequests().size(), 2u);
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 1);
    EXPECT_TRUE(serverRequests().empty());
    EXPECT_TRUE(TowerManager::getInstance()->getTowerVec().empty());
}

}  // namespace
