/*
 * Carries the launch from the GL attributes to the first running scene, and stops or restarts
 * animation as the app leaves and returns to the foreground. applicationDidFinishLaunching() fixes
 * the order: view and search paths, then storage and services, then the battle screens and
 * navigation, and only then the first scene, so that scene's creation already finds them
 * installed. The host's launch image comes down last, once a scene has been handed to the
 * director.
 */
#include "app/GameApplication.h"

#include <cstdint>
#include <memory>

#include "battle/TolvaSoundUtil.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureArchive.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"
#include "net/HttpClientData.h"
#include "net/ServerReports.h"
#include "net/WebServerReports.h"
#include "scenes/GameMain.h"
#include "scenes/SceneNavigation.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "ui/BattleScreensOnHud.h"
#include "ui/SaveFailureNotice.h"
#include "ui/ScreenNavigation.h"
#include "ui/ScreenUtilPromotionScreens.h"
#include "util/Config.h"
#include "util/LanguageText.h"
#include "util/ScreenTexts.h"

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

void GameApplication::setUpView() {
    engine::Director& director = engine::Director::getInstance();
    // A view that is already set is kept, so one can be installed before the launch.
    if (!director.hasOpenGLView()) {
        director.setBackend(createView(windowTitle()));
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(FRAME_INTERVAL);
    director.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                     engine::ResolutionPolicy::ExactFit);
    engine::Size frame = director.getFrameSize();
    // The design width stays fixed and the height follows the frame's shape: a frame twice as tall
    // as it is wide gets a height of twice DESIGN_WIDTH. Design and frame then share one aspect
    // ratio, so ExactFit scales both axes alike. A frame of zero width would divide by zero and
    // falls back to DESIGN_HEIGHT.
    float height = frame.width > 0 ? DESIGN_WIDTH * frame.height / frame.width : DESIGN_HEIGHT;
    director.setDesignResolutionSize(DESIGN_WIDTH, height, engine::ResolutionPolicy::ExactFit);
    director.setContentScaleFactor(CONTENT_SCALE_FACTOR);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.addSearchPath("iphonehd");
    files.addSearchPath("res");
}

bool GameApplication::applicationDidFinishLaunching() {
    setUpView();
    initApp();
    installScreens();
    engine::Director::getInstance().runWithScene(GameMain::createScene());
    removeWelcomeBg();
    return true;
}

std::string GameApplication::windowTitle() {
    return LanguageText::pick(ScreenTexts::kGameTitle);
}

void GameApplication::installScreens() {
    BattleScreens::setInstance(std::make_unique<BattleScreensOnHud>());
    ScreenNavigation::setInstance(std::make_unique<SceneNavigation>());
}

void GameApplication::initApp() {
    // Goes in ahead of the storage calls, so it is in place before the first of them runs.
    SaveFailureNotice::install();
    DBUtil::getInstance()->initDB();
    UserDefaultUtil::init();
    TolvaSoundUtil::preloadSound();
    PromotionScreens::setInstance(std::make_unique<ScreenUtilPromotionScreens>());
    ServerReports::setInstance(std::make_unique<WebServerReports>());
    HttpClientData::getInstance()->initData();
    preLoadSource();
}

void GameApplication::preLoadSource() {
    const uint32_t keyParts[4] = {HEARTHWARD_TEXTURE_KEY0, HEARTHWARD_TEXTURE_KEY1,
                                  HEARTHWARD_TEXTURE_KEY2, HEARTHWARD_TEXTURE_KEY3};
    for (int index = 0; index < 4; ++index) {
        // Each part goes in under its own index, so the order of the array is part of the key.
        engine::TextureArchive::setKeyPart(index, keyParts[index]);
    }
}

void GameApplication::removeWelcomeBg() {
    host::HostBridge::getInstance().callStaticVoidMethod("AppActivity", "removeImgView", "()V");
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
}
