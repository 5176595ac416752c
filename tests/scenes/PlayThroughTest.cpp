/*
 * Plays the first page of levels from launch to the all-passed screen by taps on a virtual clock,
 * twice in one process, and requires both runs to leave the same journal. Each run goes through
 * three stages in a fixed order, as each starts on the screen the one before left open: main menu,
 * the first two levels with their defeats and pauses, then the remaining levels. TapPlay::Player
 * does the tapping, waiting and tower building, while the stages check the screens, the battle
 * managers and the stored progress. Battles are written to the journal as text lines, so a
 * difference between the runs shows up as a differing line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameSingletons.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionLayer.h"
#include "battle/TowerOptionUpgrade.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "net/ServerReports.h"
#include "scenes/GameHome.h"
#include "scenes/GameLevel.h"
#include "scenes/GameMain.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/TapPlayer.h"
#include "ui/AllPassLayer.h"
#include "ui/BattleScreens.h"
#include "ui/FailLayer.h"
#include "ui/GuideLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"
#include "ui/PromotionScreens.h"
#include "ui/PromptLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/ScreenNavigation.h"
#include "ui/SuccessLayer.h"

namespace {

using Outcome = HomeControllerLayer::Outcome;
using TapPlay::childOf;
using TapPlay::Player;

constexpr int kPageId = 1;
// Level numbers run from 1 to 12, while card indices on level selection run from 0 to 11, so level
// 2 is index 1.
constexpr int kLastLevel = 12;

// The stars a level's card shows on level selection.
int starsOnCard(GameLevel* levels, int index) {
    // Counts star pictures, not the number in a picture's name: a card with sprites showing frames
    // 1, 2 and 3 gives 3, and a lone sprite showing frame 3 gives 1.
    int shown = 0;
    for (const auto& child : levels->getLevelPageView()->getPage(index)->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
        for (int star = 1; sprite && star <= GameLevel::kMaxStars; ++star) {
            const engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance().findSpriteFrame(
                    "level_star_" + std::to_string(star) + ".png");
            // The null test keeps a sprite without a frame from matching a star name the cache
            // does not know, since two null pointers would compare equal.
            shown += frame && sprite->getSpriteFrame() == frame ? 1 : 0;
        }
    }
    return shown;
}

// Whole play-throughs of the shipped first page in fresh launches of the game on the shipped
// database and the generated resources, with the game's own screens.
class PlayThroughTest : public ::testing::Test {
protected:
    // The launch installs the game's own screens and web reports; the tests after this one
    // expect the recording ones.
    void TearDown() override { GameSingletons::reset(); }

    // The resource root has to be set before the application launches, because the first scene is
    // built from those files. The macro must be a string literal, as the slash is joined to it at
    // compile time. The application object ends with this method; play then goes on through the
    // director and the other singletons.
    void launch(engine::testing::Harness& harness) {
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        GameApplication application;
        application.applicationDidFinishLaunching();
        harness.step(1);
    }

    void note(const std::string& line) { journal_.push_back(line); }

    // What a finished battle looked like, for comparing one play-through with the next.
    void noteBattle(const std::string& what) {
        // Reads the HUD without a null check, so it must be called while the battle is still the
        // running scene, before the tap that leaves it. On a won battle the gem count already
        // includes the reward.
        HomeControllerLayer* hud = Player::hud();
        note(what + " level " + std::to_string(GameManager::getInstance()->getCurrLevelNum()) +
             ": life " + std::to_string(hud->getCurrLife()) + "/" +
             std::to_string(hud->getMaxLife()) + ", wave " + std::to_string(hud->getCurrBatch()) +
             ", gold " + std::to_string(hud->getCurrMoney()) + ", towers " +
             std::to_string(TowerManager::getInstance()->getTowerVec().size()) + ", gems " +
             std::to_string(UserDefaultUtil::getUserGemStone()));
    }

    // The main menu the game opens on, and its start button to level selection.
    void openLevelSelection(Player& player) {
        GameMain* menu = Player::mainMenu();
        ASSERT_NE(menu, nullptr);
        player.tap(menu->getStartItem());
        ASSERT_TRUE(player.waitForLevelSelection());
    }

    // Level selection -> level 1 with its tutorial -> victory -> the next level -> lost,
    // revived with gems, lost again -> replay -> pause, restart -> pause, back to level selection.
    void firstTwoLevels(Player& player) {
        GameLevel* levels = Player::levelSelection();
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->getCurrLevelIndex(), 0);
        // Taken before the battle, so that the balance after the victory can be checked as this
        // amount plus the reward.
        const int startGems = UserDefaultUtil::getUserGemStone();

        player.tap(levels->getStartItem());
        ASSERT_TRUE(player.waitForBattle());
        EXPECT_EQ(GameManager::getInstance()->getCurrLevelNum(), 1);
        // The player returns the number of taps it made, so this asks for exactly one tap per
        // tutorial step.
        EXPECT_EQ(player.playTutorial(), GuideLayer::kLastStep);
        EXPECT_EQ(childOf<GuideLayer>(Player::battle()), nullptr);
        ASSERT_EQ(TowerManager::getInstance()->getTowerVec().size(), 1u);
        ASSERT_TRUE(player.waitForCountDown());

        ASSERT_EQ(player.defend(), Outcome::Won);
        noteBattle("won");
        SuccessLayer* success = Player::screen<SuccessLayer>();
        ASSERT_NE(success, nullptr);
        // A copy, not a reference: the values stay usable whatever happens to the victory screen.
        const SuccessLayer::Reward reward = success->getReward();
        levelOneStars_ = reward.stars;
        note("stars " + std::to_string(reward.stars) + ", reward " + std::to_string(reward.gems));
        EXPECT_GE(reward.stars, 1);
        EXPECT_EQ(success->getStars().size(), static_cast<std::size_t>(reward.stars));
        EXPECT_EQ(UserDefaultUtil::getUserLevelStar(kPageId, 1), reward.stars);
        EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 2);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), startGems + reward.gems);
        ASSERT_TRUE(player.waitForStars());

        // No waiting separates this tap from the checks below, so the next level must be in place
        // by the time the tap returns.
        player.tap(success->getContinueButton());
        EXPECT_EQ(Player::screen<SuccessLayer>(), nullptr);
        EXPECT_EQ(GameManager::getInstance()->getCurrLevelNum(), 2);
        EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 2);
        EXPECT_TRUE(player.dismissPrompt());
        ASSERT_TRUE(player.waitForCountDown());
        EXPECT_TRUE(TowerManager::getInstance()->getTowerVec().empty());

        // Lost on purpose: no tower stands in the way.
        ASSERT_EQ(player.standBy(), Outcome::ReliveOffered);
        noteBattle("offered a revive on");
        ReliveLayer* relive = Player::screen<ReliveLayer>();
        ASSERT_NE(relive, nullptr);
        EXPECT_TRUE(Player::paused());
        const int gemsBeforeRevive = UserDefaultUtil::getUserGemStone();
        // The revive is paid from the stored gems, so the subtraction checked below only makes
        // sense if the balance covers the price.
        ASSERT_GE(gemsBeforeRevive, ReliveLayer::kRelivePrice);
        player.tap(relive->getReliveWithGemsButton());
        EXPECT_EQ(Player::screen<ReliveLayer>(), nullptr);
        EXPECT_EQ(Player::hud()->getOutcome(), Outcome::Playing);
        EXPECT_EQ(Player::hud()->getCurrLife(), HomeControllerLayer::kReliveLife);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), gemsBeforeRevive - ReliveLayer::kRelivePrice);
        EXPECT_FALSE(Player::paused());

        // The revive put the outcome back to Playing, which lets this second wait run. The second
        // fall must end in Lost directly, with no further revive offered.
        ASSERT_EQ(player.standBy(), Outcome::Lost);
        noteBattle("lost");
        FailLayer* fail = Player::screen<FailLayer>();
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(Player::screen<ReliveLayer>(), nullptr);
        // A defeat must leave progress alone: level 2 stays the one reached through level 1's
        // victory, and it earns no stars.
        EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 2);
        EXPECT_EQ(UserDefaultUtil::getUserLevelStar(kPageId, 2), 0);

        player.tap(fail->getAgainButton());
        EXPECT_EQ(Player::screen<FailLayer>(), nullptr);
        EXPECT_EQ(GameManager::getInstance()->getCurrLevelNum(), 2);
        EXPECT_EQ(Player::hud()->getOutcome(), Outcome::Playing);
        // A replay starts with full life, unlike the revive above, which grants only kReliveLife.
        EXPECT_EQ(Player::hud()->getCurrLife(), Player::hud()->getMaxLife());
        ASSERT_TRUE(player.waitForCountDown());

        player.tap(Player::hud()->getPauseButton());
        PauseLayer* pause = Player::screen<PauseLayer>();
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(Player::paused());
        player.tap(pause->getRestartButton());
        EXPECT_EQ(Player::screen<PauseLayer>(), nullptr);
        ASSERT_TRUE(player.waitForCountDown());
        EXPECT_FALSE(Player::paused());

        player.tap(Player::hud()->getPauseButton());
        // Looked up again because the restart removed the pause screen the old pointer referred
        // to.
        pause = Player::screen<PauseLayer>();
        ASSERT_NE(pause, nullptr);
        player.tap(pause->getSelectLevelButton());
        ASSERT_TRUE(player.waitForLevelSelection());
        EXPECT_FALSE(Player::paused());
        // The earlier pointer belongs to the level selection that was left when the battle
        // started, so the new one has to be fetched.
        levels = Player::levelSelection();
        // Opened on the level last started; the one after it still locked.
        EXPECT_EQ(levels->getCurrLevelIndex(), 1);
        EXPECT_FALSE(levels->checkIsLockWithIndex(1));
        EXPECT_TRUE(levels->checkIsLockWithIndex(2));
        EXPECT_EQ(starsOnCard(levels, 0), levelOneStars_);
        EXPECT_EQ(starsOnCard(levels, 1), 0);
        // The managers are singletons that outlive the battle scene, so leaving through the pause
        // screen has to empty them.
        EXPECT_TRUE(MonsterManager::getInstance()->getMonsterVec().empty());
        EXPECT_TRUE(TowerManager::getInstance()->getTowerVec().empty());
    }

    // From level selection, every level from the one on show to the page's last, won one after
    // the other through the victory screen's continue button; then the all-passed screen.
    void restOfThePage(Player& player) {
        GameLevel* levels = Player::levelSelection();
        ASSERT_NE(levels, nullptr);
        // Turns the card's index into a level number: index 1 gives level 2, so the loop below
        // plays levels 2 to 12, eleven victories in a row.
        const int firstLevel = levels->getCurrLevelIndex() + 1;
        player.tap(levels->getStartItem());
        ASSERT_TRUE(player.waitForBattle());
        for (int level = firstLevel; level <= kLastLevel; ++level) {
            ASSERT_EQ(GameManager::getInstance()->getCurrLevelNum(), level);
            // The result is ignored, since a level without a prompt is no failure here.
            player.dismissPrompt();
            ASSERT_TRUE(player.waitForCountDown());
            const Outcome outcome = player.defend();
            // Noted before the assertion, which would leave this method at once on a lost battle.
            noteBattle(outcome == Outcome::Won ? "won" : "did not win");
            ASSERT_EQ(outcome, Outcome::Won) << "level " << level;
            SuccessLayer* success = Player::screen<SuccessLayer>();
            ASSERT_NE(success, nullptr);
            // Holds for the last level too, where the stored value becomes 13, one past the page's
            // end.
            EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), level + 1);
            // Without stars there is no landing to wait for, and the wait would be asserting on
            // something that need not happen.
            if (success->getReward().stars > 0) {
                ASSERT_TRUE(player.waitForStars());
            }
            player.tap(success->getContinueButton());
        }

        // Level 12's continue button leads here instead of to another battle; the screen is looked
        // up on the HUD, so the battle scene is still running.
        AllPassLayer* allPass = Player::screen<AllPassLayer>();
        ASSERT_NE(allPass, nullptr);
        EXPECT_TRUE(UserDefaultUtil::getIsAllPassLevel(kPageId));
        player.tap(allPass->getReplayButton());
        ASSERT_TRUE(player.waitForLevelSelection());
        // Replaying sets progress back to level 1, yet all twelve cards must stay open. The lock
        // therefore cannot depend on this number alone: with progress at 2, index 2 was still
        // locked earlier.
        EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 1);
        EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 1);
        levels = Player::levelSelection();
        EXPECT_EQ(levels->getCurrLevelIndex(), 0);
        for (int index = 0; index < kLastLevel; ++index) {
            EXPECT_FALSE(levels->checkIsLockWithIndex(index)) << "level " << index + 1;
        }
    }

    // One play-through in a launch of its own; its journal of what was seen.
    std::vector<std::string> playThrough() {
        // The test calls this twice on the same fixture object, so the first run's lines must go.
        // The harness is local for the same reason: each run gets its own and gives it up at the
        // end.
        journal_.clear();
        engine::testing::Harness harness;
        launch(harness);
        Player player(harness);
        openLevelSelection(player);
        // A failed ASSERT returns only from the helper it stands in, so each stage has to be
        // guarded here or it would start on the wrong screen.
        if (!HasFatalFailure()) {
            firstTwoLevels(player);
        }
        if (!HasFatalFailure()) {
            restOfThePage(player);
        }
        note("towers built " + std::to_string(player.towersBuilt()) + ", upgraded " +
             std::to_string(player.towersUpgraded()) + ", skills used " +
             std::to_string(player.skillsUsed()));
        EXPECT_FALSE(harness.logContains("SpriteFrameCache") || harness.logContains("TextureCache"))
            << harness.logLines().front();
        return journal_;
    }

    std::vector<std::string> journal_;
    // Set at level 1's victory and compared with the stars on its card once level selection is
    // open again.
    int levelOneStars_ = 0;
};

// State left over in a singleton or in storage would change the second run, for example its gem
// count, and so its journal. The check between the runs stops early because a fatal failure stays
// set for the whole test and would make the second run skip its stages.
TEST_F(PlayThroughTest, ThePageByTapsTwiceInOneProcessTellsTheSameStory) {
    const std::vector<std::string> first = playThrough();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> second = playThrough();
    EXPECT_EQ(first, second);
}

}  // namespace
