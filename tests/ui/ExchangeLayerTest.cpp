/*
 * Covers the popup that trades gems or a watched video for skill charges. Tests open it through
 * the HUD's skill buttons, tap its buttons and then read the stored charges and gems, the recorded
 * events and the message box. For videos the test plays the host: it reports the result itself,
 * after which the reward is in storage before the message appears. Two tests create the popup
 * directly, to check which kinds exist and how the panel fits a low screen.
 */
#include "ui/ExchangeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleScreensFixture.h"
#include "util/Config.h"

namespace {

// The three stored skill counts as one value; the default of all zeros stands for no charges at
// all.
struct Charges {
    int ice = 0;
    int bomb = 0;
    int bigBomb = 0;
    // Lets EXPECT_EQ compare all three counts in one go, so a bundle paid into the wrong skill
    // fails as well.
    bool operator==(const Charges&) const = default;
};

Charges charges() {
    return {UserDefaultUtil::getIceSkillNum(), UserDefaultUtil::getBombSkillNum(),
            UserDefaultUtil::getBigBombSkillNum()};
}

// The skill exchange, opened as the player opens it: a skill button pressed without charges.
class ExchangeLayerTest : public BattleScreensFixture {
protected:
    // All three counts start at zero because a skill button leads to the exchange when its skill
    // has no charges.
    void SetUp() override {
        BattleScreensFixture::SetUp();
        UserDefaultUtil::setIceSkillNum(0);
        UserDefaultUtil::setBombSkillNum(0);
        UserDefaultUtil::setBigBombSkillNum(0);
        recordEvents({GameEvents::SkillNumChange::kName});
    }

    // kind runs from 1 to 3 in the order ice, bomb, big bomb, hence the index kind - 1: kind 3
    // taps buttons[2], the big bomb. Returns null if no exchange opened.
    ExchangeLayer* openExchange(int kind) {
        engine::MenuItemSprite* buttons[] = {hud_->getIceButton(), hud_->getBombButton(),
                                             hud_->getBigBombButton()};
        tap(buttons[kind - 1]);
        return screen<ExchangeLayer>();
    }

    // Waits 0.05 s beyond the delay, so that the message is surely up and not just due.
    void waitForVideoMessage() { harness_.advance(ExchangeLayer::kVideoMessageDelay + 0.05); }
};

TEST_F(ExchangeLayerTest, EachSkillButtonOffersItsOwnBundleForTwentyGems) {
    struct Case {
        int kind;
        Charges bundle;
    };
    // Twenty gems buy three ice charges, two bombs or one big bomb.
    for (const Case& c : {Case{1, {3, 0, 0}}, Case{2, {0, 2, 0}}, Case{3, {0, 0, 1}}}) {
        SCOPED_TRACE(c.kind);
        UserDefaultUtil::setIceSkillNum(0);
        UserDefaultUtil::setBombSkillNum(0);
        UserDefaultUtil::setBigBombSkillNum(0);
        // Exactly the price, so the purchase must leave 0.
        UserDefaultUtil::setUserGemStone(20);
        ExchangeLayer* exchange = openExchange(c.kind);
        ASSERT_NE(exchange, nullptr);
        EXPECT_EQ(exchange->getExchangeType(), c.kind);
        EXPECT_EQ(exchange->getLocalZOrder(), BattleScreensOnHud::kScreenZOrder);
        EXPECT_TRUE(directorPaused());
        // Drops what was recorded while the row was set up; the check below then counts the
        // purchase's own event alone.
        takeEvents();

        tap(exchange->getExchangeButton());
        EXPECT_EQ(charges(), c.bundle);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 0);
        EXPECT_EQ(exchange->getGemStoneLabel()->getString(), "0");
        EXPECT_EQ(takeEvents(), std::vector<std::string>{GameEvents::SkillNumChange::kName});
        EXPECT_EQ(messageOn(exchange), "Successful exchange！");
        EXPECT_EQ(screen<ExchangeLayer>(), exchange) << "the popup stays open";

        tap(findChild<PopWinLayer>(exchange)->getOkButton());
        tap(exchange->getCloseButton());
        EXPECT_EQ(screen<ExchangeLayer>(), nullptr);
        EXPECT_FALSE(directorPaused());
    }
}

TEST_F(ExchangeLayerTest, NineteenGemsAreRefusedWithoutAClick) {
    // One gem short of the price.
    UserDefaultUtil::setUserGemStone(19);
    ExchangeLayer* exchange = openExchange(ExchangeLayer::kBomb);
    takeEvents();
    // Taken once the popup is open, so a click played on opening it does not count.
    const int clicksBefore = clicks();
    tap(exchange->getExchangeButton());
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 19);
    EXPECT_EQ(charges(), Charges{});
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(messageOn(exchange), "Lack of gems,please watch video free gem！");
}

TEST_F(ExchangeLayerTest, AWatchedVideoGrantsTheBundleOrTwentyGemsAndASkippedOneNothing) {
    struct Case {
        const char* name;
        bool freeBundle;  // the free button, else the video-for-gems button
        const char* result;
        Charges charges;
        int gemsAfter;
        std::string message;
    };
    // Each row starts with 5 gems. A watched video for the bundle pays two bombs and leaves the 5
    // alone, one for gems gives 5 + 20 = 25, and a skipped one changes neither count.
    const Case cases[] = {
        {"bundle watched", true, "1", {0, 2, 0}, 5, "Successful exchange！"},
        {"bundle skipped",
         true,
         "0",
         {},
         5,
         "Free exchange failed,video was not finished,Please try again！"},
        {"gems watched", false, "1", {}, 25, "You've got 20 gems!"},
        {"gems skipped", false, "0", {}, 5, "Gems failed,video was not finished！"},
    };
    offerVideos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row ends with two bombs; without this reset the bomb button would not lead to
        // the exchange in the next one.
        UserDefaultUtil::setBombSkillNum(0);
        UserDefaultUtil::setUserGemStone(5);
        ExchangeLayer* exchange = openExchange(ExchangeLayer::kBomb);
        ASSERT_NE(exchange, nullptr);
        tap(c.freeBundle ? exchange->getFreeButton() : exchange->getVideoGemsButton());
        EXPECT_TRUE(exchange->isVideoPending());
        EXPECT_EQ(exchange->getIsGetGemStone(), !c.freeBundle);
        reportVideo(c.result);
        // The reward is checked here, ahead of the message. The director runs between the report
        // and the message, which then pauses it again.
        EXPECT_FALSE(directorPaused());
        EXPECT_EQ(charges(), c.charges);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), c.gemsAfter);
        EXPECT_EQ(exchange->getGemStoneLabel()->getString(), std::to_string(c.gemsAfter));
        waitForVideoMessage();
        EXPECT_TRUE(directorPaused());
        EXPECT_EQ(messageOn(exchange), c.message);
        tap(findChild<PopWinLayer>(exchange)->getOkButton());
        tap(exchange->getCloseButton());
        ASSERT_EQ(screen<ExchangeLayer>(), nullptr);
    }
}

// Closing in the tenth of a second before the message must not forfeit what was watched.
TEST_F(ExchangeLayerTest, AWatchedVideoPaysEvenIfThePopupClosesBeforeItsMessage) {
    offerVideos();
    UserDefaultUtil::setUserGemStone(0);
    ExchangeLayer* exchange = openExchange(ExchangeLayer::kIce);
    tap(exchange->getFreeButton());
    reportVideo("1");
    tap(exchange->getCloseButton());
    EXPECT_EQ(screen<ExchangeLayer>(), nullptr);
    // Runs well past the message delay: the closed popup must neither pay a second time nor pause
    // the game with a late message.
    harness_.advance(1);
    EXPECT_EQ(charges(), (Charges{3, 0, 0}));
    EXPECT_FALSE(directorPaused());
}

TEST_F(ExchangeLayerTest, TheGemsButtonOnlyFramesTheCounter) {
    UserDefaultUtil::setUserGemStone(42);
    ExchangeLayer* exchange = openExchange(ExchangeLayer::kIce);
    EXPECT_EQ(exchange->getGemStoneLabel()->getString(), "42");
    // The counter is framed by something tappable, so the test makes sure that a tap has no sound,
    // no payment and no message.
    const int clicksBefore = clicks();
    tap(exchange->getGemsButton());
    EXPECT_EQ(clicks(), clicksBefore);
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 42);
    EXPECT_EQ(messageOn(exchange), "");
}

TEST_F(ExchangeLayerTest, OnlyTheThreeSkillsHaveAnExchange) {
    EXPECT_EQ(ExchangeLayer::create(0), nullptr);
    EXPECT_EQ(ExchangeLayer::create(4), nullptr);
    // Kind 2 is the bomb, and its sheet path carries that name.
    EXPECT_EQ(ExchangeLayer::sheetPath(2), "themes/layer/exch/exch_bomb/exch_bomb_en.plist");
}

TEST_F(ExchangeLayerTest, OnALowScreenThePanelShrinksToFit) {
    engine::Director::getInstance().setDesignResolutionSize(1024, 400,
                                                            engine::ResolutionPolicy::ExactFit);
    ExchangeLayer* exchange = ExchangeLayer::create(ExchangeLayer::kIce);
    const float height = exchange->getPanel()->getContentSize().height;
    // Guards the setup: the panel may take 0.96 * 400 = 384 of the height, so a lower panel would
    // not need to shrink and the test would prove nothing.
    ASSERT_GT(height, 384);
    EXPECT_FLOAT_EQ(exchange->getBgScale(), static_cast<float>(0.96 * 400 / height));
    const double drawnHeight = height * exchange->getBgScale();
    // Placed by the drawn height, not the full one: 200 - 0.2 * 384 = 123.2.
    EXPECT_FLOAT_EQ(exchange->getExchangeButton()->getPositionY(),
                    static_cast<float>(200 - 0.2 * drawnHeight));
    // Puts the 1024 by 768 design size back after the low screen.
    engine::Director::getInstance().setDesignResolutionSize(1024, 768,
                                                            engine::ResolutionPolicy::ExactFit);
}

}  // namespace
