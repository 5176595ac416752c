/*
 * Draws a message box over a backdrop in a window, saves the screen as a PNG and checks the
 * decoded pixels against the pictures they were drawn from. The panel must appear unchanged, while
 * the backdrop beside it must appear darkened. The director, the frame cache and the texture cache
 * are shared by the whole process, so the fixture points them at its window and clears them again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlScreenCapture.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "tests/tools/shell/ScreenshotPixels.h"
#include "ui/MessageBoxUtil.h"
#include "ui/PopWinLayer.h"
#include "util/Config.h"

namespace {

using ScreenshotPixels::framePixel;
using ScreenshotPixels::near;
using ScreenshotPixels::Pixel;
using ScreenshotPixels::screenPixel;
using ScreenshotPixels::show;

// A message box over the level-selection backdrop, drawn with the generated art in a window on
// a private X server and saved as the screenshot option saves it.
class MessageBoxScreenshotTest : public ::testing::Test {
protected:
    // The design size and the scale factor are set before the window becomes the director's
    // backend. The window has the design size, so a point of the scene and a point of the
    // screenshot have the same coordinates.
    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        GameApplication().preLoadSource();
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                         engine::ResolutionPolicy::ExactFit);
        director.setContentScaleFactor(CONTENT_SCALE_FACTOR);
        window_ = engine::SdlBackend::create({"message box", static_cast<int>(DESIGN_WIDTH),
                                              static_cast<int>(DESIGN_HEIGHT), false, true});
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        // The director gets a plain pointer; window_ keeps the ownership.
        director.setBackend(window_.get());
    }

    // The order matters: the director is reset and handed back to the harness's backend before the
    // window is destroyed, or it would keep a pointer to a dead backend. Frames and textures are
    // dropped while the window that drew them still exists.
    void TearDown() override {
        MessageBoxUtil::destoryInstance();
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setBackend(&harness_.backend());
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        window_.reset();
    }

    // Goes through a real file, so the PNG writing is covered along with the drawing. Gives
    // nothing when the capture fails, which the caller asserts on.
    std::optional<engine::Image> capture() {
        const std::string path = harness_.writableDir() + "message_box.png";
        if (!engine::SdlScreenCapture(*window_).capture(path)) {
            return std::nullopt;
        }
        std::vector<unsigned char> bytes = engine::FileUtils::getInstance().getDataFromFile(path);
        return engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

    // Declared before window_ and so destroyed after it: the backend that the director returns to
    // outlives the window.
    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
};

TEST_F(MessageBoxScreenshotTest, TheBoxDrawsItsPanelOverTheDimmedScreen) {
    auto* scene = engine::Scene::create();
    auto* backdrop = engine::Sprite::create("level_bg.png");
    backdrop->setPosition(DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2);
    scene->addChild(backdrop);
    engine::Director::getInstance().runWithScene(scene);
    PopWinLayer* box = MessageBoxUtil::getInstance()->createMessageBox(
        scene, "", "Lack of gems,please watch video free gem！");
    ASSERT_NE(box, nullptr);
    // One frame has to be drawn before there is a picture to capture.
    harness_.step(1);

    std::optional<engine::Image> image = capture();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, static_cast<int>(DESIGN_WIDTH));
    ASSERT_EQ(image->height, static_cast<int>(DESIGN_HEIGHT));

    // Not blank: many colours, none of them covering most of the picture.
    const ScreenshotPixels::ColourSpread spread = ScreenshotPixels::colourSpread(*image);
    // An empty or single-coloured window fails both checks; the half is counted in pixels of the
    // whole picture.
    EXPECT_GT(spread.colours, 256u);
    EXPECT_LT(spread.commonest, image->width * image->height / 2);

    // The panel's own picture shows where it lies: a point on its board, left of the text and
    // above the button, and the jewel at its top.
    engine::Sprite* panel = box->getPanel();
    engine::SpriteFrame* frame = panel->getSpriteFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getTexture(), nullptr);
    const engine::Size& size = panel->getContentSize();
    // The panel's position is its centre, so half its size is taken off to get the corner from
    // which the points below are measured.
    const engine::Vec2 corner = panel->getPosition() - engine::Vec2(size.width, size.height) / 2;
    // The points follow the panel's size: on a panel 560 wide the first lies 19.6 in from the left
    // edge, at half height. The second lies 9 below the top edge, in the middle.
    for (engine::Vec2 inPanel : {engine::Vec2(0.035f * size.width, 0.5f * size.height),
                                 engine::Vec2(0.5f * size.width, size.height - 9)}) {
        const Pixel own = framePixel(*frame, inPanel);
        // A see-through point would mix with the shaded backdrop, and comparing it with the
        // panel's own colour would prove nothing.
        ASSERT_EQ(own.a, 255) << "the panel's picture is not opaque at " << inPanel.x << ", "
                              << inPanel.y;
        const Pixel shot = screenPixel(*image, corner + inPanel);
        EXPECT_TRUE(near(shot, own, 16))
            << "at " << inPanel.x << ", " << inPanel.y << ": " << show(shot) << " on the screen, "
            << show(own) << " in the panel";
    }
    // Beside the panel, the backdrop shows through the half-black shade.
    const engine::Vec2 beside{20, 20};
    // The same coordinates serve for the backdrop's picture and for the screen, which holds
    // because the backdrop is centred and fills the design area.
    const Pixel bare = framePixel(*backdrop->getSpriteFrame(), beside);
    // Black at an alpha of 128 leaves 127/255 of each channel: 200 becomes 99. The product is
    // computed as int, so it does not overflow before the cast back to a byte.
    const Pixel halved{static_cast<uint8_t>(bare.r * 127 / 255),
                       static_cast<uint8_t>(bare.g * 127 / 255),
                       static_cast<uint8_t>(bare.b * 127 / 255), 255};
    const Pixel shaded = screenPixel(*image, beside);
    EXPECT_TRUE(near(shaded, halved, 8)) << show(shaded) << " shaded, " << show(bare) << " bare";
}

}  // namespace
