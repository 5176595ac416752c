/*
 * Opens the level selection on stored progress and checks what its cards show, which level it
 * opens on and what its buttons and cards start. The tests first write the opened level, the level
 * last started, stars or gems to the store, then open the scene and drive it by taps, swipes or
 * direct calls. Results are read from the scene, the store, the log and the sounds played.
 * Starting a level stores its number at once, but the loading scene appears only with the next
 * frame.
 */
#include "scenes/GameLevel.h"
#include "ui/PopWinLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/PageView.h"
#include "engine/services/UserDefault.h"
#include "scenes/GameHome.h"
#include "scenes/GameLoad.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/LevelSelectionFixture.h"
#include "ui/SettingLayer.h"
#include "util/Config.h"

namespace {

// The next button: the right-hand arrow, 84 points wide, beside the 90-point start button.
const engine::Vec2 kNextButton(1024 - 1.5f * 84, 0.65f * 90);

// Cards and pages count from 0 and level numbers from 1, so index 2 is level 3.
class GameLevelTest : public LevelSelectionFixture {
protected:
    // Asked of the database, so the tests follow the number of levels the page ships with.
    static int levelCount() {
        return static_cast<int>(DBDataAccess::getInstance()->getLevelList(kPageId).size());
    }

    // Stores a star count as it is, even one a level cannot earn.
    static void storeStars(int levelNum, int stars) {
        // Writes the key directly; it has to match the one the level selection reads. Level 2 of
        // page 1 is "userStarWithPageid1_levelid2".
        engine::UserDefault& store = engine::UserDefault::getInstance();
        store.setIntegerForKey(
            "userStarWithPageid" + std::to_string(kPageId) + "_levelid" + std::to_string(levelNum),
            stars);
        store.flush();
    }

    // Looks only at the scene now running, so a test steps a frame after a tap before asking.
    static bool isLoading() { return findChild<GameLoad>(running()) != nullptr; }

    // Taps the middle of the button whether or not it is enabled, which lets the tests press a
    // greyed-out one too.
    void tapStart(GameLevel* level) { tapButton(harness_, level->getStartItem()); }
};

TEST_F(GameLevelTest, CardsShowTheStoredLocksAndStarsWithinWhatALevelCanEarn) {
    // One stored state and the cards it must give. Only as many cards are checked as `locked` has
    // entries, and each of them has its stars stored by the same case, so nothing left by an
    // earlier case is read.
    struct Case {
        const char* name;
        int openedLevel;
        bool allPassed;
        std::vector<int> storedStars;  // levels 1, 2, ...
        std::vector<bool> locked;
        std::vector<int> shownStars;
    };
    // An opened level of 3 unlocks levels 1 to 3 and leaves 4 locked. Stored stars are held
    // between 0 and 3: 7 shows as 3 and -2 as 0. A page passed as a whole has no locks, even with
    // the opened level at 1.
    const Case cases[] = {
        {"a fresh page", 1, false, {0, 0, 0}, {false, true, true}, {0, 0, 0}},
        {"third level opened", 3, false, {3, 2, 0, 0}, {false, false, false, true}, {3, 2, 0, 0}},
        {"damaged counts", 3, false, {7, -2, 1}, {false, false, false}, {3, 0, 1}},
        {"all passed, whatever the opened level says",
         1,
         true,
         {1, 0, 0},
         {false, false, false},
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaultUtil::setUserLevelID(kPageId, c.openedLevel);
        UserDefaultUtil::setIsAllPassLevel(kPageId, c.allPassed);
        for (std::size_t i = 0; i < c.storedStars.size(); ++i) {
            storeStars(static_cast<int>(i) + 1, c.storedStars[i]);
        }
        // Emptied right before the scene opens, so the log check below sees this case's messages
        // only.
        harness_.clearLog();
        GameLevel* level = openLevelSelection();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->getLevelPageView()->getPageCount(), levelCount());
        // No card asks for a star picture beyond the third.
        EXPECT_FALSE(harness_.logContains("level_star_"));
        for (std::size_t i = 0; i < c.locked.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            engine::Node* card = level->getLevelPageView()->getPage(static_cast<int>(i));
            // Counting the sprites, rather than looking for one, also catches a lock drawn twice.
            EXPECT_EQ(spritesShowing(card, "level_lock.png").size(), c.locked[i] ? 1u : 0u);
            int stars = 0;
            for (int k = 1; k <= GameLevel::kMaxStars; ++k) {
                const auto shown = spritesShowing(card, "level_star_" + std::to_string(k) + ".png");
                // Stars fill up from the first: with 2 earned, pictures 1 and 2 are there and 3 is
                // not.
                EXPECT_EQ(shown.size(), k <= c.shownStars[i] ? 1u : 0u) << "star " << k;
                stars += static_cast<int>(shown.size());
            }
            EXPECT_EQ(stars, c.shownStars[i]);
        }
    }
}

// Uses the card of level 2 while only level 1 is opened, and gives it two stars, so that one card
// carries both a lock and stars.
TEST_F(GameLevelTest, ACardLaysOutItsMapTitleWavesStarsAndLock) {
    UserDefaultUtil::setUserLevelID(kPageId, 1);
    storeStars(2, 2);
    GameLevel* level = openLevelSelection();
    engine::Node* card = level->getLevelPageView()->getPage(1);
    const LevelInfo info = level->getLevelInfoList()[1];
    // The middle of the 1024 by 768 screen, from which the other positions on the card are
    // measured.
    const engine::Vec2 at(512, 384);

    EXPECT_EQ(cardButton(level, 1)->getPosition(), at);
    const auto smallMap = spritesShowing(card, info.levelSmallimage);
    ASSERT_EQ(smallMap.size(), 1u);
    EXPECT_EQ(smallMap[0]->getPosition(), at + engine::Vec2(4, -2));
    EXPECT_FLOAT_EQ(smallMap[0]->getScaleX(), 1.715f);

    std::vector<std::string> texts;
    for (const auto& child : card->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            texts.push_back(label->getString());
        }
    }
    // Compares the whole list, so an extra label, a missing one or a changed order fails as well.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Level 2", std::to_string(info.monsterTotalbatch) + " waves",
                         "Stars by life left: 90% for 3, 70% for 2, 40% for 1"}));

    const float starsY = at.y - 0.37f * kCardHeight;
    const auto first = spritesShowing(card, "level_star_1.png");
    const auto second = spritesShowing(card, "level_star_2.png");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The first star is 0.95 of a star's width left of the middle and the second 0.05 right of it,
    // so they stand exactly one width apart, the first a tenth of a width lower.
    EXPECT_EQ(first[0]->getPosition(),
              engine::Vec2(512 - 0.95f * kStarWidth, starsY - 0.1f * kStarWidth));
    EXPECT_EQ(second[0]->getPosition(), engine::Vec2(512 + 0.05f * kStarWidth, starsY));

    const auto lock = spritesShowing(card, "level_lock.png");
    ASSERT_EQ(lock.size(), 1u);
    // Near the lower right corner: the lock's middle is 0.65 of its width in from the card's right
    // edge and 0.7 of its height up from the bottom edge.
    EXPECT_EQ(lock[0]->getPosition(),
              engine::Vec2(at.x + (kCardWidth - 1.3f * kLockWidth) * 0.5f,
                           at.y - (kCardHeight - 1.4f * kLockHeight) * 0.5f));
}

TEST_F(GameLevelTest, OpensOnTheLevelLastStartedElseTheHighestOpenedOneWithinThePage) {
    struct Case {
        int lastStarted;
        int openedLevel;
        int shownIndex;
    };
    // The cases rely on the page having at least four levels and fewer than 50.
    const int last = levelCount() - 1;
    const Case cases[] = {
        {0, 4, 3},      // first visit: the highest opened level
        {3, 4, 2},      // back from winning level 3: level 3, not the newly opened 4
        {99, 4, last},  // a stored level beyond the page: the last one
        {0, 50, last},  // an opened level beyond the page: the last one
        {-3, 0, 0},     // nothing sensible stored: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("started " + std::to_string(c.lastStarted) + ", opened " +
                     std::to_string(c.openedLevel));
        UserDefaultUtil::setCurrPlayLevelID(c.lastStarted);
        UserDefaultUtil::setUserLevelID(kPageId, c.openedLevel);
        GameLevel* level = openLevelSelection();
        EXPECT_EQ(level->getCurrLevelIndex(), c.shownIndex);
        EXPECT_EQ(level->getLevelPageView()->getCurrentPageIndex(), c.shownIndex);
        // Only the card the view stands on keeps its full colour; the rest are darkened.
        for (int i = 0; i < levelCount(); ++i) {
            const engine::Color3B expected =
                i == c.shownIndex ? engine::Color3B::WHITE : engine::Color3B{100, 100, 100};
            EXPECT_EQ(cardButton(level, i)->getColor(), expected) << "card " << i;
        }
    }
}

TEST_F(GameLevelTest, AStoredPageCodeNamesTheSheetsOnlyWhenItIsAPlainName) {
    struct Case {
        std::string stored;
        std::string used;
    };
    // The last code is given its length of 5, since a string made from the literal alone would end
    // at the zero character and be the plain name "gr".
    const Case cases[] = {
        {"grass", "grass"},      {"snow_2", "snow_2"},
        {"", "grass"},           {"../../etc", "grass"},
        {"grass/../x", "grass"}, {"gr ass", "grass"},
        {"gr%sass", "grass"},    {std::string("gr\0ss", 5), "grass"},
    };
    for (const Case& c : cases) {
        // The check needs no scene, so each code can be tried without opening the level selection.
        EXPECT_EQ(GameLevel::sheetPageCode(c.stored), c.used) << c.stored;
    }

    // A damaged code: the page's own small maps still load, from the fallback's folder.
    UserDefaultUtil::setCurrPlayPageCode("../level");
    GameLevel* level = openLevelSelection();
    ASSERT_NE(level, nullptr);
    auto& frames = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(smallMapSheet("grass", 1)));
    EXPECT_EQ(spritesShowing(level->getLevelPageView()->getPage(0),
                             level->getLevelInfoList()[0].levelSmallimage)
                  .size(),
              1u);
    // The stored code must not turn up in the log either, as it would if a path had been built
    // from it and failed to load.
    EXPECT_FALSE(harness_.logContains(".."));
}

TEST_F(GameLevelTest, StartingStoresTheLevelAndOpensTheLoadingScene) {
    UserDefaultUtil::setUserLevelID(kPageId, 3);
    GameLevel* level = openLevelSelection();
    // No level has been started yet, so the scene opens on the highest opened one, level 3.
    ASSERT_EQ(level->getCurrLevelIndex(), 2);
    tapStart(level);
    // Checked before the frame is stepped: the tap itself stores the level.
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 3);
    harness_.step(1);
    EXPECT_TRUE(isLoading());
    EXPECT_EQ(effectsPlayed(SOUND_FILE_ONCLICK), 1);
}

TEST_F(GameLevelTest, ATappedCardStartsItsOwnLevelEvenWhileTheViewTurnsAway) {
    UserDefaultUtil::setUserLevelID(kPageId, 3);
    UserDefaultUtil::setCurrPlayLevelID(1);
    GameLevel* level = openLevelSelection();
    ASSERT_EQ(level->getCurrLevelIndex(), 0);

    // The next button turns the view; the first card is still sliding out under the finger.
    harness_.tap(kNextButton);
    ASSERT_EQ(level->getCurrLevelIndex(), 1);
    // A short moment into the turn, so the first card has moved but is still within reach.
    harness_.advance(0.1);
    const engine::Vec2 firstCard = centreOf(cardButton(level, 0));
    // Left of the middle yet still on the screen. If the turn's timing changed, the test would
    // stop here instead of tapping an empty place.
    ASSERT_LT(firstCard.x, 512);
    ASSERT_GT(firstCard.x, 0);
    harness_.tap(firstCard);
    // The store held 1 from the start, so this shows that level 2, now the current one, was not
    // stored over it. The loading scene below proves that a start took place.
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 1);
    harness_.step(1);
    EXPECT_TRUE(isLoading());
}

TEST_F(GameLevelTest, ALockedLevelCannotBeStartedByTheButtonOrItsCard) {
    UserDefaultUtil::setUserLevelID(kPageId, 2);
    GameLevel* level = openLevelSelection();
    ASSERT_EQ(level->getCurrLevelIndex(), 1);
    EXPECT_TRUE(level->getStartItem()->isEnabled());

    // Swiping onto level 3 turns the page with its sound and greys the start button out.
    swipe(-300);
    EXPECT_EQ(level->getCurrLevelIndex(), 2);
    EXPECT_EQ(effectsPlayed(SOUND_FILE_LEVEL_SELECT), 1);
    EXPECT_FALSE(level->getStartItem()->isEnabled());
    EXPECT_EQ(level->getStartItem()->getShownImage(), level->getStartItem()->getDisabledImage());
    EXPECT_EQ(cardButton(level, 1)->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_EQ(cardButton(level, 2)->getColor(), engine::Color3B::WHITE);
    // Lets the turn finish, so the locked card rests in the middle when it is tapped.
    harness_.advance(engine::PageView::kTurnDuration + 0.1);

    tapStart(level);
    harness_.tap(centreOf(cardButton(level, 2)));
    // A start would bring the loading scene within these frames.
    harness_.step(2);
    EXPECT_FALSE(isLoading());
    EXPECT_EQ(findChild<GameLevel>(running()), level);
    // Still 0, as no level has been started.
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 0);
    // The card's own tap clicks; the greyed-out button does not react at all.
    EXPECT_EQ(effectsPlayed(SOUND_FILE_ONCLICK), 1);
    // The card's tap says why the level does not start.
    auto* message = findChild<PopWinLayer>(running());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getContentLabel()->getString(), GameLevel::unlockMessage());
}

TEST_F(GameLevelTest, PreviousAndNextStopAtTheEndsOfThePage) {
    // With the whole page passed, the start button must be enabled on the last level too.
    UserDefaultUtil::setIsAllPassLevel(kPageId, true);
    UserDefaultUtil::setCurrPlayLevelID(1);
    GameLevel* level = openLevelSelection();
    level->toPrePage(nullptr);
    EXPECT_EQ(level->getCurrLevelIndex(), 0);
    // One press fewer than there are levels reaches the last card; the two further presses must
    // leave the view there.
    for (int i = 1; i < levelCount() + 2; ++i) {
        level->toNextPage(nullptr);
    }
    EXPECT_EQ(level->getCurrLevelIndex(), levelCount() - 1);
    // The scene's own index moves on at once, while the page view is asked after its turn has had
    // time to end.
    harness_.advance(engine::PageView::kTurnDuration + 0.1);
    EXPECT_EQ(level->getLevelPageView()->getCurrentPageIndex(), levelCount() - 1);
    EXPECT_TRUE(level->getStartItem()->isEnabled());
    EXPECT_EQ(cardButton(level, levelCount() - 2)->getColor(), (engine::Color3B{100, 100, 100}));
    // Buttons click whether or not there is a page to go to.
    EXPECT_EQ(effectsPlayed(SOUND_FILE_ONCLICK), levelCount() + 2);
}

TEST_F(GameLevelTest, TheGemCounterShowsTheStoredGemsAndItsButtonDoesNothing) {
    UserDefaultUtil::setUserGemStone(345);
    GameLevel* level = openLevelSelection();
    ASSERT_NE(level->getGemStoneLabel(), nullptr);
    EXPECT_EQ(level->getGemStoneLabel()->getString(), "345");
    // A popup would be a further child of the scene, so an unchanged count shows that the tap
    // opened none.
    const std::size_t children = running()->getChildrenCount();
    harness_.tap({512, 768 - 0.6f * 64});
    EXPECT_TRUE(harness_.audio().playedEffects.empty());
    EXPECT_EQ(running()->getChildrenCount(), children);

    UserDefaultUtil::setUserGemStone(12);
    // Has the label read the store again after the gems changed under an open scene.
    level->updateValueUI();
    EXPECT_EQ(level->getGemStoneLabel()->getString(), "12");
}

TEST_F(GameLevelTest, TheSettingsButtonOpensTheSettingsOverTheScene) {
    GameLevel* level = openLevelSelection();
    // The button's middle lies 0.7 of its 84 points in from the top right corner, at about (965,
    // 709).
    harness_.tap({1024 - 0.7f * 84, 768 - 0.7f * 84});
    SettingLayer* setting = findChild<SettingLayer>(running());
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(setting->getIsFromHome());
    EXPECT_EQ(setting->getLocalZOrder(), GameLevel::kSettingZOrder);
    EXPECT_TRUE(engine::Director::getInstance().isPaused());

    // The popup takes the touches meant for the level under it.
    harness_.tap(centreOf(level->getStartItem()));
    harness_.step(1);
    EXPECT_FALSE(isLoading());
}

TEST_F(GameLevelTest, EnteringResumesADirectorABattleLeftPausedAndLeavingUnloadsTheSheets) {
    // Stands in for a battle that was left while its pause screen was up.
    engine::Director::getInstance().pause();
    openLevelSelection();
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Makes sure the sheet was loaded at all; otherwise finding it gone below would prove nothing.
    ASSERT_TRUE(frames.isSpriteFramesWithFileLoaded(GameLevel::kSheet));

    engine::Director::getInstance().replaceScene(engine::Scene::create());
    // The old scene leaves, and unloads its sheets, when the next frame swaps the scenes.
    harness_.step(1);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(GameLevel::kSheet));
    for (int number = 1; number <= GameLevel::kSmallMapSheets; ++number) {
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(smallMapSheet(kPageCode, number)));
    }
}

TEST_F(GameLevelTest, APageWithoutLevelsShowsNothingToStart) {
    // The database holds no levels for page 99, so the scene has to work with an empty list.
    UserDefaultUtil::setCurrPlayPageID(99);
    GameLevel* level = openLevelSelection();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLevelPageView()->getPageCount(), 0);
    // Tries the start button, the place where a card would be and the next page; none may reach
    // for a level that is not there.
    tapStart(level);
    harness_.tap({512, 384});
    level->toNextPage(nullptr);
    harness_.step(2);
    EXPECT_FALSE(isLoading());
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 0);
}

TEST_F(GameLevelTest, TheStartedLevelIsTheOneTheBattlePlays) {
    UserDefaultUtil::setUserLevelID(kPageId, 3);
    // Differs from the highest opened level, 3, so the test can tell which of the two the battle
    // takes.
    UserDefaultUtil::setCurrPlayLevelID(2);
    // The battle is reached through the loading scene here, not through startBattle, so the prompt
    // is switched off and the map sheet written beforehand.
    updateLevel(2, "open_prompt = 0");
    writeMapSheet(2);
    GameLevel* level = openLevelSelection();
    tapStart(level);
    // The loading delay and the fade, with 0.2 seconds to spare for the battle scene to be the
    // running one.
    harness_.advance(GameLoad::kLoadDelay + GameLoad::kFadeSeconds + 0.2);
    ASSERT_NE(findGameHome(), nullptr);
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelInfo().levelNum, 2);
}

}  // namespace
