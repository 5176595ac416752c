/*
 * Drives the battle HUD with game events and button taps, then checks its labels, images, outcome
 * and the screen, server and promotion requests it makes. SetUp puts the level into the shared
 * GameManager, and showHud builds a HUD from that state, so charges and progress that a HUD should
 * start with are stored before showHud is called. Events change gold, life, wave and outcome, and
 * the results are read back from the HUD, GameManager and UserDefaultUtil. Request records start
 * afresh with each HUD, so an expected list covers the latest HUD alone. Tests that build several
 * HUDs remove each one before the next, because a HUD on the scene goes on answering events.
 */
#include "ui/HomeControllerLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterLayer.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "net/ServerReports.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleUiFixture.h"
#include "util/Config.h"

namespace {

using Outcome = HomeControllerLayer::Outcome;

class HomeControllerLayerTest : public BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        // The two badge frames have no pressed form, so they are listed by hand, while the loop
        // below adds a pair of frames for each button.
        std::vector<SheetFixture::Frame> frames = {{"home_extra_num.png", {40, 40}},
                                                   {"home_extra_add.png", {40, 40}}};
        // Each name yields two frames: "home_ice" becomes "home_ice.png" for the normal image and
        // "home_ice_on.png" for the selected one. A button picture that a test looks up by name
        // has to be in this list.
        for (const char* button :
             {"home_pause", "home_setting", "home_ice", "home_bomb", "home_nbomb",
              "home_bomb_cancel", "home_speed_1", "home_speed_2", "home_speed_3"}) {
            frames.push_back({std::string(button) + ".png", {90, 90}});
            frames.push_back({std::string(button) + "_on.png", {90, 90}});
        }
        SheetFixture::load(harness_, "themes/home/home_1.plist", frames);

        // These numbers come back in the expectations: 250 is the first gold label, 10 the first
        // life label and 20 the second half of "1/20". Changing one here means recalculating the
        // sums in the tests below.
        LevelInfo level;
        level.initMoney = 250;
        level.totalLife = 10;
        level.monsterTotalbatch = 20;
        GameManager* game = GameManager::getInstance();
        game->setCurrLevelInfo(level);
        // Page 1 is the key under which the tests store and read progress, and "grass" is what the
        // server request carries as its category name. Level 5 of 12 is an ordinary level; tests
        // of the page's end switch to level 12.
        game->setCurrPageId(1);
        game->setCurrLevelNum(5);
        game->setMaxLevelNum(12);
        UserDefaultUtil::setCurrPlayPageCode("grass");
    }

    // Each HUD starts with fresh records of what it asked for.
    HomeControllerLayer* showHud() {
        // The recorders go in before the HUD is created, so they also catch anything it asks for
        // while being built.
        installRecordingServices();
        HomeControllerLayer* hud = HomeControllerLayer::create();
        // Links the HUD to the GameManager, where the tests then read the same gold and wave that
        // the HUD shows. Removing the HUD from its parent has to clear this link again.
        GameManager::getInstance()->setLevelCounters(hud);
        scene_->addChild(hud);
        return hud;
    }

    // The argument is the amount to take away, so a normal loss is positive; one test sends
    // negative amounts on purpose.
    static void loseLife(int lost) { GameEvents::send(GameEvents::LifeChange{lost}); }
    static void sendStatus(GameEvents::GameStatus status) {
        GameEvents::send(GameEvents::GameStatusChange{status});
    }

    // Compares the frame object itself with the one the cache holds under that name, not just its
    // size, as all button frames measure 90 by 90. A null image or a node that is not a sprite
    // fails the cast and counts as not showing the frame.
    static bool shows(engine::Node* image, const char* frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        return sprite && sprite->getSpriteFrame() ==
                             engine::SpriteFrameCache::getInstance().findSpriteFrame(frame);
    }
};

TEST_F(HomeControllerLayerTest, StartsWithTheLevelsGoldLifeAndFirstWave) {
    HomeControllerLayer* hud = showHud();
    EXPECT_EQ(hud->getMoneyLabel()->getString(), "250");
    EXPECT_EQ(hud->getLifeLabel()->getString(), "10");
    EXPECT_EQ(hud->getBatchLabel()->getString(), "1/20");
    EXPECT_EQ(hud->getMaxLife(), 10);
    EXPECT_FALSE(hud->getIsHaveUseRelive());
    EXPECT_EQ(hud->getOutcome(), Outcome::Playing);
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelMoney(), 250);
}

TEST_F(HomeControllerLayerTest, GoldAndWaveFollowTheirEvents) {
    HomeControllerLayer* hud = showHud();
    // MoneyChange carries a signed difference: 250 - 100 gives 150, and 25 more gives 175.
    // BatchChange carries the wave number itself, so 3 is shown as "3/20" and is not added to the
    // first wave.
    GameEvents::send(GameEvents::MoneyChange{-100});
    EXPECT_EQ(hud->getMoneyLabel()->getString(), "150");
    GameEvents::send(GameEvents::MoneyChange{25});
    EXPECT_EQ(hud->getMoneyLabel()->getString(), "175");
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelMoney(), 175);
    GameEvents::send(GameEvents::BatchChange{3});
    EXPECT_EQ(hud->getBatchLabel()->getString(), "3/20");
    EXPECT_EQ(GameManager::getInstance()->getCurrLevelBatch(), 3);
}

TEST_F(HomeControllerLayerTest, LifeRunningOutOffersTheReviveOnceAndADeclineLoses) {
    HomeControllerLayer* hud = showHud();
    // 10 - 8 leaves 2, so the battle goes on and no screen is asked for.
    loseLife(8);
    EXPECT_EQ(hud->getLifeLabel()->getString(), "2");
    EXPECT_TRUE(screenRequests().empty());

    // Losing 3 with 2 left stops at 0 instead of showing -1. The revive counts as used from the
    // moment it is offered, before the player has answered, which is what keeps it to one offer.
    loseLife(3);
    EXPECT_EQ(hud->getLifeLabel()->getString(), "0");
    EXPECT_EQ(hud->getOutcome(), Outcome::ReliveOffered);
    EXPECT_TRUE(hud->getIsHaveUseRelive());
    EXPECT_EQ(screenRequests(), std::vector<ScreenRequest>{{Screen::Relive}});

    // With the offer still open, a further loss must not ask for a second revive screen or turn
    // the offer into a defeat.
    loseLife(1);
    EXPECT_EQ(screenRequests().size(), 1u);

    // Giving up answers the pending offer: the fail screen follows the revive screen in the
    // record. The loss sent after it changes neither the label nor the list of screens.
    sendStatus(GameEvents::GameStatus::GaveUp);
    EXPECT_EQ(hud->getOutcome(), Outcome::Lost);
    EXPECT_EQ(screenRequests(), (std::vector<ScreenRequest>{{Screen::Relive}, {Screen::Fail}}));
    loseLife(1);
    EXPECT_EQ(hud->getLifeLabel()->getString(), "0");
    EXPECT_EQ(screenRequests().size(), 2u);
}

TEST_F(HomeControllerLayerTest, ANegativeLossOfLifeCountsAsNone) {
    HomeControllerLayer* hud = showHud();
    // Subtracting -5 as it stands would raise life from 10 to 15.
    loseLife(-5);
    EXPECT_EQ(hud->getCurrLife(), 10) << "at full life";
    EXPECT_EQ(hud->getLifeLabel()->getString(), "10");
    loseLife(4);
    // Life is 6 here, so a cap at the maximum would not hide a mistake: applying -3 would show 9.
    // The full-life case alone could not tell a cap from an ignored loss.
    loseLife(-3);
    EXPECT_EQ(hud->getCurrLife(), 6) << "below full life";

    loseLife(6);
    ASSERT_EQ(hud->getOutcome(), Outcome::ReliveOffered);
    // Life must not climb from 0 to 5 behind an open offer, since that would leave a living player
    // with a revive screen.
    loseLife(-5);
    EXPECT_EQ(hud->getCurrLife(), 0) << "with the revive on offer";
    EXPECT_EQ(hud->getLifeLabel()->getString(), "0");
}

TEST_F(HomeControllerLayerTest, AfterTheReviveTheNextLossIsADefeat) {
    HomeControllerLayer* hud = showHud();
    // Takes gold to 200 first, so the check after the revive can tell kept gold from gold reset to
    // the starting 250.
    GameEvents::send(GameEvents::MoneyChange{-50});
    loseLife(10);
    hud->doRelive();
    EXPECT_EQ(hud->getOutcome(), Outcome::Playing);
    EXPECT_EQ(hud->getCurrLife(), HomeControllerLayer::kReliveLife);
    EXPECT_EQ(hud->getLifeLabel()->getString(), "3");
    EXPECT_EQ(hud->getMoneyLabel()->getString(), "200");

    // The revive gave 3 lives, so this loss empties them. As the offer has been used, the outcome
    // goes straight to Lost with the fail screen and no second revive screen.
    loseLife(3);
    EXPECT_EQ(hud->getOutcome(), Outcome::Lost);
    EXPECT_EQ(screenRequests(), (std::vector<ScreenRequest>{{Screen::Relive}, {Screen::Fail}}));
}

TEST_F(HomeControllerLayerTest, AWinStoresProgressAndSubmitsOnlyTheFurthestLevel) {
    // One win of a level, given the furthest level stored beforehand. The stored number is the
    // level the player may reach next, so it can stand one past the page's last level.
    struct Case {
        int level;
        int furthest;
        bool pageAllPassed;
        int storedAfter;
        std::string submittedPoint;  // empty: nothing is sent
    };
    // Winning the furthest level moves the stored number on by one and submits the new number: 5
    // of 5 stores 6 and sends "6". Winning 3 with 6 stored is a replay, which changes and sends
    // nothing. At the last level, 12 becomes 13 whether or not the page is already marked as
    // passed, and with 13 stored a win of level 7 is again a replay.
    const Case cases[] = {
        {5, 5, false, 6, "6"},     {3, 6, false, 6, ""},  {12, 12, true, 13, "13"},
        {12, 12, false, 13, "13"}, {7, 13, true, 13, ""},
    };
    GameManager* game = GameManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of furthest " +
                     std::to_string(c.furthest));
        game->setCurrLevelNum(c.level);
        // Progress is written anew for each case, because the win in the case before may have
        // moved it.
        UserDefaultUtil::setUserLevelID(1, c.furthest);
        UserDefaultUtil::setIsAllPassLevel(1, c.pageAllPassed);
        HomeControllerLayer* hud = showHud();

        sendStatus(GameEvents::GameStatus::AllWavesCleared);
        EXPECT_EQ(hud->getOutcome(), Outcome::Won);
        EXPECT_EQ(UserDefaultUtil::getUserLevelID(1), c.storedAfter);
        EXPECT_EQ(screenRequests(), std::vector<ScreenRequest>{{Screen::Success}});
        // Stays empty for a replay, so the comparison below also proves that nothing was sent.
        std::vector<ServerRequest> expected;
        if (!c.submittedPoint.empty()) {
            expected.push_back(
                {"savemobileusertop", "&gamemodecat=1&gamepointcat=" + c.submittedPoint +
                                          "&category=1&categoryname=grass"});
        }
        EXPECT_EQ(serverRequests(), expected);
        // Takes this HUD off the events before the next is made; otherwise both would handle the
        // next status and store or submit progress twice.
        hud->removeFromParent();
    }
}

TEST_F(HomeControllerLayerTest, ThePageCodeIsEncodedInTheRequest) {
    // The space and the slash would not survive as they are in a query string: the expected
    // request has "+" for the space and "%2F" for the slash.
    UserDefaultUtil::setCurrPlayPageCode("snow hill/2");
    UserDefaultUtil::setUserLevelID(1, 5);
    showHud();
    sendStatus(GameEvents::GameStatus::AllWavesCleared);
    ASSERT_EQ(serverRequests().size(), 1u);
    EXPECT_EQ(serverRequests()[0].params,
              "&gamemodecat=1&gamepointcat=6&category=1&categoryname=snow+hill%2F2");
}

TEST_F(HomeControllerLayerTest, EachBattleHasOneOutcomeAndOneResultScreen) {
    using Status = GameEvents::GameStatus;
    // Each step: a life lost (> 0), a status (as a negative number: -1 - status), or a revive (0).
    struct Case {
        const char* name;
        std::vector<int> steps;
        std::vector<ScreenRequest> screens;
        Outcome outcome;
        int life;
    };
    // Shifts each status below zero so that it cannot clash with a revive (0) or a loss (> 0):
    // value 0 becomes -1, value 2 becomes -3, and -1 - (-3) in the loop gives 2 again.
    auto status = [](Status s) { return -1 - static_cast<int>(s); };
    const int win = status(Status::AllWavesCleared);
    const int giveUp = status(Status::GaveUp);
    // A win counts only while the battle is being played: it is ignored during the offer and after
    // a defeat, but accepted once the revive is taken. Once won, the battle stays won, though the
    // life counter still moves: losses of 4 and 9 take 10 to 0 without an offer, and a revive call
    // sets it to 3.
    const Case cases[] = {
        {"two wins", {win, win}, {{Screen::Success}}, Outcome::Won, 10},
        {"win while the revive is offered",
         {10, win},
         {{Screen::Relive}},
         Outcome::ReliveOffered,
         0},
        {"win after the revive",
         {10, win, 0, win},
         {{Screen::Relive}, {Screen::Success}},
         Outcome::Won,
         3},
        {"win after a defeat",
         {10, giveUp, win},
         {{Screen::Relive}, {Screen::Fail}},
         Outcome::Lost,
         0},
        {"life lost after a win", {win, 4, 9}, {{Screen::Success}}, Outcome::Won, 0},
        {"giving up after a win", {win, giveUp}, {{Screen::Success}}, Outcome::Won, 10},
        {"revive after a win", {win, 0}, {{Screen::Success}}, Outcome::Won, 3},
    };
    // Set once, outside the loop. The first win moves the stored level from 5 to 6, after which
    // level 5 is a replay that submits nothing. "two wins" runs first, while a submission is still
    // due, so a doubled one would show there.
    UserDefaultUtil::setUserLevelID(1, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeControllerLayer* hud = showHud();
        for (int step : c.steps) {
            if (step > 0) {
                loseLife(step);
            } else if (step == 0) {
                hud->doRelive();
            } else {
                sendStatus(static_cast<Status>(-1 - step));
            }
        }
        EXPECT_EQ(screenRequests(), c.screens);
        EXPECT_EQ(hud->getOutcome(), c.outcome);
        EXPECT_EQ(hud->getCurrLife(), c.life);
        EXPECT_LE(serverRequests().size(), 1u);
        hud->removeFromParent();
    }
}

TEST_F(HomeControllerLayerTest, ThePagesLastWinMarksThePageAllPassed) {
    GameManager::getInstance()->setCurrLevelNum(12);
    UserDefaultUtil::setUserLevelID(1, 12);
    showHud();
    // The page cannot finish before its level is won, so this status asks for no screen.
    sendStatus(GameEvents::GameStatus::PageFinished);
    EXPECT_TRUE(screenRequests().empty());

    sendStatus(GameEvents::GameStatus::AllWavesCleared);
    // After the win the first of these opens the all-pass screen, and the repeat adds nothing. The
    // win alone would leave 13 stored for a win at level 12; finishing the page brings it back to
    // 12 and marks the page as passed.
    sendStatus(GameEvents::GameStatus::PageFinished);
    sendStatus(GameEvents::GameStatus::PageFinished);
    EXPECT_EQ(screenRequests(), (std::vector<ScreenRequest>{{Screen::Success}, {Screen::AllPass}}));
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(1), 12);
    EXPECT_TRUE(UserDefaultUtil::getIsAllPassLevel(1));
}

TEST_F(HomeControllerLayerTest, EveryOutcomeCountsAFinishedBattleForThePromotions) {
    // One short of 100, to show the counter turning over: the win counts as 100, the repeated win
    // counts nothing, and the finished page starts again at 1. The promotions receive each new
    // count, and the last one is what stays stored.
    UserDefaultUtil::setGameOverCount(99);
    UserDefaultUtil::setUserLevelID(1, 12);
    GameManager::getInstance()->setCurrLevelNum(12);
    showHud();
    sendStatus(GameEvents::GameStatus::AllWavesCleared);
    sendStatus(GameEvents::GameStatus::AllWavesCleared);
    sendStatus(GameEvents::GameStatus::PageFinished);
    EXPECT_EQ(promotionRequests(), (std::vector<int>{100, 1}));
    EXPECT_EQ(UserDefaultUtil::getGameOverCount(), 1);
}

TEST_F(HomeControllerLayerTest, BadgesShowTheChargesLeft) {
    UserDefaultUtil::setIceSkillNum(12);
    UserDefaultUtil::setBombSkillNum(0);
    UserDefaultUtil::setBigBombSkillNum(3);
    HomeControllerLayer* hud = showHud();

    // The badge depends on the count: a number badge with charges left, an add badge with none.
    // Two digits use font size 24 and a single digit 30, as the 12 and the 3 show.
    EXPECT_TRUE(shows(hud->getIceBadge(), "home_extra_num.png"));
    EXPECT_EQ(hud->getIceCountLabel()->getString(), "12");
    EXPECT_EQ(hud->getIceCountLabel()->getFontSize(), 24);
    EXPECT_TRUE(hud->getIceCountLabel()->isVisible());

    EXPECT_TRUE(shows(hud->getBombBadge(), "home_extra_add.png"));
    // With no charges the count is both emptied and hidden, so no "0" appears on the add badge.
    EXPECT_EQ(hud->getBombCountLabel()->getString(), "");
    EXPECT_FALSE(hud->getBombCountLabel()->isVisible());

    EXPECT_EQ(hud->getBigBombCountLabel()->getString(), "3");
    EXPECT_EQ(hud->getBigBombCountLabel()->getFontSize(), 30);

    // Writing the stored number does not by itself refresh the badge. The event is sent by name
    // without data, so the HUD has to read the new count from storage when it hears it.
    UserDefaultUtil::setBombSkillNum(2);
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(
        GameEvents::SkillNumChange::kName);
    EXPECT_TRUE(shows(hud->getBombBadge(), "home_extra_num.png"));
    EXPECT_EQ(hud->getBombCountLabel()->getString(), "2");
    EXPECT_TRUE(hud->getBombCountLabel()->isVisible());
}

TEST_F(HomeControllerLayerTest, ASkillWithoutChargesOpensItsExchange) {
    recordEvents({GameEvents::UseSkill::kName});
    HomeControllerLayer* hud = showHud();
    harness_.tap(hud->getIceButton()->getPosition());
    harness_.tap(hud->getBombButton()->getPosition());
    harness_.tap(hud->getBigBombButton()->getPosition());
    EXPECT_EQ(screenRequests(), (std::vector<ScreenRequest>{
                                    {Screen::Exchange, HomeControllerLayer::kExchangeIce},
                                    {Screen::Exchange, HomeControllerLayer::kExchangeBomb},
                                    {Screen::Exchange, HomeControllerLayer::kExchangeBigBomb}}));
    // No skill may be used when there is nothing to spend, yet each of the three taps still plays
    // its sound.
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(harness_.audio().playedEffects.size(), 3u);
}

TEST_F(HomeControllerLayerTest, IceAndBigBombAreNotFiredTwice) {
    // Declared before the listeners on purpose: locals are destroyed in reverse order, so the list
    // outlives the callback that writes to it by reference.
    std::vector<GameEvents::SkillType> sent;
    engine::EventListenerGroup listeners;
    listeners.on<GameEvents::UseSkill>(
        [&sent](const GameEvents::UseSkill& skill) { sent.push_back(skill.type); });
    UserDefaultUtil::setIceSkillNum(1);
    UserDefaultUtil::setBigBombSkillNum(1);
    HomeControllerLayer* hud = showHud();
    harness_.tap(hud->getIceButton()->getPosition());
    harness_.tap(hud->getBigBombButton()->getPosition());
    // The listener above merely records, so the test sets the in-use flags itself. While they are
    // set, a tap must send no second event, and it must not open the exchange either.
    GameManager::getInstance()->setIsInUseIce(true);
    GameManager::getInstance()->setIsInUseBigBomb(true);
    harness_.tap(hud->getIceButton()->getPosition());
    harness_.tap(hud->getBigBombButton()->getPosition());
    EXPECT_EQ(sent, (std::vector<GameEvents::SkillType>{GameEvents::SkillType::Ice,
                                                        GameEvents::SkillType::BigBomb}));
    EXPECT_TRUE(screenRequests().empty());
}

TEST_F(HomeControllerLayerTest, TheBombButtonArmsThenCancelsAndIgnoresAnExplodingBomb) {
    UserDefaultUtil::setBombSkillNum(2);
    scene_->addChild(MonsterLayer::create());
    HomeControllerLayer* hud = showHud();
    GameManager* game = GameManager::getInstance();
    engine::MenuItemSprite* bomb = hud->getBombButton();

    // Arming swaps both button images for the cancel pair and hides the badge and its count, since
    // the button now means calling the bomb off.
    harness_.tap(bomb->getPosition());
    EXPECT_TRUE(game->getIsBombBeingAimed());
    EXPECT_TRUE(shows(bomb->getNormalImage(), "home_bomb_cancel.png"));
    EXPECT_TRUE(shows(bomb->getSelectedImage(), "home_bomb_cancel_on.png"));
    EXPECT_FALSE(hud->getBombBadge()->isVisible());
    EXPECT_FALSE(hud->getBombCountLabel()->isVisible());

    // The second tap undoes all of that: the bomb is no longer in use and the images, badge and
    // count are back.
    harness_.tap(bomb->getPosition());
    EXPECT_FALSE(game->getIsInUseBomb());
    EXPECT_TRUE(shows(bomb->getNormalImage(), "home_bomb.png"));
    EXPECT_TRUE(shows(bomb->getSelectedImage(), "home_bomb_on.png"));
    EXPECT_TRUE(hud->getBombBadge()->isVisible());
    EXPECT_TRUE(hud->getBombCountLabel()->isVisible());

    // Dropped and exploding: one charge is one bomb.
    game->setIsInUseBomb(true);
    game->setIsInUseBombAndTouch(true);
    // Cancelling at this point would free the button while the bomb is still going off, so the tap
    // has to leave both flags set.
    harness_.tap(bomb->getPosition());
    EXPECT_TRUE(game->getIsInUseBomb());
    EXPECT_TRUE(game->getIsInUseBombAndTouch());
    EXPECT_EQ(UserDefaultUtil::getBombSkillNum(), 2);
}

TEST_F(HomeControllerLayerTest, LeavingUnlinksItAndStopsListening) {
    HomeControllerLayer* hud = showHud();
    // Removing the HUD drops the scene's reference. The extra one keeps the object alive for the
    // checks, and the release at the end balances it.
    hud->retain();
    hud->removeFromParent();
    EXPECT_EQ(GameManager::getInstance()->getLevelCounters(), nullptr);
    GameEvents::send(GameEvents::MoneyChange{-100});
    // Had the HUD still been listening, the event would have left 150.
    EXPECT_EQ(hud->getCurrMoney(), 250);
    hud->release();
}

TEST_F(HomeControllerLayerTest, PauseAndSettingsAskForTheirScreens) {
    HomeControllerLayer* hud = showHud();
    harness_.tap(hud->getPauseButton()->getPosition());
    harness_.tap(hud->getSettingButton()->getPosition());
    EXPECT_EQ(screenRequests(), (std::vector<ScreenRequest>{{Screen::Pause}, {Screen::Setting}}));
}

TEST_F(HomeControllerLayerTest,
       TheSpeedButtonGoesFromOnceToThriceAndBackAndShowsTheDirectorsSpeed) {
    HomeControllerLayer* hud = showHud();
    engine::Director& director = engine::Director::getInstance();
    // Checks the number the HUD reports and both button images together, so an image that lags
    // behind the number is noticed.
    auto showsSpeed = [&](int speed) {
        EXPECT_EQ(hud->getShownSpeed(), speed);
        const std::string frame = "home_speed_" + std::to_string(speed);
        EXPECT_TRUE(shows(hud->getSpeedButton()->getNormalImage(), (frame + ".png").c_str()));
        EXPECT_TRUE(shows(hud->getSpeedButton()->getSelectedImage(), (frame + "_on.png").c_str()));
    };
    showsSpeed(1);
    EXPECT_EQ(director.getTicksPerFrame(), 1);
    // The tour passes 3 and goes on to 2 again, which shows that the step back to 1 starts a new
    // round.
    for (int speed : {2, 3, 1, 2}) {
        harness_.tap(hud->getSpeedButton()->getPosition());
        EXPECT_EQ(director.getTicksPerFrame(), speed);
        showsSpeed(speed);
    }
    EXPECT_EQ(effectsPlayed(SOUND_FILE_ONCLICK), 4);

    // Whoever sets the speed, the next drawn frame shows it; beyond the fastest the button
    // shows its fastest and leads back to once.
    director.setTicksPerFrame(3);
    // The HUD picks up a speed set elsewhere when a frame is drawn, so one step is needed before
    // it can be checked.
    harness_.step(1);
    showsSpeed(3);
    director.setTicksPerFrame(5);
    harness_.step(1);
    showsSpeed(3);
    harness_.tap(hud->getSpeedButton()->getPosition());
    EXPECT_EQ(director.getTicksPerFrame(), 1);
    showsSpeed(1);
}

TEST_F(HomeControllerLayerTest, TheSpeedButtonSitsInTheTopRowBesideThePauseButton) {
    HomeControllerLayer* hud = showHud();
    const engine::Rect speed = hud->getSpeedButton()->getBoundingBox();
    const engine::Rect pause = hud->getPauseButton()->getBoundingBox();
    // Equal middles mean the same row, and the strict comparison below leaves a gap to the left of
    // the pause button.
    EXPECT_EQ(speed.getMidY(), pause.getMidY());
    EXPECT_LT(speed.getMaxX(), pause.getMinX());
    EXPECT_FALSE(speed.intersectsRect(hud->getSettingButton()->getBoundingBox()));
}

TEST_F(HomeControllerLayerTest, AnOutcomeBringsTheSpeedBackToTheOneTheHudWasMadeAt) {
    // speedAfter is 1 where the battle is decided and the HUD's starting speed returns, and 3
    // where the speed must be left alone.
    struct OutcomeCase {
        const char* name;
        std::function<void(HomeControllerLayer&)> decide;
        int speedAfter;
    };
    const std::vector<OutcomeCase> cases = {
        {"ReviveOffer", [](HomeControllerLayer&) { loseLife(100); }, 1},
        {"DefeatAfterTheRevive",
         [](HomeControllerLayer& hud) {
             // The first loss opens the offer and already resets the speed. It is raised to 3
             // again after the revive, since otherwise the defeat would have nothing to reset.
             loseLife(100);
             hud.doRelive();
             engine::Director::getInstance().setTicksPerFrame(3);
             loseLife(100);
         },
         1},
        {"GivingUp", [](HomeControllerLayer&) { sendStatus(GameEvents::GameStatus::GaveUp); }, 1},
        {"Win", [](HomeControllerLayer&) { sendStatus(GameEvents::GameStatus::AllWavesCleared); },
         1},
        {"LifeLostWithLifeLeft", [](HomeControllerLayer&) { loseLife(1); }, 3},
        {"AStatusOfNoOutcome",
         [](HomeControllerLayer&) { sendStatus(static_cast<GameEvents::GameStatus>(7)); }, 3},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the HUD is made at speed 1 and the speed is raised afterwards. Raised
        // first, 3 would be the speed to return to, and no case could tell a reset from none.
        engine::Director::getInstance().setTicksPerFrame(1);
        HomeControllerLayer* hud = showHud();
        engine::Director::getInstance().setTicksPerFrame(3);
        c.decide(*hud);
        // The director's speed is checked before any frame runs, so the reset has to happen with
        // the event itself; the number on the button may follow a frame later.
        EXPECT_EQ(engine::Director::getInstance().getTicksPerFrame(), c.speedAfter);
        harness_.step(1);
        EXPECT_EQ(hud->getShownSpeed(), c.speedAfter);
        hud->removeFromParent();
    }
}

}  // namespace
