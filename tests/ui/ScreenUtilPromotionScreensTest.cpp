/*
 * Checks what a finished battle brings up over the HUD. battleFinished gets the layer and the
 * number of battles, and the stored items decide between a popup laid on that layer, an advert
 * passed to the host, and nothing. The first two tests call it directly on a bare layer. The last
 * one installs a ScreenUtilPromotionScreens as the PromotionScreens instance and sends the event
 * of a won battle, so that the real HUD has to count the battle and make the call itself.
 */
#include "ui/ScreenUtilPromotionScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemSprite.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/AppItemsFixture.h"
#include "ui/HomeControllerLayer.h"

namespace {

class ScreenUtilPromotionScreensTest : public AppItemsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the HUD layer is added to its scene_. With the
        // screens left off, no item would qualify.
        AppItemsFixture::SetUp();
        switchScreensOn(true);
        hud_ = engine::Layer::create();
        scene_->addChild(hud_);
    }

    ScreenUtilPromotionScreens promotions_;
    engine::Layer* hud_ = nullptr;
};

TEST_F(ScreenUtilPromotionScreensTest, AQualifyingPopupIsLaidOverTheHudAndAnswersNobody) {
    // The last argument is the subject rule, matched against the stored count of finished battles:
    // 4 is not in the list, 5 is. The point rule is left empty.
    AppItemInfo web = item(1, "weburl", "", ",5,");
    web.platformName = "Our other game#Try it for free";
    storeItems({web});
    // The stored count is set along with the argument, since the subject rule reads the count and
    // not the number passed in.
    UserDefaultUtil::setGameOverCount(4);
    promotions_.battleFinished(*hud_, 4);
    EXPECT_TRUE(popupsOn(hud_).empty());

    UserDefaultUtil::setGameOverCount(5);
    promotions_.battleFinished(*hud_, 5);
    const std::vector<PopWinLayer*> popups = popupsOn(hud_);
    ASSERT_EQ(popups.size(), 1u);
    PopWinLayer* popup = popups[0];
    EXPECT_EQ(popup->getLocalZOrder(), ScreenUtilPromotionScreens::kPopWinZOrder);
    EXPECT_EQ(popup->getPopWinTag(), "weburl");
    EXPECT_EQ(popup->getPopWinInfo().content, "Try it for free");
    // Neither the popup nor ScreenUtil may keep a delegate, as nobody waits for the popup's
    // answer.
    EXPECT_EQ(popup->getDelegate(), nullptr);
    EXPECT_EQ(ScreenUtil::getInstance()->getDelegate(), nullptr);

    harness_.step(1);
    // The button's position is relative to its parent, while a tap is given in world coordinates,
    // hence the conversion through the parent.
    harness_.tap(popup->getOkButton()->getParent()->convertToWorldSpace(
        popup->getOkButton()->getPosition()));
    harness_.step(1);
    EXPECT_TRUE(popupsOn(hud_).empty());
    EXPECT_EQ(harness_.urlOpener().openedUrls,
              (std::vector<std::string>{"https://example.org/item/1"}));
}

TEST_F(ScreenUtilPromotionScreensTest, AnAdvertGoesToTheHostAndNothingToTheHud) {
    // Here the list is the point rule, so the 2 passed to battleFinished is what matches. The
    // stored count plays no part.
    storeItems({item(3, "admobscreen", ",2,")});
    promotions_.battleFinished(*hud_, 2);
    EXPECT_TRUE(popupsOn(hud_).empty());
    ASSERT_EQ(adverts_.size(), 1u);
    EXPECT_EQ(adverts_[0].appId, "screen-app-3");
}

// The launch's promotions behind the HUD: a battle's end, counted, shows the popup over it.
TEST_F(ScreenUtilPromotionScreensTest, TheHudsFinishedBattleReachesTheController) {
    std::vector<SheetFixture::Frame> frames = {{"home_extra_num.png", {40, 40}},
                                               {"home_extra_add.png", {40, 40}}};
    for (const char* button : {"home_pause", "home_setting", "home_ice", "home_bomb", "home_nbomb",
                               "home_bomb_cancel"}) {
        frames.push_back({std::string(button) + ".png", {90, 90}});
        frames.push_back({std::string(button) + "_on.png", {90, 90}});
    }
    // The HUD takes its pictures from this sheet, so the sheet is loaded before the HUD is
    // created.
    SheetFixture::load(harness_, "themes/home/home_1.plist", frames);
    LevelInfo level;
    level.initMoney = 250;
    level.totalLife = 10;
    level.monsterTotalbatch = 20;
    GameManager* game = GameManager::getInstance();
    game->setCurrLevelInfo(level);
    game->setCurrPageId(1);
    game->setCurrLevelNum(5);
    game->setMaxLevelNum(12);
    UserDefaultUtil::setCurrPlayPageCode("grass");
    // Two battles are stored and the event adds the third. The item lists 3, so it qualifies only
    // if the HUD counts the battle before it asks for promotions.
    UserDefaultUtil::setGameOverCount(2);
    storeItems({item(1, "checkin", "", ",3,")});

    // Ownership passes to PromotionScreens. The fixture's own promotions_ is not used in this
    // test.
    PromotionScreens::setInstance(std::make_unique<ScreenUtilPromotionScreens>());
    HomeControllerLayer* hud = HomeControllerLayer::create();
    game->setLevelCounters(hud);
    scene_->addChild(hud);
    GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});

    EXPECT_EQ(UserDefaultUtil::getGameOverCount(), 3);
    const std::vector<PopWinLayer*> popups = popupsOn(hud);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getPopWinTag(), "checkin");
}

}  // namespace
