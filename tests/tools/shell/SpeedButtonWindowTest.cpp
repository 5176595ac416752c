/*
 * Drives a real battle through the desktop runner's window and checks both the game state and the
 * pixels drawn. Input goes in as SDL events that are pumped at once, or as harness taps, while the
 * harness advances the game's time. Screenshots are saved, read back and compared with the sheet
 * frames or with each other. The fixture replaces the base class's window with the one the
 * application makes at launch, so its helpers work on `sdlWindow_`.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "battle/GameManager.h"
#include "battle/MonsterBuilder.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionLayer.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlScreenCapture.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/desktop/DesktopHost.h"
#include "scenes/GameHome.h"
#include "scenes/MapLayer.h"
#include "tests/tools/shell/WindowScreenshotFixture.h"
#include "tools/shell/GameRunner.h"
#include "tools/shell/WindowRunner.h"
#include "ui/CountDownLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"
#include "ui/PromptLayer.h"

namespace {

// A battle in the window the desktop runner opens, as the game runs it (hidden, on a private X
// server), with the window's keys going where the runner sends them.
class SpeedButtonWindowTest : public WindowScreenshotFixture {
protected:
    // The base SetUp is deliberately not called, as it would create a window of its own; `window_`
    // therefore stays null in these tests. The view factory has to be set before the launch, which
    // is when the application gets its view.
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        desktop_.registerMethods();
        runner_.emplace(desktop_);
        ASSERT_TRUE(runner_->open());
        engine::Director& director = engine::Director::getInstance();
        // With no backend set beforehand, the one read back after the launch can only have been
        // set during it.
        director.setBackend(nullptr);
        application_.setViewFactory(runner_->viewFactory());
        application_.applicationDidFinishLaunching();
        sdlWindow_ = dynamic_cast<engine::SdlBackend*>(director.getBackend());
        ASSERT_NE(sdlWindow_, nullptr);
        harness_.step(2);
    }

    // The base class first resets the director and hands it the harness's backend again. Only then
    // does the runner go, so the director is not left pointing at a view that came from the
    // runner's factory.
    void TearDown() override {
        WindowScreenshotFixture::TearDown();
        runner_.reset();
    }

    // As a key pressed on the keyboard: through SDL's queue and the window's event handling.
    void pressKey(SDL_Keycode code) {
        // The zeroed event leaves the repeat count at 0, so it reads as a first press and not as a
        // held key.
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(sdlWindow_->getWindow());
        event.key.keysym.sym = code;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on error. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // Pumping here means the key has taken effect on return, so a test can check the director
        // without stepping a frame.
        sdlWindow_->pumpEvents();
    }

    // As the mouse does it: through SDL's queue and the window's event handling.
    void pushMouse(SDL_Event event) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        sdlWindow_->pumpEvents();
    }

    // Stands in for the base class's screenshot(), which reads from the null `window_`. The extra
    // step draws a frame first, so that the picture shows what the last input changed.
    engine::Image shotOfTheWindow(const std::string& name) {
        harness_.step(1);
        const std::string path = ::testing::TempDir() + "hearthward-" + name + ".png";
        engine::SdlScreenCapture capture(*sdlWindow_);
        EXPECT_TRUE(capture.capture(path));
        std::vector<unsigned char> bytes = engine::FileUtils::getInstance().getDataFromFile(path);
        std::optional<engine::Image> image =
            engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_TRUE(image);
        return image ? *image : engine::Image{};
    }

    // Looks at direct children only and returns the first match, or null when there is none;
    // `parent` itself must not be null.
    template <typename T>
    static T* findChildOf(engine::Node* parent) {
        for (const auto& child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Looked up afresh on each call, and null when the running scene has no battle layer.
    static HomeControllerLayer* hud() {
        GameHome* battle = runningLayer<GameHome>();
        return battle ? battle->getHomeControllerLayer() : nullptr;
    }

    // The speed button's picture for `speed`, drawn where the button is.
    static void expectSpeedButtonDrawn(const engine::Image& shot, int speed) {
        engine::MenuItemSprite* button = hud()->getSpeedButton();
        const engine::Size size = button->getContentSize();
        const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
        // The button's face around its arrow heads, and a point inside the first head.
        const float firstHead[] = {27, 23, 22};
        // `speed` must be 1 to 3, as it indexes `firstHead`: speed 2 samples the point (23, 30).
        // The points are in the frame's own layout, measured from its top left corner with y going
        // down. Seven are given and seven are required, so each of them must be opaque in the
        // sheet and match on screen.
        expectFrameDrawn(shot, "home_speed_" + std::to_string(speed) + ".png", centre,
                         {{14, 16},
                          {46, 16},
                          {14, 44},
                          {46, 44},
                          {30, 12},
                          {30, 48},
                          {firstHead[speed - 1], 30}},
                         7);
    }

    // The HUD's plate of the wave count.
    static engine::Sprite* wavePlate() {
        engine::SpriteFrame* plate =
            engine::SpriteFrameCache::getInstance().findSpriteFrame("home_batch.png");
        for (const auto& child : hud()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // The plate is recognised by its frame's address, which relies on the cache handing
            // out the same frame object that the HUD's sprite uses.
            if (sprite && sprite->getSpriteFrame() == plate) {
                return sprite;
            }
        }
        return nullptr;
    }

    // Counts the pixels with a colour channel more than `kTolerance` apart. `area` is in points
    // with the origin at the bottom left, and its upper edges are left out.
    static std::size_t differingPixels(const engine::Image& a, const engine::Image& b,
                                       const engine::Rect& area) {
        std::size_t count = 0;
        for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
            for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX());
                 ++x) {
                // Image rows run from the top, so y is flipped: a point at y = 700 is read from
                // row 768 - 1 - 700 = 67.
                count +=
                    near(pixelOf(a, x, kHeight - 1 - y), pixelOf(b, x, kHeight - 1 - y)) ? 0 : 1;
            }
        }
        return count;
    }

    // Declared before the runner that is built from it, so it is also destroyed after it. The
    // runner is optional because it can only be built in SetUp, once the host's methods are
    // registered.
    host::DesktopHost desktop_;
    std::optional<WindowRunner> runner_;
    engine::SdlBackend* sdlWindow_ = nullptr;  // the application's view
};

TEST_F(SpeedButtonWindowTest, TheWindowsFKeyStepsTheSpeedButtonWhichShowsEachSpeed) {
    ASSERT_TRUE(GameRunner::startLevel(2));
    harness_.advance(2);
    GameHome* battle = runningLayer<GameHome>();
    ASSERT_NE(battle, nullptr);
    // When a tip lies over the battle, it is dismissed through its own button, as a player would
    // do it.
    if (PromptLayer* tip = findChildOf<PromptLayer>(battle)) {
        engine::MenuItemSprite* ok = tip->getOkButton();
        const engine::Size size = ok->getContentSize();
        harness_.tap(ok->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    // Until the first monsters are on their way.
    harness_.advance(CountDownLayer::kStartGameDelay + MonsterBuilder::kFirstSpawnDelay +
                     3 * MonsterBuilder::kSpawnInterval);
    ASSERT_NE(battle->getMonsterBuilder(), nullptr);
    engine::Director& director = engine::Director::getInstance();

    // Beside the pause button, clear of it and of the wave count.
    const engine::Rect speedBox = hud()->getSpeedButton()->getBoundingBox();
    EXPECT_FALSE(speedBox.intersectsRect(hud()->getPauseButton()->getBoundingBox()));
    ASSERT_NE(wavePlate(), nullptr);
    EXPECT_FALSE(speedBox.intersectsRect(wavePlate()->getBoundingBox()));

    const engine::Image once = shotOfTheWindow("battle-speed-x1");
    expectNotBlank(once);
    expectSpeedButtonDrawn(once, 1);

    pressKey(SDLK_f);
    EXPECT_EQ(director.getTicksPerFrame(), 2);
    const engine::Image twice = shotOfTheWindow("battle-speed-x2");
    expectSpeedButtonDrawn(twice, 2);
    // The sampled points cover little of the button; this count shows that its picture really
    // changed between the two speeds.
    EXPECT_GT(differingPixels(once, twice, speedBox), 100u);

    pressKey(SDLK_f);
    EXPECT_EQ(director.getTicksPerFrame(), 3);
    const engine::Image thrice = shotOfTheWindow("battle-speed-x3");
    expectSpeedButtonDrawn(thrice, 3);
    EXPECT_GT(differingPixels(twice, thrice, speedBox), 50u);

    // Escape pauses; the pause screen takes the F key's tap and keeps the speed.
    pressKey(SDLK_ESCAPE);
    ASSERT_NE(findChildOf<PauseLayer>(hud()), nullptr);
    EXPECT_TRUE(director.isPaused());
    pressKey(SDLK_f);
    EXPECT_EQ(director.getTicksPerFrame(), 3);
    const engine::Image paused = shotOfTheWindow("battle-speed-x3-paused");
    expectNotBlank(paused);
}

TEST_F(SpeedButtonWindowTest, TheWheelScrollsTheBattleMapAndTheRightButtonClosesItsMenu) {
    ASSERT_TRUE(GameRunner::startLevel(2));
    harness_.advance(2);
    GameHome* battle = runningLayer<GameHome>();
    ASSERT_NE(battle, nullptr);
    if (PromptLayer* tip = findChildOf<PromptLayer>(battle)) {
        engine::MenuItemSprite* ok = tip->getOkButton();
        const engine::Size size = ok->getContentSize();
        harness_.tap(ok->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    harness_.advance(CountDownLayer::kStartGameDelay + 0.5);
    MapLayer* map = battle->getMapLayer();
    ASSERT_NE(map, nullptr);
    // The offset runs from this negative minimum up to 0, so without it the wheel would have no
    // room to scroll.
    ASSERT_LT(map->getMinScrollOffsetY(), 0) << "the level's map is taller than the window";

    // Towards the player: the content goes up, showing what lies below, down to its bottom.
    const float before = map->getScrollViewOffset().y;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(sdlWindow_->getWindow());
    // A negative y is a turn towards the user, here by two notches.
    wheel.wheel.y = -2;
    wheel.wheel.mouseX = kWidth / 2;
    wheel.wheel.mouseY = kHeight / 2;
    pushMouse(wheel);
    // The offset stops at 0, the map's bottom: from -10, two steps of 20 points would give 0 and
    // not 30.
    EXPECT_FLOAT_EQ(map->getScrollViewOffset().y,
                    std::min(0.0f, before + 2 * engine::SdlBackend::kWheelStepPoints));
    TowerOptionBuild* buildMenu = battle->getTowerOptionLayer()->getBuildMenu();
    EXPECT_FALSE(buildMenu->isMenuOpen()) << "a wheel over the map opens nothing";

    const engine::Rect spot = GameManager::getInstance()->getTowerRectVec().front();
    // Tower spots are in map coordinates, and the offset is read after the wheel has moved the
    // map. A spot at y = 900 under an offset of -300 is tapped at 600.
    const engine::Vec2 shown = GameManager::getInstance()->getMapScrollOffset();
    harness_.tap({spot.getMidX() + shown.x, spot.getMidY() + shown.y});
    ASSERT_TRUE(buildMenu->isMenuOpen());
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.windowID = SDL_GetWindowID(sdlWindow_->getWindow());
    // Only the press is sent, without a release, so the menu has to close on the button going
    // down.
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.x = 10;
    right.button.y = 10;
    pushMouse(right);
    EXPECT_FALSE(buildMenu->isMenuOpen());
    EXPECT_EQ(findChildOf<PauseLayer>(hud()), nullptr) << "closing the menu is all it does";
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
}

}  // namespace
