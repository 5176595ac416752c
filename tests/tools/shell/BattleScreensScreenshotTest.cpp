/*
 * Brings up the battle's screens by tapping HUD buttons and sending game events, then checks what
 * the window really drew. SetUp builds a scene of a backdrop under the HUD in a real SDL window,
 * while the harness supplies the time steps and taps. A test finds its screen among the HUD's
 * children and passes the panel to expectPanelShown, which saves a PNG, decodes it and compares
 * sampled points with the source pictures. Director, game manager and caches are shared by the
 * whole process, so TearDown has to put them back for the next test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameSingletons.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlScreenCapture.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "storage/UserDefaultUtil.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "tests/tools/shell/ScreenshotPixels.h"
#include "ui/AllPassLayer.h"
#include "ui/BattleScreens.h"
#include "ui/ExchangeLayer.h"
#include "ui/FailLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"
#include "ui/ReliveLayer.h"
#include "ui/ScreenNavigation.h"
#include "ui/SuccessLayer.h"
#include "util/Config.h"

namespace {

using ScreenshotPixels::framePixel;
using ScreenshotPixels::Pixel;
using ScreenshotPixels::screenPixel;
using ScreenshotPixels::show;

// The battle's screens over the HUD and the level-selection backdrop, drawn with the generated
// art by the game's window on a private X server, and saved under gtest's temporary directory
// (kept, to be looked at).
class BattleScreensScreenshotTest : public ::testing::Test {
protected:
    // The order matters: the resource root comes before the preloading that reads from it, and the
    // window becomes the director's backend before the screens are installed and the scene is
    // built. If an assertion here fails, gtest skips the test body but still calls TearDown.
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        GameApplication().preLoadSource();
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                         engine::ResolutionPolicy::ExactFit);
        director.setContentScaleFactor(CONTENT_SCALE_FACTOR);
        window_ = engine::SdlBackend::create({"battle screens", static_cast<int>(DESIGN_WIDTH),
                                              static_cast<int>(DESIGN_HEIGHT), false, true});
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        director.setBackend(window_.get());
        GameApplication().installScreens();

        // The tests lean on these figures: a loss of 100 lives far exceeds the total of 10, wave
        // 20 is the last one, and level 4 lies below the highest level, 12.
        LevelInfo level;
        level.pageId = 1;
        level.levelNum = 4;
        level.totalLife = 10;
        level.monsterTotalbatch = 20;
        GameManager* game = GameManager::getInstance();
        game->setCurrLevelInfo(level);
        game->setCurrPageId(1);
        game->setCurrLevelNum(4);
        game->setMaxLevelNum(12);
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("themes/home/home_1.plist");

        auto* scene = engine::Scene::create();
        backdrop_ = engine::Sprite::create("level_bg.png");
        backdrop_->setPosition(DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2);
        // Added before the HUD, so the HUD and the screens that open inside it are drawn over the
        // picture.
        scene->addChild(backdrop_);
        hud_ = HomeControllerLayer::create();
        game->setLevelCounters(hud_);
        scene->addChild(hud_);
        director.runWithScene(scene);
        // The scene goes through one step before a test body taps or sends anything.
        harness_.step(1);
    }

    // The director holds a plain pointer to the window's backend, so it is pointed back at the
    // harness's backend before the window is destroyed. The caches are emptied while the window
    // still exists, and the window goes last.
    void TearDown() override {
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setBackend(&harness_.backend());
        GameSingletons::reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        window_.reset();
    }

    // Reads the picture back from the saved file, so the pixels checked are those a person sees on
    // opening it. The name becomes part of the file name and must differ between tests, or a later
    // picture would replace an earlier one. The result is empty when the capture fails.
    std::optional<engine::Image> capture(const std::string& name) {
        const std::string path = ::testing::TempDir() + "hearthward-" + name + ".png";
        if (!engine::SdlScreenCapture(*window_).capture(path)) {
            return std::nullopt;
        }
        std::vector<unsigned char> bytes = engine::FileUtils::getInstance().getDataFromFile(path);
        return engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

    // Searches the HUD's direct children and returns the first of the wanted type, or null if that
    // screen is not open. The HUD keeps ownership, so look the screen up again after a step that
    // may have closed it.
    template <typename T>
    T* screen() const {
        for (const auto& child : hud_->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // The middle of the button is taken in its own coordinates and converted to world ones, so the
    // tap lands wherever the parents have moved it. A failed assertion leaves this helper but not
    // the calling test, which carries on to its next line.
    void tap(engine::MenuItemSprite* button) {
        ASSERT_NE(button, nullptr);
        const engine::Size& size = button->getContentSize();
        harness_.tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    // The screenshot is not blank, and the panel shows its own picture at points of its board
    // clear of buttons, labels and stars (points of the frame, origin bottom-left, as shares of
    // its size). Points where the picture is not opaque are skipped; most must be opaque.
    void expectPanelShown(const std::string& name, engine::Sprite* panel) {
        ASSERT_NE(panel, nullptr);
        std::optional<engine::Image> image = capture(name);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, static_cast<int>(DESIGN_WIDTH));
        ASSERT_EQ(image->height, static_cast<int>(DESIGN_HEIGHT));
        const ScreenshotPixels::ColourSpread spread = ScreenshotPixels::colourSpread(*image);
        EXPECT_GT(spread.colours, 256u);
        EXPECT_LT(spread.commonest, image->width * image->height / 2);

        engine::SpriteFrame* frame = panel->getSpriteFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->getTexture(), nullptr);
        const engine::Size& size = panel->getContentSize();
        const float scale = panel->getScale();
        // The lower left corner of the panel on the screen, which takes the panel's position to be
        // its middle and its parent to sit unscaled at the origin. A panel of 600 x 400 at scale
        // 0.5 and position 512, 384 has its corner at 362, 284. The share 0.04, 0.5 is then 24,
        // 200 in the frame and 374, 384 on the screen.
        const engine::Vec2 corner =
            panel->getPosition() - engine::Vec2(size.width, size.height) * (scale / 2);
        int opaque = 0;
        for (engine::Vec2 share :
             {engine::Vec2(0.04f, 0.5f), engine::Vec2(0.96f, 0.5f), engine::Vec2(0.5f, 0.04f),
              engine::Vec2(0.08f, 0.3f), engine::Vec2(0.92f, 0.3f)}) {
            const engine::Vec2 inPanel(share.x * size.width, share.y * size.height);
            const Pixel own = framePixel(*frame, inPanel);
            // A translucent point would show a mixture with whatever lies behind it, so it has no
            // single expected colour.
            if (own.a != 255) {
                continue;
            }
            ++opaque;
            const Pixel shot = screenPixel(*image, corner + inPanel * scale);
            EXPECT_TRUE(ScreenshotPixels::near(shot, own, 16))
                << name << " at " << share.x << ", " << share.y << ": " << show(shot)
                << " on the screen, " << show(own) << " in the panel";
        }
        // Without this floor, a panel whose sampled points were all skipped would pass with
        // nothing compared.
        EXPECT_GE(opaque, 3) << name;

        // Beside the panel, clear of the HUD, the backdrop shows through the half-black shade.
        const engine::Vec2 beside{20, 300};
        // The same point is used in the picture and on the screen, which holds because the
        // backdrop is centred and expected to fill the design area. A backdrop of another size
        // would need an offset here.
        const Pixel bare = framePixel(*backdrop_->getSpriteFrame(), beside);
        // Black at alpha 128 leaves 127/255 of the colour. Integer division rounds down, so a
        // channel of 200 becomes 99; the tolerance of 8 below absorbs such rounding.
        const Pixel halved{static_cast<uint8_t>(bare.r * 127 / 255),
                           static_cast<uint8_t>(bare.g * 127 / 255),
                           static_cast<uint8_t>(bare.b * 127 / 255), 255};
        const Pixel shaded = screenPixel(*image, beside);
        EXPECT_TRUE(ScreenshotPixels::near(shaded, halved, 8))
            << name << ": " << show(shaded) << " shaded, " << show(bare) << " bare";
    }

    // Declared before the window and so destroyed after it, which keeps the backend that TearDown
    // hands to the director alive for longer than the window.
    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    engine::Sprite* backdrop_ = nullptr;  // a child of the scene
    HomeControllerLayer* hud_ = nullptr;  // a child of the scene
};

TEST_F(BattleScreensScreenshotTest, Pause) {
    tap(hud_->getPauseButton());
    harness_.step(1);
    // Passing null for a screen that did not open turns the failure into a reported assertion
    // instead of a crash; the other tests written this way do the same.
    expectPanelShown("pause", screen<PauseLayer>() ? screen<PauseLayer>()->getPanel() : nullptr);
}

TEST_F(BattleScreensScreenshotTest, Revive) {
    // The gem count lives in stored user data, so it is set outright and the picture does not
    // depend on what was stored before.
    UserDefaultUtil::setUserGemStone(35);
    GameEvents::send(GameEvents::LifeChange{100});
    harness_.step(1);
    expectPanelShown("revive", screen<ReliveLayer>() ? screen<ReliveLayer>()->getPanel() : nullptr);
}

TEST_F(BattleScreensScreenshotTest, Defeat) {
    hud_->setBatchCount(7);
    GameEvents::send(GameEvents::LifeChange{100});
    // Defeat is reached through the revive screen, by declining it. The tap follows the event with
    // no step between, so it relies on that screen being among the HUD's children as soon as send
    // returns.
    tap(screen<ReliveLayer>()->getCloseButton());
    harness_.step(1);
    expectPanelShown("defeat", screen<FailLayer>() ? screen<FailLayer>()->getPanel() : nullptr);
}

TEST_F(BattleScreensScreenshotTest, VictoryWithThreeStars) {
    // Equal to the level's total number of waves, unlike the 7 of 20 in the defeat.
    hud_->setBatchCount(20);
    GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});
    // The stars land within a second and the director stops.
    harness_.advance(1.2);
    SuccessLayer* success = screen<SuccessLayer>();
    ASSERT_NE(success, nullptr);
    ASSERT_EQ(success->getStars().size(), 3u);
    expectPanelShown("victory", success->getPanel());
}

TEST_F(BattleScreensScreenshotTest, AllPassed) {
    // Raises the current level to the highest one, so that continuing after the victory leads to
    // the all-passed screen.
    GameManager::getInstance()->setCurrLevelNum(12);
    GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::AllWavesCleared});
    tap(screen<SuccessLayer>()->getContinueButton());
    harness_.step(1);
    expectPanelShown("all-passed",
                     screen<AllPassLayer>() ? screen<AllPassLayer>()->getPanel() : nullptr);
}

TEST_F(BattleScreensScreenshotTest, SkillExchange) {
    // With no big bomb in stock, the button opens the exchange screen instead of using the skill.
    UserDefaultUtil::setBigBombSkillNum(0);
    UserDefaultUtil::setUserGemStone(35);
    tap(hud_->getBigBombButton());
    harness_.step(1);
    expectPanelShown("skill-exchange",
                     screen<ExchangeLayer>() ? screen<ExchangeLayer>()->getPanel() : nullptr);
}

}  // namespace
