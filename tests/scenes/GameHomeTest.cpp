/*
 * Follows a battle scene from its start to its end and checks which overlay comes first, when
 * spawning begins and what a restart, a next level, a revive or leaving does to it. A start leads
 * to the tutorial, a tip or directly to the count-down, whose end creates the spawner; the tests
 * set the level's row with updateLevel beforehand to choose the way. Later steps are triggered by
 * events, mostly sent by name. The scene shares its HUD, map and monster layer with global
 * managers, so the tests check those links along with the scene's own members.
 */
#include "scenes/GameHome.h"

#include <gtest/gtest.h>

#include <string>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/LevelPathCodec.h"
#include "battle/MonsterBuilder.h"
#include "battle/MonsterLayer.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/MapLayer.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "ui/CountDownLayer.h"
#include "ui/GuideLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"

namespace {

class GameHomeTest : public BattleSceneFixture {
protected:
    // Sends the event by name without a payload. An event whose data matters, such as LifeChange,
    // has to go out with its struct instead.
    static void send(const char* eventName) {
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(eventName);
    }

    // The layer alone is not enough, as it counts as started only once its timer background
    // exists.
    static bool countDownStarted(GameHome* home) {
        return home->getCountDownLayer() && home->getCountDownLayer()->getTimerBg();
    }

    // Runs the count-down out, so that spawning starts.
    void finishCountDown() { harness_.advance(CountDownLayer::kStartGameDelay + 0.1); }
};

TEST_F(GameHomeTest, LevelOneShowsTheTutorialOncePerRunAndNeverTheTip) {
    updateLevel(1, "open_prompt = 1, prompt_type = 2");
    GameHome* home = startBattle(1);
    GuideLayer* guide = findChild<GuideLayer>(home);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), GameHome::kOverlayZOrder);
    EXPECT_EQ(findChild<PromptLayer>(home), nullptr);
    EXPECT_FALSE(countDownStarted(home));
    // The flag is set as soon as the tutorial is shown, not when it is finished, so the next start
    // already goes past it.
    EXPECT_TRUE(UserDefaultUtil::isHaveShowGuide());

    // With the tutorial used up, level one treats its tip like another level and shows type 2.
    home = startBattle(1);
    EXPECT_EQ(findChild<GuideLayer>(home), nullptr);
    ASSERT_NE(findChild<PromptLayer>(home), nullptr);
    EXPECT_EQ(findChild<PromptLayer>(home)->getPromptType(), 2);

    updateLevel(1, "open_prompt = 0");
    home = startBattle(1);
    EXPECT_EQ(findChild<GuideLayer>(home), nullptr);
    EXPECT_EQ(findChild<PromptLayer>(home), nullptr);
    EXPECT_TRUE(countDownStarted(home));
}

TEST_F(GameHomeTest, TheLevelsTipComesFirstOnlyForTheSixKindsOfTip) {
    struct Case {
        int openPrompt;
        int promptType;
        bool tip;
    };
    // Types 1 and 6 are the ends of the accepted range, 0 and 7 lie just outside it, and the last
    // case has a valid type 3 that is switched off by open_prompt.
    const Case cases[] = {{1, 1, true}, {1, 6, true}, {1, 7, false}, {1, 0, false}, {0, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.openPrompt) + "/" + std::to_string(c.promptType));
        updateLevel(2, "open_prompt = " + std::to_string(c.openPrompt) +
                           ", prompt_type = " + std::to_string(c.promptType));
        GameHome* home = startBattle(2);
        EXPECT_EQ(findChild<PromptLayer>(home) != nullptr, c.tip);
        // Tip and count-down exclude each other: the count-down waits while a tip is open and
        // starts at once without one.
        EXPECT_EQ(countDownStarted(home), !c.tip);
    }
}

TEST_F(GameHomeTest, TheTipLeadsToTheCountDownAndItsEndStartsSpawning) {
    updateLevel(2, "open_prompt = 1, prompt_type = 3");
    GameHome* home = startBattle(2);
    PromptLayer* prompt = findChild<PromptLayer>(home);
    ASSERT_NE(prompt, nullptr);
    tapButton(harness_, prompt->getOkButton());
    EXPECT_EQ(findChild<PromptLayer>(home), nullptr);
    EXPECT_TRUE(countDownStarted(home));

    // At twice the time scale the count-down needs half its delay. The doubled scale also lets the
    // last check see that the end of the count-down sets it back to 1.
    engine::Director::getInstance().getScheduler().setTimeScale(2.0f);
    harness_.advance(CountDownLayer::kStartGameDelay / 2 + 0.1);
    EXPECT_EQ(home->getCountDownLayer(), nullptr);
    ASSERT_NE(home->getMonsterBuilder(), nullptr);
    EXPECT_EQ(home->getMonsterBuilder()->getParent(), home);
    EXPECT_EQ(engine::Director::getInstance().getScheduler().getTimeScale(), 1.0f);
}

TEST_F(GameHomeTest, ARestartSkipsTheTipAndTheNextLevelShowsIt) {
    updateLevel(2, "open_prompt = 1, prompt_type = 2");
    updateLevel(3, "open_prompt = 1, prompt_type = 3");
    GameHome* home = startBattle(2);
    tapButton(harness_, findChild<PromptLayer>(home)->getOkButton());
    finishCountDown();

    send(GameEvents::RestartGame::kName);
    EXPECT_EQ(findChild<PromptLayer>(home), nullptr);
    EXPECT_TRUE(countDownStarted(home));
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelNum(), 2);

    // Copied before the switch, because getCurrLevelInfo describes level 3 afterwards and the name
    // is needed to look for the old map's frame.
    const std::string level2Map = GameManager::getInstance()->getCurrLevelInfo().levelBgimage;
    // The sheet has to exist before the event is sent, since the battle changes to level 3 and its
    // map while the event is handled.
    writeMapSheet(3);
    send(GameEvents::NextLevelStartGame::kName);
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelNum(), 3);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 3);
    ASSERT_NE(findChild<PromptLayer>(home), nullptr);
    EXPECT_EQ(findChild<PromptLayer>(home)->getPromptType(), 3);
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The old level's map sheet must be gone and the new one loaded, so that sheets do not pile up
    // from level to level.
    EXPECT_EQ(frames.findSpriteFrame(level2Map), nullptr);
    EXPECT_NE(frames.findSpriteFrame(GameManager::getInstance()->getCurrLevelInfo().levelBgimage),
              nullptr);
}

TEST_F(GameHomeTest, ASecondStartOfSpawningKeepsTheOneSpawner) {
    updateLevel(2, "open_prompt = 0");
    GameHome* home = startBattle(2);
    finishCountDown();
    MonsterBuilder* spawner = home->getMonsterBuilder();
    ASSERT_NE(spawner, nullptr);

    send(GameEvents::MonsterBuild::kName);

    EXPECT_EQ(home->getMonsterBuilder(), spawner);
    // Counting the children also finds a second spawner that was added to the scene while the
    // getter still returned the first.
    int spawners = 0;
    for (const auto& child : home->getChildren()) {
        spawners += dynamic_cast<MonsterBuilder*>(child.get()) ? 1 : 0;
    }
    EXPECT_EQ(spawners, 1);
}

TEST_F(GameHomeTest, ARestartForgetsTheSpawnerAndBuildsTheBattleAfresh) {
    updateLevel(2, "open_prompt = 0");
    GameHome* home = startBattle(2);
    finishCountDown();
    harness_.advance(MonsterBuilder::kFirstSpawnDelay + 2 * MonsterBuilder::kSpawnInterval);
    ASSERT_FALSE(MonsterManager::getInstance()->getMonsterVec().empty());
    HomeControllerLayer* oldHud = home->getHomeControllerLayer();
    // The extra reference keeps the old HUD alive through the restart. Its parent can then still
    // be read, and the new HUD cannot be created at the same address, which would make the
    // comparison below meaningless.
    oldHud->retain();
    const size_t spots = GameManager::getInstance()->getTowerRectVec().size();

    send(GameEvents::RestartGame::kName);
    EXPECT_EQ(home->getMonsterBuilder(), nullptr);
    EXPECT_EQ(oldHud->getParent(), nullptr);
    EXPECT_NE(home->getHomeControllerLayer(), oldHud);
    // The cast gives the address of the LevelCounters part of the HUD, which is what the manager
    // holds.
    EXPECT_EQ(GameManager::getInstance()->getLevelCounters(),
              static_cast<LevelCounters*>(home->getHomeControllerLayer()));
    EXPECT_EQ(GameManager::getInstance()->getMapLayer(), home->getMapLayer());
    EXPECT_TRUE(MonsterManager::getInstance()->getMonsterVec().empty());
    EXPECT_EQ(MonsterManager::getInstance()->getMonsterLayer(), home->getMonsterLayer());
    // The same number as before shows that the spots were cleared and read again; without the
    // clearing there would be twice as many.
    EXPECT_EQ(GameManager::getInstance()->getTowerRectVec().size(), spots);
    EXPECT_TRUE(countDownStarted(home));
    // Gives back the reference taken above; the old HUD must not be used after this.
    oldHud->release();

    finishCountDown();
    EXPECT_NE(home->getMonsterBuilder(), nullptr);
}

TEST_F(GameHomeTest, AReviveRestoresThreeLivesAndKeepsGoldAndTowers) {
    updateLevel(2, "open_prompt = 0, total_life = 20");
    GameHome* home = startBattle(2);
    send(GameEvents::ReliveGame::kName);
    EXPECT_EQ(hud()->getCurrLife(), 20);  // nothing to revive before spawning

    finishCountDown();
    ASSERT_NE(buildTower(GameManager::getInstance()->getTowerRectVec().front(), 0), nullptr);
    harness_.advance(MonsterBuilder::kFirstSpawnDelay + 2 * MonsterBuilder::kSpawnInterval);
    ASSERT_FALSE(MonsterManager::getInstance()->getMonsterVec().empty());
    // Exactly the 20 lives of the level, so the life falls to 0 and the revive is offered.
    GameEvents::LifeChange lost{20};
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
        GameEvents::LifeChange::kName, &lost);
    ASSERT_EQ(hud()->getOutcome(), HomeControllerLayer::Outcome::ReliveOffered);
    // Gold and wave are noted after the loss and before the revive, so a change made by the revive
    // itself would show.
    const int gold = hud()->getCurrMoney();
    const int wave = hud()->getCurrBatch();

    send(GameEvents::ReliveGame::kName);
    EXPECT_EQ(hud()->getCurrLife(), 3);
    EXPECT_EQ(hud()->getLifeLabel()->getString(), "3");
    EXPECT_EQ(hud()->getOutcome(), HomeControllerLayer::Outcome::Playing);
    EXPECT_EQ(hud()->getCurrMoney(), gold);
    EXPECT_EQ(TowerManager::getInstance()->getTowerVec().size(), 1u);
    EXPECT_TRUE(MonsterManager::getInstance()->getMonsterVec().empty());
    EXPECT_EQ(home->getMonsterLayer()->getChildrenCount(), 1u);  // the warning sprite alone
    // The spawner stays at the wave the player had reached instead of starting again from the
    // first.
    EXPECT_EQ(home->getMonsterBuilder()->getCurrBatchNum(), wave);

    // The field was emptied by the revive, so monsters found now prove that spawning went on.
    harness_.advance(2 * MonsterBuilder::kSpawnInterval + 0.1);
    EXPECT_FALSE(MonsterManager::getInstance()->getMonsterVec().empty());
}

TEST_F(GameHomeTest, AReviveThatIsNotOnOfferChangesNothing) {
    // A late revive, such as a video's result, after the player chose the defeat.
    updateLevel(2, "open_prompt = 0, total_life = 20");
    GameHome* home = startBattle(2);
    finishCountDown();
    harness_.advance(MonsterBuilder::kFirstSpawnDelay + 2 * MonsterBuilder::kSpawnInterval);
    const size_t monsters = MonsterManager::getInstance()->getMonsterVec().size();
    ASSERT_GT(monsters, 0u);

    // Nothing has been lost yet, so the event must neither set the life to 3 nor clear the
    // monsters, as it would with an offer open.
    send(GameEvents::ReliveGame::kName);
    EXPECT_EQ(hud()->getCurrLife(), 20) << "while playing";
    EXPECT_EQ(MonsterManager::getInstance()->getMonsterVec().size(), monsters);

    // The loss opens the offer and GaveUp turns it down, which moves the outcome on to Lost. From
    // there a revive has no effect.
    GameEvents::send(GameEvents::LifeChange{20});
    GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::GaveUp});
    ASSERT_EQ(hud()->getOutcome(), HomeControllerLayer::Outcome::Lost);

    send(GameEvents::ReliveGame::kName);
    EXPECT_EQ(hud()->getCurrLife(), 0) << "after the defeat";
    EXPECT_EQ(hud()->getOutcome(), HomeControllerLayer::Outcome::Lost);
    EXPECT_EQ(MonsterManager::getInstance()->getMonsterVec().size(), monsters);
    // More than the warning sprite is left, so the monsters are still on the layer as well as in
    // the manager's list.
    EXPECT_GT(home->getMonsterLayer()->getChildrenCount(), 1u);
}

TEST_F(GameHomeTest, LeavingTheBattleUnlinksEverythingAndReleasesItsSheets) {
    updateLevel(2, "open_prompt = 0");
    startBattle(2);
    finishCountDown();
    harness_.advance(MonsterBuilder::kFirstSpawnDelay + 0.1);
    EXPECT_TRUE(harness_.audio().currentMusic.starts_with("sound/home/music_bg"));

    engine::Director::getInstance().replaceScene(engine::Scene::create());
    // The change of scene needs a frame to take place; the links are checked after it.
    harness_.step(1);
    GameManager* game = GameManager::getInstance();
    // The managers outlive the scene, so a pointer left in them would refer to a layer that is
    // gone.
    EXPECT_EQ(game->getLevelCounters(), nullptr);
    EXPECT_EQ(game->getMapLayer(), nullptr);
    EXPECT_EQ(MonsterManager::getInstance()->getMonsterLayer(), nullptr);
    EXPECT_EQ(TowerManager::getInstance()->getTowerLayer(), nullptr);
    EXPECT_TRUE(MonsterManager::getInstance()->getMonsterVec().empty());
    EXPECT_EQ(harness_.audio().currentMusic, "sound/background.mp3");
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().findSpriteFrame("home_build_bg.png"),
              nullptr);
    // The events have no battle to act on any more. A listener still registered would answer the
    // restart and link a HUD to the manager again.
    send(GameEvents::RestartGame::kName);
    send(GameEvents::MonsterBuild::kName);
    harness_.step(1);
    EXPECT_EQ(game->getLevelCounters(), nullptr);
}

TEST_F(GameHomeTest, WithoutAGuideSpotTheTutorialMakesWayForTheCountDownAndTheTipComesNext) {
    // An empty tower_path leaves the level without a spot for the tutorial to point at, while the
    // tip stays switched on.
    updateLevel(1, "tower_path = '', open_prompt = 1, prompt_type = 2");
    GameHome* home = startBattle(1);
    EXPECT_EQ(findChild<GuideLayer>(home), nullptr);
    EXPECT_EQ(findChild<PromptLayer>(home), nullptr);
    // The first start goes to the count-down even though a tip is switched on; the tip has to wait
    // for the second start.
    EXPECT_TRUE(countDownStarted(home));
    EXPECT_TRUE(UserDefaultUtil::isHaveShowGuide()) << "the first start has happened";

    home = startBattle(1);
    EXPECT_EQ(findChild<GuideLayer>(home), nullptr);
    ASSERT_NE(findChild<PromptLayer>(home), nullptr);
    EXPECT_EQ(findChild<PromptLayer>(home)->getPromptType(), 2);
    EXPECT_FALSE(countDownStarted(home));
}

TEST_F(GameHomeTest, TheMapScrollsSoThatEveryTutorialTouchIsOnScreen) {
    const LevelInfo level = DBDataAccess::getInstance()->getLevelInfo(kPageId, 1);
    // The division is cut down to a whole number, which gives the last row that still begins
    // within the map's height.
    const int lastRow = static_cast<int>((mapHeightFor(level) - LevelPathCodec::kGridTop) /
                                         LevelPathCodec::kCellSize);
    // The first spot in the bottom row, and where the level has it.
    const std::string towerPaths[] = {std::to_string(lastRow) + "=6#" + level.towerPath,
                                      level.towerPath};
    for (const std::string& towerPath : towerPaths) {
        SCOPED_TRACE(towerPath);
        // A start marks the tutorial as shown, so the second path would get none without this
        // reset.
        UserDefaultUtil::setHavaShowGuide(false);
        updateLevel(1, "tower_path = '" + towerPath + "'");
        GameHome* home = startBattle(1);
        ASSERT_NE(findChild<GuideLayer>(home), nullptr);
        const engine::Rect area =
            GuideLayer::allHitAreas(GameManager::getInstance()->getGuideTowerRect());
        // Adding the scroll offset turns the map's heights into screen heights, which must lie
        // between 0 and 768. An area from 120 to 700 with an offset of -100, for instance, is seen
        // from 20 to 600.
        const float offsetY = home->getMapLayer()->getScrollViewOffset().y;
        EXPECT_GE(area.getMinY() + offsetY, 0);
        EXPECT_LE(area.getMaxY() + offsetY, 768);
    }
}

TEST_F(GameHomeTest, ATutorialWhoseTouchesCannotAllBeOnScreenMakesWayForTheCountDown) {
    // In the top row the upgrade step's touch would lie above the map's top edge.
    const LevelInfo level = DBDataAccess::getInstance()->getLevelInfo(kPageId, 1);
    // The entry is put in front of the level's own spots because the tutorial uses the first one;
    // the others stay as they are.
    updateLevel(1, "tower_path = '1=6#" + level.towerPath + "', open_prompt = 0");
    GameHome* home = startBattle(1);
    EXPECT_EQ(findChild<GuideLayer>(home), nullptr);
    EXPECT_TRUE(countDownStarted(home));
}

}  // namespace
