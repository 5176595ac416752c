#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/Texture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "tests/engine/backend/sdl/XvfbDisplay.h"

// The SDL renderer of a hidden window on a private X server: the drawing path of the game's
// window, read back pixel by pixel. The design area is 200 x 100 points on a 200 x 100 pixel
// window, one texture pixel a point.
class WindowRendererFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    void SetUp() override {
        SDL_TEST_REQUIRE_XVFB();
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ExactFit);
        director.setContentScaleFactor(1.0f);
        backend_ = engine::SdlBackend::create({"renderer test", kWidth, kHeight, false, true});
        ASSERT_NE(backend_, nullptr) << SDL_GetError();
        renderer_ = &backend_->getSdlRenderer();
    }

    void TearDown() override { backend_.reset(); }

    // Draws the node tree as one frame and keeps the picture.
    void draw(engine::Node* root) {
        renderer_->beginFrame();
        root->visit(*renderer_, engine::AffineTransform{}, 1.0f);
        renderer_->finishFrame();
        picture_ = renderer_->readPixels();
    }

    // A pixel of the last frame, x from the left and y from the top.
    engine::Color4B pixel(int x, int y) const {
        std::size_t at = (static_cast<std::size_t>(y) * picture_.width + x) * 4;
        return {picture_.pixels[at], picture_.pixels[at + 1], picture_.pixels[at + 2],
                picture_.pixels[at + 3]};
    }

    // The pixel under a design point (origin bottom-left).
    engine::Color4B pixelAtPoint(float x, float y) const {
        return pixel(static_cast<int>(x), static_cast<int>(kHeight - y));
    }

    static engine::Texture* solidTexture(int width, int height, engine::Color4B color) {
        engine::Image image;
        image.width = width;
        image.height = height;
        for (int i = 0; i < width * height; ++i) {
            image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
        }
        return engine::Texture::create(std::move(image));
    }

    static bool near(const engine::Color4B& actual, const engine::Color4B& expected,
                     int tolerance = 4) {
        return std::abs(actual.r - expected.r) <= tolerance &&
               std::abs(actual.g - expected.g) <= tolerance &&
               std::abs(actual.b - expected.b) <= tolerance;
    }

    static std::string show(const engine::Color4B& c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
               ", " + std::to_string(c.a) + ")";
    }

    engine::testing::Harness harness_;
    std::unique_ptr<engine::SdlBackend> backend_;
    engine::SdlRenderer* renderer_ = nullptr;
    engine::Image picture_;
};

inline constexpr engine::Color4B kBlack{0, 0, 0, 255};
inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kWhite{255, 255, 255, 255};
