/*
 * Opens the share popup in a test scene with a sprite sheet of known sizes and stands in for the
 * host by recording what the popup asks it to share. A button tap goes through the popup to the
 * host bridge and ends in the handler that SetUp registers, which appends to shares_. The tests
 * then compare that list, the click sounds, the popup's parent and the delegate's count. The
 * bridge and the stored settings are reached through global state, so SetUp prepares them before a
 * popup opens.
 */
#include "ui/ShareLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "host/HostBridge.h"
#include "storage/UserDefaultUtil.h"
#include "storage/VersionConfig.h"
#include "tests/ui/BattleUiFixture.h"
#include "ui/ShareLayerDelegate.h"
#include "util/Config.h"

namespace {

// These sizes go into the sheet that SetUp writes, and the expected positions are computed from
// them, so both change together.
constexpr float kPanelWidth = 560;
constexpr float kPanelHeight = 220;
constexpr float kShareButton = 110;
constexpr float kCloseButton = 50;

// The members follow the order of the host call's arguments, which lets the handler and the
// expected lists fill them with plain braces.
struct ShareCall {
    std::string text;
    std::string image;
    std::string link;
    bool timeline;

    // Compares member by member; EXPECT_EQ on whole vectors of calls needs it.
    bool operator==(const ShareCall&) const = default;
};

// Tests read the count to show that neither sharing nor the close button calls back.
struct CountingDelegate : ShareLayerDelegate {
    void shareLayerGoBack() override { ++calls; }
    int calls = 0;
};

class ShareLayerTest : public BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        // The sheet is written but not loaded, so its frames reach the cache only when the popup's
        // own code loads them.
        SheetFixture::write(harness_, ShareLayer::sheetPath(),
                            {{"share_bg.png", {kPanelWidth, kPanelHeight}},
                             {"share_wxsession.png", {kShareButton, kShareButton}},
                             {"share_wxsession_on.png", {kShareButton, kShareButton}},
                             {"share_wxtimeline.png", {kShareButton, kShareButton}},
                             {"share_wxtimeline_on.png", {kShareButton, kShareButton}},
                             {"share_close.png", {kCloseButton, kCloseButton}},
                             {"share_close_on.png", {kCloseButton, kCloseButton}}});
        UserDefaultUtil::init();
        // The bridge is one shared instance, so methods left by an earlier test are dropped before
        // this fixture's handler goes in.
        host::HostBridge::getInstance().clear();
        host::HostBridge::getInstance().registerMethod(
            "AppActivity", "shareTo", ShareLayer::kShareSignature,
            [this](const host::HostArgs& args) {
                // std::get throws if an argument has another type than the one named here, so a
                // changed argument list cannot be recorded unnoticed.
                shares_.push_back({std::get<std::string>(args.at(0)),
                                   std::get<std::string>(args.at(1)),
                                   std::get<std::string>(args.at(2)), std::get<bool>(args.at(3))});
                return std::string();
            });
    }

    void TearDown() override {
        // The registered handler captures this fixture, so it has to leave the bridge before the
        // fixture is destroyed.
        host::HostBridge::getInstance().clear();
        BattleUiFixture::TearDown();
    }

    // Opens the popup as the openers do.
    ShareLayer* open(const std::string& text, bool centred = true) {
        // The setters run before shareUICreate, and the popup joins the scene last. The caller
        // gets a plain pointer, so a test that reads the popup after its removal must hold a
        // reference of its own.
        ShareLayer* share = ShareLayer::create();
        share->setDelegate(&delegate_);
        share->setShareXY(centred);
        share->setShareText(text);
        share->shareUICreate();
        scene_->addChild(share, 5);
        harness_.step(1);
        return share;
    }

    static void storeShareAddress(const std::string& address) {
        // Stores a whole new configuration: every field but the address has its default value.
        VersionConfig config;
        config.appShareUrl = address;
        UserDefaultUtil::setVersionConfig(config);
    }

    int clicks() { return effectsPlayed(SOUND_FILE_ONCLICK); }

    std::vector<ShareCall> shares_;
    CountingDelegate delegate_;
};

TEST_F(ShareLayerTest, ThePanelSitsJustAboveTheBottomWithItsButtonsOnIt) {
    struct Case {
        bool centred;
        float x;
    };
    // With the centred panel at x 512, y is 0.6 * 220 = 132, the share buttons sit at x 512 - 84 =
    // 428 and 512 + 84 = 596, and the close button at (777, 192). The other placement moves
    // everything to a panel x of 409.6.
    for (const Case& c : {Case{true, 512}, Case{false, 0.4f * 1024}}) {
        ShareLayer* share = open("text", c.centred);
        const float y = 0.6f * kPanelHeight;
        EXPECT_EQ(share->getPanel()->getPosition(), engine::Vec2(c.x, y));
        EXPECT_EQ(share->getChatButton()->getPosition(),
                  engine::Vec2(c.x - 0.15f * kPanelWidth, 0.5f * kPanelHeight));
        EXPECT_EQ(share->getMomentsButton()->getPosition(),
                  engine::Vec2(c.x + 0.15f * kPanelWidth, 0.5f * kPanelHeight));
        EXPECT_EQ(share->getCloseButton()->getPosition(),
                  engine::Vec2(c.x + 0.5f * kPanelWidth - 0.3f * kCloseButton,
                               y + 0.5f * kPanelHeight - kCloseButton));
        share->removeFromParentAndCleanup(true);
    }
}

TEST_F(ShareLayerTest, EachShareHandsTheTextAndLinkToTheHostAndLeavesThePopupOpen) {
    storeShareAddress("https://share.example.org/game?from=menu");
    ShareLayer* share = open("Come and play");
    harness_.tap(share->getMomentsButton()->getPosition());
    harness_.tap(share->getMomentsButton()->getPosition());
    harness_.tap(share->getChatButton()->getPosition());
    const std::string link = "https://share.example.org/game?from=menu";
    // The moments button sets the last flag to true and the chat button to false. Repeating a tap
    // gives a second, equal call, and the image stays empty.
    EXPECT_EQ(shares_, (std::vector<ShareCall>{{"Come and play", "", link, true},
                                               {"Come and play", "", link, true},
                                               {"Come and play", "", link, false}}));
    EXPECT_EQ(clicks(), 3);
    EXPECT_EQ(share->getParent(), scene_);
    EXPECT_EQ(delegate_.calls, 0);
}

TEST_F(ShareLayerTest, WithoutAUsableShareAddressTheLinkIsTheGamesWebPage) {
    struct Case {
        const char* what;
        std::string stored;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not the web", "javascript:alert(document.cookie)"},
        {"a file", "file:///home/player/.ssh/id_rsa"},
        {"too long", "https://share.example.org/" + std::string(3000, 'x')},
        {"a line break", "https://share.example.org/\r\nX-Injected: 1"},
    };
    for (const Case& c : cases) {
        storeShareAddress(c.stored);
        // Emptied for each case, so that entry 0 below belongs to the address just stored.
        shares_.clear();
        ShareLayer* share = open("text");
        share->toShareFriend(nullptr);
        // ASSERT rather than EXPECT, because the next line indexes the list and must not run when
        // it is empty.
        ASSERT_EQ(shares_.size(), 1u) << c.what;
        EXPECT_EQ(shares_[0].link, GAME_WEB_URL) << c.what;
        share->removeFromParentAndCleanup(true);
    }
    // Never stored at all: the same.
    EXPECT_EQ(ShareLayer::shareLink(), GAME_WEB_URL);
}

TEST_F(ShareLayerTest, TouchesOutsideThePanelNeitherCloseItNorReachTheScreenBelow) {
    addLayerBelow(0);
    ShareLayer* share = open("text");
    // Two points lie above the panel and the third is its centre. At x 512 that one falls between
    // the buttons, which cover 373 to 483 and 541 to 651, so no share may start.
    for (engine::Vec2 point :
         {engine::Vec2(100, 700), engine::Vec2(512, 500), share->getPanel()->getPosition()}) {
        harness_.tap(point);
    }
    EXPECT_EQ(touchesBelow_, 0);
    EXPECT_EQ(share->getParent(), scene_);
    EXPECT_TRUE(shares_.empty());
    EXPECT_EQ(clicks(), 0);
}

TEST_F(ShareLayerTest, TheCloseButtonTakesThePopupAndItsSheetAway) {
    ShareLayer* share = open("text");
    // Removal from the scene may drop the last other reference; this one keeps the popup alive for
    // the getParent check.
    engine::RefPtr<ShareLayer> keep(share);
    harness_.tap(share->getCloseButton()->getPosition());
    harness_.step(1);
    EXPECT_EQ(share->getParent(), nullptr);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().findSpriteFrame("share_bg.png"), nullptr);
    EXPECT_TRUE(shares_.empty());
    EXPECT_EQ(delegate_.calls, 0);
}

TEST_F(ShareLayerTest, WithoutTheHostsShareMethodTheButtonsOnlyClick) {
    // Takes away the handler SetUp registered, leaving the popup with no host method to call.
    host::HostBridge::getInstance().clear();
    ShareLayer* share = open("");
    harness_.tap(share->getChatButton()->getPosition());
    harness_.tap(share->getMomentsButton()->getPosition());
    EXPECT_EQ(clicks(), 2);
    EXPECT_TRUE(shares_.empty());
    EXPECT_EQ(share->getParent(), scene_);
}

}  // namespace
