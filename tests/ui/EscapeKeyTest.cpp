/*
 * Checks what EscapeKey::closeTopmostPopup closes over a HUD in play, and what it leaves alone.
 * The tests open real screens by tapping HUD buttons or by running out of life, call the function
 * and look at its return value, at the screens still open and at whether the director runs again.
 * True means that something was closed; false comes from the bare HUD and from the revive offer.
 */
#include "ui/EscapeKey.h"

#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleScreensFixture.h"
#include "ui/ExchangeLayer.h"
#include "ui/PauseLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/SettingLayer.h"

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class EscapeKeyTest : public BattleScreensFixture {};

TEST_F(EscapeKeyTest, ClosesThePauseScreenSettingsOrExchangeOnTop) {
    EXPECT_FALSE(EscapeKey::closeTopmostPopup()) << "nothing to close over the bare HUD";

    tap(hud_->getPauseButton());
    ASSERT_NE(screen<PauseLayer>(), nullptr);
    EXPECT_TRUE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(screen<PauseLayer>(), nullptr);
    EXPECT_FALSE(directorPaused());

    tap(hud_->getSettingButton());
    ASSERT_NE(screen<SettingLayer>(), nullptr);
    EXPECT_TRUE(screen<SettingLayer>()->getIsFromHome());
    EXPECT_TRUE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(screen<SettingLayer>(), nullptr);
    EXPECT_FALSE(directorPaused());

    // Without ice charges the skill button opens the exchange.
    UserDefaultUtil::setIceSkillNum(0);
    tap(hud_->getIceButton());
    ASSERT_NE(screen<ExchangeLayer>(), nullptr);
    EXPECT_TRUE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(screen<ExchangeLayer>(), nullptr);
    EXPECT_FALSE(directorPaused());
}

TEST_F(EscapeKeyTest, AMessageBoxGoesFirstAndTheScreenUnderItStays) {
    // No gems and no bombs: the missing bombs open the exchange, and the missing gems make its
    // button answer with a message box.
    UserDefaultUtil::setUserGemStone(0);
    UserDefaultUtil::setBombSkillNum(0);
    tap(hud_->getBombButton());
    ExchangeLayer* exchange = screen<ExchangeLayer>();
    ASSERT_NE(exchange, nullptr);
    tap(exchange->getExchangeButton());
    ASSERT_NE(findChild<PopWinLayer>(exchange), nullptr);

    EXPECT_TRUE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(findChild<PopWinLayer>(exchange), nullptr);
    // Compared with the pointer taken earlier, so an exchange that was closed and opened anew
    // would not pass.
    EXPECT_EQ(screen<ExchangeLayer>(), exchange);
}

TEST_F(EscapeKeyTest, TheReviveOfferMustBeAnsweredByItsButtons) {
    UserDefaultUtil::setUserGemStone(0);
    loseAllLife();
    ReliveLayer* relive = screen<ReliveLayer>();
    ASSERT_NE(relive, nullptr);
    // False with the offer still up: the key neither closes the screen nor gives up the battle, so
    // the outcome stays ReliveOffered.
    EXPECT_FALSE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(screen<ReliveLayer>(), relive);
    EXPECT_EQ(hud_->getOutcome(), HomeControllerLayer::Outcome::ReliveOffered);

    // Its message box is a popup like any other.
    tap(relive->getReliveWithGemsButton());
    ASSERT_NE(findChild<PopWinLayer>(relive), nullptr);
    EXPECT_TRUE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(findChild<PopWinLayer>(relive), nullptr);
    // With the box gone the offer is on top again, and it refuses as before.
    EXPECT_FALSE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(screen<ReliveLayer>(), relive);
}

// A video may never report: Escape leaves the exchange all the same, and forfeits the video.
TEST_F(EscapeKeyTest, AnExchangeWaitingForItsVideoClosesAndTheLateReportPaysNothing) {
    offerVideos();
    UserDefaultUtil::setIceSkillNum(0);
    tap(hud_->getIceButton());
    ExchangeLayer* exchange = screen<ExchangeLayer>();
    ASSERT_NE(exchange, nullptr);
    tap(exchange->getFreeButton());
    EXPECT_TRUE(EscapeKey::closeTopmostPopup());
    EXPECT_EQ(screen<ExchangeLayer>(), nullptr);
    EXPECT_FALSE(directorPaused());
    // "1" reports a watched video, which would have paid three ice charges had the exchange still
    // been open.
    reportVideo("1");
    EXPECT_EQ(UserDefaultUtil::getIceSkillNum(), 0);
}

}  // namespace
