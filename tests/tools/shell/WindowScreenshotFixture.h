#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlScreenCapture.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "tests/tools/shell/ScreenshotPixels.h"

// The game launched in its own window (hidden, on a private X server) on the generated
// resources, with helpers to save the screen as the --screenshot option saves it and to compare
// what was drawn with the pictures of the sheets.
class WindowScreenshotFixture : public ::testing::Test {
protected:
    using Pixel = std::array<int, 4>;

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kTolerance = 40;

    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        window_ = engine::SdlBackend::create({"screens", kWidth, kHeight, false, true});
        ASSERT_NE(window_, nullptr);
        engine::Director::getInstance().setBackend(window_.get());
        application_.applicationDidFinishLaunching();
        harness_.step(2);
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setBackend(&harness_.backend());
        window_.reset();
    }

    template <typename T>
    static T* runningLayer() {
        for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren()) {
            if (auto* layer = dynamic_cast<T*>(child.get())) {
                return layer;
            }
        }
        return nullptr;
    }

    static Pixel pixelOf(const engine::Image& image, int x, int y) {
        std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
        return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
    }

    static bool near(const Pixel& a, const Pixel& b) {
        for (int i = 0; i < 3; ++i) {
            if (std::abs(a[i] - b[i]) > kTolerance) {
                return false;
            }
        }
        return true;
    }

    static std::string show(const Pixel& p) {
        return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
               std::to_string(p[2]) + ")";
    }

    // Many colours, none of them covering most of the picture.
    static void expectNotBlank(const engine::Image& image) {
        const ScreenshotPixels::ColourSpread spread = ScreenshotPixels::colourSpread(image);
        EXPECT_GT(spread.colours, 256u);
        EXPECT_LT(spread.commonest, image.width * image.height / 2);
    }

    // Saves the screen under gtest's temporary directory (kept, to be looked at) and reads it
    // back.
    engine::Image screenshot(const std::string& name) {
        const std::string path = ::testing::TempDir() + "hearthward-" + name + ".png";
        engine::SdlScreenCapture capture(*window_);
        EXPECT_TRUE(capture.capture(path));
        std::vector<unsigned char> bytes = engine::FileUtils::getInstance().getDataFromFile(path);
        std::optional<engine::Image> image =
            engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_TRUE(image);
        return image ? *image : engine::Image{};
    }

    // Compares points of a sheet frame drawn unscaled, centred on the screen point `centre`,
    // with the frame's own pixels (two texture pixels a point). Points where the frame is not
    // opaque are skipped; the number of opaque points that match is returned.
    static int matchingPanelPoints(const engine::Image& shot, const std::string& frameName,
                                   engine::Vec2 centre,
                                   const std::vector<engine::Vec2>& framePoints, int* opaque) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance().findSpriteFrame(frameName);
        EXPECT_NE(frame, nullptr) << frameName;
        if (!frame) {
            return 0;
        }
        const engine::Image& texture = frame->getTexture()->getImage();
        const engine::Rect rect = frame->getRect();
        const engine::Size points(rect.size.width / 2, rect.size.height / 2);
        int matching = 0;
        *opaque = 0;
        for (const engine::Vec2& point : framePoints) {
            const Pixel own = pixelOf(texture, static_cast<int>(rect.origin.x + 2 * point.x),
                                      static_cast<int>(rect.origin.y + 2 * point.y));
            if (own[3] != 255) {
                continue;
            }
            ++*opaque;
            const int x = static_cast<int>(centre.x - points.width / 2 + point.x);
            const int y = static_cast<int>(kHeight - centre.y - points.height / 2 + point.y);
            const Pixel drawn = pixelOf(shot, x, y);
            if (near(drawn, own)) {
                ++matching;
            } else {
                ADD_FAILURE() << frameName << " at " << point.x << ", " << point.y << " shows "
                              << show(drawn) << " instead of " << show(own);
            }
        }
        return matching;
    }

    // Every given point of the frame that is opaque is drawn, and at least `atLeast` are.
    static void expectFrameDrawn(const engine::Image& shot, const std::string& frameName,
                                 engine::Vec2 centre, const std::vector<engine::Vec2>& framePoints,
                                 int atLeast) {
        int opaque = 0;
        const int matching = matchingPanelPoints(shot, frameName, centre, framePoints, &opaque);
        EXPECT_GE(opaque, atLeast) << frameName;
        EXPECT_EQ(matching, opaque) << frameName;
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> window_;
    GameApplication application_;
};
