#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Director.h"
#include "tests/tools/shell/HeavyBattleWindowFixture.h"
#include "tests/tools/shell/ScreenshotPixels.h"

namespace {

constexpr int kWidth = HeavyBattleWindowFixture::kWidth;
constexpr int kHeight = HeavyBattleWindowFixture::kHeight;
constexpr int kMonsters = 60;
constexpr double kBattleSeconds = 6;
// The two rasterisers filter and round edges their own way; the same frame stays close.
constexpr int kChannelTolerance = 48;
constexpr double kMostPixels = 0.97;

// A window whose renderer is SDL's software one, as on a machine without GL.
std::unique_ptr<engine::SdlBackend> softwareWindow() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    std::unique_ptr<engine::SdlBackend> window =
        engine::SdlBackend::create({"software battle", kWidth, kHeight, false, true});
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    return window;
}

bool isSoftware(engine::SdlBackend& window) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(window.getSdlRenderer().getSdlRenderer(), &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The heavy battle of the shipped level with the most building spots, with its map (one quad
// from a sheet taller than two screens) scrolled half-way, drawn in the window of SDL's
// default renderer and in one on SDL's software renderer.
class SoftwareRendererBattleWindowTest : public HeavyBattleWindowFixture {
protected:
    SoftwareRendererBattleWindowTest() : HeavyBattleWindowFixture(kMonsters, kBattleSeconds) {}

    void closeWindows() override { software_.reset(); }

    // Shown once through the present, as the game's frame is, then drawn again to be read back.
    static engine::Image drawnIn(engine::SdlBackend& window) {
        engine::Director::getInstance().setBackend(&window);
        engine::SdlRenderer& renderer = window.getSdlRenderer();
        renderer.beginFrame();
        engine::Director::getInstance().visitRunningScene(renderer);
        renderer.endFrame();
        renderer.beginFrame();
        engine::Director::getInstance().visitRunningScene(renderer);
        renderer.finishFrame();
        return renderer.readPixels();
    }

    // Kept under gtest's temporary directory, to be looked at.
    static void keep(const engine::Image& image, const std::string& name) {
        const std::vector<uint8_t> png = engine::PngCodec::encode(image);
        std::ofstream(::testing::TempDir() + "hearthward-" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }

    static std::size_t closePixels(const engine::Image& a, const engine::Image& b) {
        std::size_t count = 0;
        for (std::size_t at = 0; at + 3 < a.pixels.size(); at += 4) {
            const ScreenshotPixels::Pixel left{a.pixels[at], a.pixels[at + 1], a.pixels[at + 2],
                                               255};
            const ScreenshotPixels::Pixel right{b.pixels[at], b.pixels[at + 1], b.pixels[at + 2],
                                                255};
            count += ScreenshotPixels::near(left, right, kChannelTolerance) ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<engine::SdlBackend> software_;
};

TEST_F(SoftwareRendererBattleWindowTest, SoftwareRendererDrawsTheBattleAsTheDefaultOneDoes) {
    ASSERT_NE(scrollHalfWay(), nullptr);
    const engine::Image expected = drawnIn(*window_);

    software_ = softwareWindow();
    ASSERT_NE(software_, nullptr) << SDL_GetError();
    ASSERT_TRUE(isSoftware(*software_));
    const engine::Image drawn = drawnIn(*software_);
    keep(expected, "battle-default-renderer");
    keep(drawn, "battle-software-renderer");

    ASSERT_EQ(drawn.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    ASSERT_EQ(expected.pixels.size(), drawn.pixels.size());
    const ScreenshotPixels::ColourSpread spread = ScreenshotPixels::colourSpread(drawn);
    EXPECT_GT(spread.colours, 256u);
    EXPECT_LT(spread.commonest, kWidth * kHeight / 2);
    const std::size_t close = closePixels(drawn, expected);
    EXPECT_GE(static_cast<double>(close), kMostPixels * kWidth * kHeight)
        << close << " of " << kWidth * kHeight << " pixels are close";
}

}  // namespace
