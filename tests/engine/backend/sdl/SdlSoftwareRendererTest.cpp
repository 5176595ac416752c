#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/assets/SpriteFrame.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/backend/sdl/WindowRendererFixture.h"

namespace {

using engine::Color4B;

// The renderer on SDL's software rasteriser, which the window falls back to without GL.
class SdlSoftwareRendererTest : public WindowRendererFixture {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        WindowRendererFixture::SetUp();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    // 2048 x 2048 pixels, a sheet's size, in four solid quarters: red top left, green top right,
    // blue bottom left, white bottom right.
    static engine::Texture* largeQuartersTexture() {
        constexpr int kSide = 2048;
        const Color4B quarters[4] = {kRed, kGreen, kBlue, kWhite};
        engine::Image image;
        image.width = kSide;
        image.height = kSide;
        image.pixels.resize(image.byteCount());
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Color4B& c = quarters[(y / (kSide / 2)) * 2 + x / (kSide / 2)];
                const std::size_t at = (static_cast<std::size_t>(y) * kSide + x) * 4;
                image.pixels[at] = c.r;
                image.pixels[at + 1] = c.g;
                image.pixels[at + 2] = c.b;
                image.pixels[at + 3] = c.a;
            }
        }
        return engine::Texture::create(std::move(image));
    }

    bool rendersInSoftware() const {
        SDL_RendererInfo info{};
        return SDL_GetRendererInfo(renderer_->getSdlRenderer(), &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
};

// A whole sheet drawn unscaled, reaching far past the window on every side, as the battle's map
// is: one textured quad whose area in pixels times its span in texels is past what the
// rasteriser's fixed point holds.
TEST_F(SdlSoftwareRendererTest, SheetSizedQuadReachingPastTheWindowIsDrawnWhereItLies) {
    ASSERT_TRUE(rendersInSoftware());
    struct Case {
        const char* name;
        float rotation;
        std::array<Color4B, 4> expected;  // top left, top right, bottom left, bottom right
    };
    const Case cases[] = {
        {"upright", 0, {kRed, kGreen, kBlue, kWhite}},
        {"turned 90 clockwise", 90, {kBlue, kRed, kWhite, kGreen}},
    };
    for (const Case& c : cases) {
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(
            engine::SpriteFrame::createWithTexture(largeQuartersTexture()));
        sprite->setRotation(c.rotation);
        sprite->setPosition(100, 50);
        scene->addChild(sprite);
        draw(scene);
        const std::array<Color4B, 4> seen = {pixelAtPoint(90, 60), pixelAtPoint(110, 60),
                                             pixelAtPoint(90, 40), pixelAtPoint(110, 40)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(near(seen[i], c.expected[i]))
                << c.name << ", quarter " << i << ": " << show(seen[i]);
        }
    }
}

}  // namespace
