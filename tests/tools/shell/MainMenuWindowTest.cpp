/*
 * Plays the main menu in a window and compares chosen points of each screenshot with the picture
 * expected there. A test moves the menu on by answering its pending web requests by tag, or by
 * calling the handler that a press would reach. It then steps frames so that the result is drawn
 * before the screenshot is taken. The request client is a single shared instance, so it is dropped
 * around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "net/HttpClientData.h"
#include "scenes/GameMain.h"
#include "storage/AppItemInfo.h"
#include "storage/DBDataAccess.h"
#include "tests/tools/shell/WindowScreenshotFixture.h"
#include "ui/PopWinLayer.h"
#include "ui/ShareLayer.h"

namespace {

// Size of the popup panel's picture. The points that expectPopupPanel checks lie inside it, and
// the button positions are worked out from it.
constexpr float kPopupPanelWidth = 560;
constexpr float kPopupPanelHeight = 360;
constexpr float kPopupButtonWidth = 190;

// The main menu and what it lays over itself, drawn by the game's own window from the generated
// pictures; the web API's answers come from the test.
class MainMenuWindowTest : public WindowScreenshotFixture {
protected:
    // The shared client goes first, so that the menu started by the base fixture begins with no
    // request state from an earlier test.
    void SetUp() override {
        HttpClientData::destoryInstance();
        WindowScreenshotFixture::SetUp();
    }

    // The base fixture is taken down while the client still exists; the client goes last.
    void TearDown() override {
        WindowScreenshotFixture::TearDown();
        HttpClientData::destoryInstance();
    }

    // Returns false when no request with this tag is waiting, so asserting on the result also
    // proves that the menu sent that request. The step after the response gives the menu a frame
    // to act on it.
    bool answer(const std::string& tag, const std::string& body) {
        const std::optional<std::size_t> index = harness_.http().findPending(tag);
        if (!index) {
            return false;
        }
        harness_.http().respond(*index, 200, body);
        harness_.step(1);
        return true;
    }

    // The two closing braces end "versionconfig" and then the whole object: for 1 the text ends in
    // "openScreen":1}}.
    static std::string versionAnswer(int openScreen) {
        return R"({"versions":[{"id":1,"name":"fendlyn"}],"versionconfig":{"openScreen":)" +
               std::to_string(openScreen) + "}}";
    }

    // A wrong count fails the test but does not stop it. With several popups the first is
    // returned, with none null, which callers must check before using it.
    PopWinLayer* onlyPopup() {
        std::vector<PopWinLayer*> popups;
        for (const auto& child : runningLayer<GameMain>()->getChildren()) {
            if (auto* popup = dynamic_cast<PopWinLayer*>(child.get())) {
                popups.push_back(popup);
            }
        }
        EXPECT_EQ(popups.size(), 1u);
        return popups.empty() ? nullptr : popups.front();
    }

    // The popup panel's wood beside and below its text, clear of the buttons.
    static void expectPopupPanel(const engine::Image& shot) {
        expectFrameDrawn(shot, "win_pop_bg.png", {512, 384},
                         {{16, 180}, {544, 180}, {40, 340}, {520, 340}}, 3);
    }

    // Height of the buttons' centres, 0.26 of the panel's height below its centre: 384 - 93.6 =
    // 290.4.
    static float popupButtonY() { return 384 - 0.26f * kPopupPanelHeight; }
};

TEST_F(MainMenuWindowTest, TheMainMenuShowsTheTitleAndItsButtons) {
    GameMain* menu = runningLayer<GameMain>();
    ASSERT_NE(menu, nullptr);
    engine::Image shot = screenshot("main-menu");
    ASSERT_EQ(shot.width, kWidth);
    expectNotBlank(shot);
    // The buttons are looked for where the menu items say they are, so moving one in the layout
    // does not break the check.
    const engine::Vec2 start = menu->getStartItem()->getPosition();
    expectFrameDrawn(shot, "main_start_game.png", start, {{30, 50}, {290, 50}, {160, 12}}, 2);
    const engine::Vec2 share = menu->getShareItem()->getPosition();
    expectFrameDrawn(shot, "main_share_friend.png", share, {{30, 50}, {290, 50}, {160, 12}}, 2);
}

TEST_F(MainMenuWindowTest, TheWavePromptThenTheLoadingAnimationWhileTheDownloadRuns) {
    ASSERT_TRUE(answer(HttpClientData::kTagVersion, versionAnswer(0)));
    // Succeeds only if the monster count request is already waiting, so the two answers have to
    // come in this order.
    ASSERT_TRUE(answer(HttpClientData::kTagTFLevelMonsterCount, R"({"totalcount":1250})"));
    harness_.step(1);
    PopWinLayer* prompt = onlyPopup();
    ASSERT_NE(prompt, nullptr);
    engine::Image shot = screenshot("wave-prompt");
    expectNotBlank(shot);
    expectPopupPanel(shot);
    // One button, in the middle.
    expectFrameDrawn(shot, "win_pop_confirm.png", {512, popupButtonY()},
                     {{12, 35}, {178, 35}, {95, 6}}, 2);

    // Confirming the prompt is what brings up the loading animation; the step lets it appear
    // before it is looked up.
    prompt->toOK(nullptr);
    harness_.step(1);
    GameMain* menu = runningLayer<GameMain>();
    ASSERT_NE(menu->getLoading(), nullptr);
    ASSERT_TRUE(menu->getLoading()->isVisible());
    engine::Image loading = screenshot("loading");
    expectNotBlank(loading);
    // The spinner's four outer dots of its first picture.
    expectFrameDrawn(loading, "main_bigprogress_1.png", menu->getLoading()->getPosition(),
                     {{55, 15.5f}, {15.5f, 55}, {94.5f, 55}, {55, 94.5f}}, 4);
}

TEST_F(MainMenuWindowTest, APromotionalPopupTwoSecondsAfterTheVersionAnswer) {
    AppItemInfo item;
    item.id = 1;
    item.platform = "weburl";
    item.platformName = "Our other game#A puzzle a day, free to play";
    item.appSecret = "https://example.org/other-game";
    item.screenGamePoint = "1";
    item.screenStatus = 1;
    item.status = 1;
    // Stored items are cleared first, so the one added here is the only candidate for the popup.
    ASSERT_TRUE(DBDataAccess::getInstance()->deleteItemData());
    ASSERT_TRUE(DBDataAccess::getInstance()->addItemData({item}));
    ASSERT_TRUE(answer(HttpClientData::kTagVersion, versionAnswer(1)));
    // Just past the two seconds, so the popup is due by now.
    harness_.advance(2.1);
    ASSERT_NE(onlyPopup(), nullptr);
    engine::Image shot = screenshot("promotion");
    expectNotBlank(shot);
    expectPopupPanel(shot);
    // Two buttons: ignore on the left, confirm on the right.
    const float apart = 0.6f * kPopupButtonWidth;
    // The centres lie 0.6 * 190 = 114 to each side of the middle, at x 398 and 626, which leaves
    // 38 between the two buttons.
    expectFrameDrawn(shot, "win_pop_ignore.png", {512 - apart, popupButtonY()},
                     {{12, 35}, {178, 35}, {95, 6}}, 2);
    expectFrameDrawn(shot, "win_pop_confirm.png", {512 + apart, popupButtonY()},
                     {{12, 35}, {178, 35}, {95, 6}}, 2);
}

TEST_F(MainMenuWindowTest, TheSharePopupNearTheBottomOfTheMenu) {
    GameMain* menu = runningLayer<GameMain>();
    menu->touchShare(nullptr);
    harness_.step(2);
    ShareLayer* share = nullptr;
    for (const auto& child : menu->getChildren()) {
        // Keeps the first share layer among the children; later ones do not replace it.
        share = share ? share : dynamic_cast<ShareLayer*>(child.get());
    }
    ASSERT_NE(share, nullptr);
    engine::Image shot = screenshot("share");
    expectNotBlank(shot);
    // The panel's wood at its ends and along its bottom, clear of the buttons.
    expectFrameDrawn(shot, "share_bg.png", share->getPanel()->getPosition(),
                     {{14, 110}, {546, 150}, {90, 205}, {470, 205}}, 3);
}

}  // namespace
