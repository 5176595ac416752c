/*
 * Sends a share request through the host bridge, as the game would, and reads the result back from
 * the clipboard of a private X display. The window has to exist before the share, and the bridge
 * is emptied both before and after so that no registered host outlives the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/LaunchOptions.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "tools/shell/GameRunner.h"

namespace {

TEST(DesktopShareClipboardTest, ShareTextAndLinkReachTheDesktopsClipboard) {
    SDL_TEST_REQUIRE_XVFB();
    engine::testing::Harness harness;
    auto window = engine::SdlBackend::create({"share", 320, 240, false, true});
    ASSERT_NE(window, nullptr);
    engine::Director::getInstance().runWithScene(engine::Scene::create());
    host::HostBridge::getInstance().clear();

    // The host as the game's executable sets it up.
    host::DesktopHost desktop(GameRunner::desktopEnvironment(LaunchOptions{}));
    // The bridge was emptied above, so the host's methods have to be registered before the call
    // below can reach them.
    desktop.registerMethods();
    host::HostBridge::getInstance().callStaticVoidMethod(
        "AppActivity", "shareTo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
        {std::string("我在玩《守望炉火》，你也来试试！"), std::string(""),
         std::string("https://hearthward.example.org/"), false});
    // Text and link are joined by one newline, and the empty second argument leaves no trace.
    EXPECT_EQ(engine::SdlClipboard::getText(),
              "我在玩《守望炉火》，你也来试试！\nhttps://hearthward.example.org/");
    EXPECT_TRUE(harness.logContains("copied to the clipboard"));

    engine::Director::getInstance().reset();
    host::HostBridge::getInstance().clear();
}

}  // namespace
