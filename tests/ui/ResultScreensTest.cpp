/*
 * Drives the win, defeat, pause and all-passed screens of a battle through their buttons and
 * checks what reaches the store, the audio, the director and the recorded events. The first tests
 * call static rules of SuccessLayer without a scene: life left to reward, level to share text,
 * gems to reward line. The later ones run on the battle fixture, where a win or a loss is forced
 * on the HUD and the screen that comes up is found by its type. A test that needs another level
 * sets it first and calls showHud() afterwards.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/GameLevel.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleScreensFixture.h"
#include "ui/AllPassLayer.h"
#include "ui/ExchangeLayer.h"
#include "ui/FailLayer.h"
#include "ui/PauseLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/ShareLayer.h"
#include "ui/SuccessLayer.h"
#include "util/Config.h"
#include "util/ScreenTexts.h"

namespace {

using Reward = SuccessLayer::Reward;

// The rows pin both sides of a step: 9 of 10 is 90 percent and earns three stars, while 89 of 100
// just misses and earns two. 4 of 10 still earns one star, 3 of 10 none. Gems do not grow evenly
// with the stars: they go 1, 2, then 6. Negative life counts like no life.
TEST(SuccessLayerRewardTest, TheLifeLeftEarnsStarsAndGems) {
    struct Case {
        int life;
        int maxLife;
        Reward reward;
    };
    const Case cases[] = {
        {10, 10, {3, 6}},
        {9, 10, {3, 6}},
        {89, 100, {2, 2}},
        {7, 10, {2, 2}},
        {4, 10, {1, 1}},
        {3, 10, {0, 0}},
        {0, 10, {0, 0}},
        {-2, 10, {0, 0}},
        // A revive on a level of less life leaves more than the level had: still three stars.
        {3, 2, {3, 6}},
        // A level without life cannot be divided by; it earns nothing.
        {5, 0, {0, 0}},
        {0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuccessLayer::rewardFor(c.life, c.maxLife), c.reward)
            << c.life << " of " << c.maxLife;
    }
}

// The level card tells the rule from these steps, so each must be where its stars begin.
TEST(SuccessLayerRewardTest, EachStarCountBeginsAtTheLifeItsStepNames) {
    // With a full life of 100, the life left is the percentage itself. One percent below a step
    // must cost exactly one star, so two steps may not fall together. By the table above, the
    // third step has to be 90.
    for (int stars = 1; stars <= SuccessLayer::kMaxStars; ++stars) {
        const int percent = SuccessLayer::lifePercentFor(stars);
        EXPECT_EQ(SuccessLayer::rewardFor(percent, 100).stars, stars) << stars;
        EXPECT_EQ(SuccessLayer::rewardFor(percent - 1, 100).stars, stars - 1) << stars;
    }
    // Star counts outside 1 to kMaxStars have no step; they give 0, so a caller gets a plain
    // number to work with.
    EXPECT_EQ(SuccessLayer::lifePercentFor(0), 0);
    EXPECT_EQ(SuccessLayer::lifePercentFor(SuccessLayer::kMaxStars + 1), 0);
}

// The boast is the share of the page reached, less a hundredth: 7 of 10 gives 69.99 and 12 of 12
// gives 99.99, so a finished page does not claim 100 percent. 6 of 10 still gets the plain
// sentence.
TEST(SuccessLayerShareTextTest, TheTextBoastsOnlyFromSixtyPercentOfThePage) {
    struct Case {
        const char* language;
        int level;
        int levels;
        std::string text;
    };
    // The titles come from ScreenTexts, so a new game title needs no change in the table.
    const std::string en(ScreenTexts::kGameTitle.en);
    const std::string zh(ScreenTexts::kGameTitle.zh);
    const std::string tw(ScreenTexts::kGameTitle.tw);
    // The comparison is exact, so the two spaces before the English title and the missing space
    // after the commas are part of the expected text.
    const Case cases[] = {
        {"en", 7, 10,
         "I play 7 levels in  " + en + ",beat the global 69.99% players,you also try!"},
        {"en", 6, 10, "I play 6 levels in  " + en + ",super fun tower defense game,you also try!"},
        {"en", 12, 12,
         "I play 12 levels in  " + en + ",beat the global 99.99% players,you also try!"},
        {"zh", 7, 10, "我在《" + zh + "》中玩到第7关，击败全球69.99%玩家，您也来试试！"},
        {"zh", 1, 10, "我在《" + zh + "》中玩到第1关，超好玩的塔防游戏，您也来试试！"},
        {"tw", 8, 10, "我在《" + tw + "》中玩到第8關，擊敗全球79.99%玩家，您也來試試！"},
        {"tw", 6, 10, "我在《" + tw + "》中玩到第6關，超好玩的塔防遊戲，您也來試試！"},
        // A page without levels cannot be divided by: nothing to boast of.
        {"en", 3, 0, "I play 3 levels in  " + en + ",super fun tower defense game,you also try!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuccessLayer::shareTextFor(c.language, c.level, c.levels), c.text)
            << c.language << " " << c.level << "/" << c.levels;
    }
}

// The number goes into a fixed sentence, with no singular form: one gem reads "1 gems". "tw" and
// "zh" differ in their characters, not in the layout.
TEST(SuccessLayerRewardTextTest, TheRewardLineIsInTheLanguageAsked) {
    struct Case {
        const char* language;
        int gems;
        const char* text;
    };
    const Case cases[] = {
        {"en", 6, "Reward: 6 gems"}, {"en", 1, "Reward: 1 gems"}, {"en", 0, "Reward: 0 gems"},
        {"tw", 6, "獎勵：6寶石"},    {"zh", 6, "奖励：6宝石"},    {"zh", 1, "奖励：1宝石"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuccessLayer::rewardTextFor(c.language, c.gems), c.text)
            << c.language << " " << c.gems;
    }
}

// A desktop locale with a decimal comma.
class CommaDecimals : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

TEST(SuccessLayerShareTextTest, TheDesktopLocaleLeavesTheDecimalPoint) {
    // std::locale::global() returns the locale it replaces, which is kept to be put back. The new
    // locale owns the facet and deletes it, so there is no delete here.
    const std::locale saved =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // A stream that took up the global locale would write 69,99% here.
    const std::string text = SuccessLayer::shareTextFor("en", 7, 10);
    // Restored before the check, so neither a failure message nor a later test runs under the
    // comma.
    std::locale::global(saved);
    EXPECT_NE(text.find("69.99%"), std::string::npos) << text;
}

class ResultScreensTest : public BattleScreensFixture {};

// Life 9, 7 and 4 give three, two and one star, as with a full life of 10. Each win is followed
// from the stored result through the flight of the stars to the pause at its end.
TEST_F(ResultScreensTest, AWinShowsItsStarsStoresThemPaysItsGemsAndPausesWhenTheLastLands) {
    struct Case {
        int life;
        int stars;
        int gems;
        const char* rewardLine;  // the build's language is English
    };
    for (const Case& c : {Case{9, 3, 6, "Reward: 6 gems"}, Case{7, 2, 2, "Reward: 2 gems"},
                          Case{4, 1, 1, "Reward: 1 gems"}}) {
        SCOPED_TRACE(c.life);
        setLevel(c.life);  // a level of its own for each case, so no best is kept from another
        showHud();
        // Starting from 5 rather than 0 shows that the reward is added to the purse: three stars
        // make it 11, not 6.
        UserDefaultUtil::setUserGemStone(5);
        winWithLife(c.life);
        SuccessLayer* success = screen<SuccessLayer>();
        ASSERT_NE(success, nullptr);
        EXPECT_EQ(success->getLocalZOrder(), BattleScreensOnHud::kScreenZOrder);
        EXPECT_EQ(success->getReward(), (Reward{c.stars, c.gems}));
        EXPECT_EQ(static_cast<int>(success->getStars().size()), c.stars);
        // The life also served as the level number above, so the stars are looked up under c.life.
        EXPECT_EQ(UserDefaultUtil::getUserLevelStar(kPageId, c.life), c.stars);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 5 + c.gems);
        EXPECT_EQ(success->getRewardLabel()->getString(), c.rewardLine);

        // Each star flies for 0.3 s per place; the director stops with the last one.
        const double landing = c.stars * SuccessLayer::kStarFlightStep;
        // Three stars land after 0.9 s. The clock stops two frames short of that and then runs
        // three, ending one frame past the landing. The margin keeps the rounding of frame times
        // from deciding the result.
        harness_.advance(landing - 2 * engine::testing::Harness::kFrame);
        EXPECT_FALSE(directorPaused());
        harness_.advance(3 * engine::testing::Harness::kFrame);
        EXPECT_TRUE(directorPaused());
        engine::Sprite* last = success->getStars().back();
        const float width = last->getContentSize().width;
        // The places lie around x 512, the middle of a screen 1024 wide, and are measured in star
        // widths. For a star 100 wide the first is at 415, the second at 517 and the third at
        // 617.6.
        const float expectedX = c.stars == 3   ? 512 + 1.056f * width
                                : c.stars == 2 ? 512 + 0.05f * width
                                               : 512 - 0.97f * width;
        EXPECT_NEAR(last->getPositionX(), expectedX, 0.01f);
    }
}

TEST_F(ResultScreensTest, ALevelWithoutLifeIsWonWhenItsMapIsClearedForNoStarsAndNoGems) {
    // The level info is copied, changed and handed back, all before showHud(), so the HUD comes up
    // on a level whose full life is 0. The reward then has to cope with 0 of 0.
    LevelInfo level = GameManager::getInstance()->getCurrLevelInfo();
    level.totalLife = 0;
    GameManager::getInstance()->setCurrLevelInfo(level);
    showHud();
    UserDefaultUtil::setUserGemStone(5);
    winWithLife(0);
    SuccessLayer* success = screen<SuccessLayer>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getReward(), (Reward{0, 0}));
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 5);
}

// With 3 life left there is no star to fly, and the pause comes with the landing of the last star.
// So nothing stops the director, even after 3 s, far longer than the 0.9 s that three stars need.
TEST_F(ResultScreensTest, AWinWithoutAStarPaysNothingYetStillPaysAndLeavesTheBattleRunning) {
    UserDefaultUtil::setUserGemStone(5);
    winWithLife(3);
    SuccessLayer* success = screen<SuccessLayer>();
    ASSERT_NE(success, nullptr);
    EXPECT_TRUE(success->getStars().empty());
    EXPECT_EQ(success->getRewardLabel()->getString(), "Reward: 0 gems");
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 5);
    harness_.advance(3);
    EXPECT_FALSE(directorPaused());
}

// The stored stars are a maximum, the gems a sum. The first win gives three stars and 6 gems, the
// second two stars and 2 gems, so 3 stars and 8 gems remain.
TEST_F(ResultScreensTest, WinningAgainWithFewerStarsKeepsTheBestButPaysTheNewGems) {
    UserDefaultUtil::setUserGemStone(0);
    winWithLife(10);
    ASSERT_NE(screen<SuccessLayer>(), nullptr);
    showHud();
    winWithLife(7);
    ASSERT_NE(screen<SuccessLayer>(), nullptr);
    EXPECT_EQ(UserDefaultUtil::getUserLevelStar(kPageId, kLevelNum), 3);
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 6 + 2);
}

TEST_F(ResultScreensTest, ContinueGoesToTheNextLevelOrOnThePagesLastToAllPassed) {
    recordEvents({GameEvents::NextLevelStartGame::kName, GameEvents::GameStatusChange::kName});
    winWithLife(10);
    ASSERT_NE(screen<SuccessLayer>(), nullptr);
    // Drops the events recorded up to the win, so the next takeEvents() holds just what the
    // Continue button sent.
    takeEvents();
    const std::size_t tracks = harness_.audio().playedMusic.size();
    tap(screen<SuccessLayer>()->getContinueButton());
    EXPECT_EQ(screen<SuccessLayer>(), nullptr);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{GameEvents::NextLevelStartGame::kName});
    EXPECT_EQ(harness_.audio().playedMusic.size(), tracks + 1);

    // On the last level of the page the same button sends GameStatusChange instead of
    // NextLevelStartGame and starts no new track.
    setLevel(kMaxLevelNum);
    showHud();
    winWithLife(10);
    ASSERT_NE(screen<SuccessLayer>(), nullptr);
    takeEvents();
    const std::size_t lastTracks = harness_.audio().playedMusic.size();
    tap(screen<SuccessLayer>()->getContinueButton());
    EXPECT_EQ(takeEvents(), std::vector<std::string>{GameEvents::GameStatusChange::kName});
    EXPECT_EQ(screen<SuccessLayer>(), nullptr);
    ASSERT_NE(screen<AllPassLayer>(), nullptr);
    EXPECT_EQ(harness_.audio().playedMusic.size(), lastTracks);
    EXPECT_TRUE(UserDefaultUtil::getIsAllPassLevel(kPageId));
    // The stored level stays at the last one of the page; it must not run on to a level that does
    // not exist.
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), kMaxLevelNum);
}

// Replaying resets the progress of the page and the level to play to 1, but the mark that the page
// was once finished stays.
TEST_F(ResultScreensTest, PlayAgainOpensThePageFromItsFirstLevelOnLevelSelection) {
    setLevel(kMaxLevelNum);
    showHud();
    winWithLife(10);
    tap(screen<SuccessLayer>()->getContinueButton());
    AllPassLayer* allPass = screen<AllPassLayer>();
    ASSERT_NE(allPass, nullptr);
    EXPECT_FALSE(directorPaused()) << "the all-passed screen pauses nothing of its own";
    tap(allPass->getReplayButton());
    EXPECT_EQ(screen<AllPassLayer>(), nullptr);
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(kPageId), 1);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 1);
    EXPECT_TRUE(UserDefaultUtil::getIsAllPassLevel(kPageId));
    // Gives the director one frame to bring up the new scene before it is asked for the running
    // one.
    harness_.step(1);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, scene_);
    EXPECT_NE(findChild<GameLevel>(running), nullptr);
}

// A defeat counts the waves survived, one fewer than the wave being fought; a win counts that wave
// too. In wave 10 the defeat label reads "9/20" and the win label "10/20".
TEST_F(ResultScreensTest, TheWaveLabelsCountTheWavesSurvivedAndPlayed) {
    struct Case {
        int wave;
        const char* failText;
        const char* successText;
    };
    // Below 9 a leading zero; 9 itself has none.
    for (const Case& c : {Case{1, "00/20", "01/20"}, Case{9, "08/20", "9/20"},
                          Case{10, "9/20", "10/20"}, Case{20, "19/20", "20/20"}}) {
        SCOPED_TRACE(c.wave);
        showHud();
        hud_->setBatchCount(c.wave);
        // The screens are created but not added to a scene, so create() itself must fill the
        // labels. The wave has to be set on the HUD before that.
        auto* fail = FailLayer::create();
        auto* success = SuccessLayer::create();
        EXPECT_EQ(fail->getWaveLabel()->getString(), c.failText);
        EXPECT_EQ(success->getWaveLabel()->getString(), c.successText);
        EXPECT_EQ(fail->getLevelLabel()->getString(), std::to_string(kLevelNum));
        EXPECT_EQ(success->getLevelLabel()->getString(), std::to_string(kLevelNum));
    }
}

TEST_F(ResultScreensTest, TheDefeatScreenReplaysWithTheBattleMusicOrLeavesForLevelSelection) {
    recordEvents({GameEvents::RestartGame::kName});
    // Puts a track on, so that the defeat has music to pause.
    TolvaSoundUtil::playMusic(FailLayer::kMusicBattle);
    loseAllLife();
    // Losing all life brings the revive offer first; the defeat screen comes up once that offer is
    // closed.
    tap(screen<ReliveLayer>()->getCloseButton());
    FailLayer* fail = screen<FailLayer>();
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(directorPaused());
    EXPECT_EQ(hud_->getOutcome(), HomeControllerLayer::Outcome::Lost);
    EXPECT_EQ(effectsPlayed(SOUND_FILE_FAIL), 1);
    EXPECT_EQ(harness_.audio().musicState, engine::RecordingAudio::MusicState::Paused);

    const std::size_t tracks = harness_.audio().playedMusic.size();
    tap(fail->getAgainButton());
    EXPECT_EQ(screen<FailLayer>(), nullptr);
    // Nothing emptied the record since the start of the test, so this also shows that the defeat
    // itself asked for no restart.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{GameEvents::RestartGame::kName});
    EXPECT_EQ(harness_.audio().playedMusic.size(), tracks + 1);

    // A second defeat on a fresh HUD, to leave by the other button. The director must be running
    // again by then, or level selection would stand still.
    showHud();
    loseAllLife();
    tap(screen<ReliveLayer>()->getCloseButton());
    tap(screen<FailLayer>()->getSelectLevelButton());
    harness_.step(1);
    EXPECT_NE(findChild<GameLevel>(engine::Director::getInstance().getRunningScene()), nullptr);
    EXPECT_FALSE(directorPaused());
}

TEST_F(ResultScreensTest, ThePauseScreenHoldsTheBattleUntilContinueOrRestart) {
    recordEvents({GameEvents::RestartGame::kName});
    tap(hud_->getPauseButton());
    PauseLayer* pause = screen<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(directorPaused());
    // The HUD below takes no touch while the pause screen is up.
    tap(hud_->getIceButton());
    EXPECT_EQ(screen<ExchangeLayer>(), nullptr);

    tap(pause->getContinueButton());
    EXPECT_EQ(screen<PauseLayer>(), nullptr);
    EXPECT_FALSE(directorPaused());

    tap(hud_->getPauseButton());
    tap(screen<PauseLayer>()->getRestartButton());
    EXPECT_EQ(screen<PauseLayer>(), nullptr);
    // The record covers both visits to the pause screen: Continue sent no restart, and Restart
    // sent exactly one.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{GameEvents::RestartGame::kName});
}

TEST_F(ResultScreensTest, OnALowScreenThePausePanelShrinksAndItsButtonsFollow) {
    // 440 points of panel on a screen 400 high: 0.98 of 400 is the most it may take.
    engine::Director::getInstance().setDesignResolutionSize(1024, 400,
                                                            engine::ResolutionPolicy::ExactFit);
    PauseLayer* pause = PauseLayer::create();
    const float panelHeight = pause->getPanel()->getContentSize().height;
    // Guards the test itself: a panel of 392 or less would fit, and the checks below would no
    // longer test any shrinking.
    ASSERT_GT(panelHeight, 392);
    EXPECT_FLOAT_EQ(pause->getBgScale(), static_cast<float>(0.98 * 400 / panelHeight));
    EXPECT_FLOAT_EQ(pause->getPanel()->getScale(), pause->getBgScale());
    // The buttons keep their distances in parts of the height as drawn, not of the picture. At a
    // drawn height of 392 they stand at about 242.7, 195.7 and 148.6.
    const double drawn = panelHeight * pause->getBgScale();
    EXPECT_FLOAT_EQ(pause->getContinueButton()->getPositionY(),
                    static_cast<float>(180 + 0.16 * drawn));
    EXPECT_FLOAT_EQ(pause->getRestartButton()->getPositionY(),
                    static_cast<float>(180 + 0.04 * drawn));
    EXPECT_FLOAT_EQ(pause->getSelectLevelButton()->getPositionY(),
                    static_cast<float>(180 - 0.08 * drawn));

    // On a screen 768 high the limit is 752.64, so the panel fits. It keeps its own size and is
    // not blown up to the limit.
    engine::Director::getInstance().setDesignResolutionSize(1024, 768,
                                                            engine::ResolutionPolicy::ExactFit);
    EXPECT_EQ(PauseLayer::create()->getBgScale(), 1.0f);
}

TEST_F(ResultScreensTest, TheShareButtonOpensTheSharePopupWithTheTextToShare) {
    setLevel(7);
    // Level 7 of 10 is above the limit for the boast, so the text to share carries 69.99%.
    GameManager::getInstance()->setMaxLevelNum(10);
    showHud();
    winWithLife(10);
    SuccessLayer* success = screen<SuccessLayer>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getShareText(), SuccessLayer::shareTextFor("en", 7, 10));
    // The director stops with the last star; the share button still works.
    harness_.advance(1);
    tap(success->getShareButton());
    ShareLayer* share = nullptr;
    // The popup hangs on the win screen rather than on the HUD, so its children are searched and
    // the first ShareLayer found is kept.
    for (const engine::RefPtr<engine::Node>& child : success->getChildren()) {
        share = share ? share : dynamic_cast<ShareLayer*>(child.get());
    }
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getLocalZOrder(), 3);
    EXPECT_EQ(share->getShareText(), SuccessLayer::shareTextFor("en", 7, 10));
    EXPECT_TRUE(share->getShareXY());
}

}  // namespace
