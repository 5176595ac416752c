/*
 * Measures and draws text with the real renderer and judges the result by counting coloured
 * pixels. A style built by one helper goes both into measuring and into drawing, so the measured
 * size and the drawn frame belong to the same settings. Each drawing replaces the kept picture,
 * and a count therefore speaks only of the latest one and has to come before the next drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "tests/engine/backend/sdl/WindowRendererFixture.h"

namespace {

// The CJK-capable font the build installs as fonts/simhei.ttf comes from this package.
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class SdlTextTest : public WindowRendererFixture {
protected:
    // The default box is zero by zero, which leaves the text unwrapped; a box with a width and a
    // zero height wraps and lets the height grow.
    engine::TextStyle style(float size, engine::Size box = {},
                            engine::TextAlignment alignment = engine::TextAlignment::Left) const {
        engine::TextStyle s;
        s.fontFile = kFont;
        s.fontSize = size;
        s.dimensions = box;
        s.alignment = alignment;
        return s;
    }

    // Sends one text command straight to the renderer, without a node tree. The origin goes in as
    // the transform's translation, while the rectangle starts at zero and has the measured size.
    void drawText(const std::string& text, const engine::TextStyle& s, engine::Color4B color,
                  engine::Vec2 origin) {
        engine::TextCommand command;
        command.transform.tx = origin.x;
        command.transform.ty = origin.y;
        command.text = text;
        command.style = s;
        command.color = color;
        engine::Size size = renderer_->measureText(s, text);
        command.rect = engine::Rect(0, 0, size.width, size.height);
        renderer_->beginFrame();
        renderer_->drawText(command);
        renderer_->finishFrame();
        picture_ = renderer_->readPixels();
    }

    // How many pixels in the column range [from, to) of the picture match the colour.
    int countIn(int from, int to, engine::Color4B colour, int tolerance = 40) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = from; x < to; ++x) {
                // Smoothed glyph edges blend with the background, so exact matches would miss
                // them. At tolerance 40 a pixel such as (220, 220, 10) still counts as yellow;
                // alpha is not compared.
                if (near(pixel(x, y), colour, tolerance)) {
                    ++count;
                }
            }
        }
        return count;
    }
};

TEST_F(SdlTextTest, MeasuresGrowWithTheTextAndWrapInsideABox) {
    engine::Size one = renderer_->measureText(style(20), "Gold");
    engine::Size longer = renderer_->measureText(style(20), "Gold and gems");
    EXPECT_GT(one.width, 20);
    EXPECT_GT(longer.width, one.width);
    // Both strings are one line, so the height must come from the line and not from letters such
    // as the g that reach below it.
    EXPECT_NEAR(one.height, longer.height, 1);
    EXPECT_GT(renderer_->measureText(style(40), "Gold").height, one.height * 1.5f);

    // Wrapped inside a box as wide as the short text, the long text takes several lines.
    engine::Size boxed = renderer_->measureText(style(20, {one.width + 4, 0}), "Gold and gems");
    // The width reported is that of the box, not of the widest wrapped line.
    EXPECT_FLOAT_EQ(boxed.width, one.width + 4);
    EXPECT_GT(boxed.height, one.height * 1.8f);
    // Chinese text is measured with the font's own glyphs.
    EXPECT_GT(renderer_->measureText(style(20), "守望炉火").width, 60);
}

TEST_F(SdlTextTest, TextIsDrawnInItsColourWhereItsAlignmentPutsIt) {
    const engine::Color4B yellow{255, 255, 0, 255};
    // The box is as wide as the window, so the alignment alone decides which half, split at column
    // 100, receives the glyphs.
    drawText("Wave", style(24, {kWidth, 40}, engine::TextAlignment::Right), yellow, {0, 30});
    EXPECT_GT(countIn(kWidth / 2, kWidth, yellow), 20);
    EXPECT_EQ(countIn(0, kWidth / 2, yellow), 0) << "right-aligned text drawn on the left";

    drawText("Wave", style(24, {kWidth, 40}, engine::TextAlignment::Left), yellow, {0, 30});
    EXPECT_GT(countIn(0, kWidth / 2, yellow), 20);
    EXPECT_EQ(countIn(kWidth / 2, kWidth, yellow), 0);
}

TEST_F(SdlTextTest, OutlineIsDrawnAroundTheGlyphsInItsOwnColour) {
    engine::TextStyle outlined = style(30);
    outlined.outline = true;
    outlined.outlineSize = 3;
    outlined.outlineColor = {255, 0, 0, 255};
    drawText("88", outlined, kWhite, {20, 20});
    // The two tolerances keep the colours apart: a blend of red and white such as (255, 128, 128)
    // counts as neither.
    EXPECT_GT(countIn(0, kWidth, kRed, 60), 20);
    EXPECT_GT(countIn(0, kWidth, kWhite, 30), 10);

    drawText("88", style(30), kWhite, {20, 20});
    EXPECT_EQ(countIn(0, kWidth, kRed, 60), 0);
}

TEST_F(SdlTextTest, LabelMeasuresThroughTheDirectorsRendererAndDraws) {
    engine::Label* label = engine::Label::createWithTTF("Life 20", kFont, 24);
    label->setPosition(100, 50);
    label->setColor({0, 255, 0});
    // The harness measures with its fixed proportions; this renderer measures the font.
    label->setContentSize(renderer_->measureText(label->getStyle(), label->getString()));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(label);
    draw(scene);
    // The label is centred on x = 100. A width of 70 would give columns 64 to 136, with one pixel
    // of slack on either side for rounding.
    int left = static_cast<int>(100 - label->getContentSize().width / 2) - 1;
    int right = static_cast<int>(100 + label->getContentSize().width / 2) + 1;
    EXPECT_GT(countIn(left, right, kGreen), 20);
    EXPECT_EQ(countIn(0, left, kGreen) + countIn(right, kWidth, kGreen), 0);
}

// The missing file is used five times here, by one direct measurement and by two drawings that
// each measure and then draw, yet only one log line may name it.
TEST_F(SdlTextTest, MissingFontLogsOnceAndStillMeasures) {
    engine::TextStyle missing = style(20);
    missing.fontFile = "fonts/none.ttf";
    EXPECT_GT(renderer_->measureText(missing, "abc").width, 0);
    drawText("abc", missing, kWhite, {10, 10});
    drawText("abc", missing, kWhite, {10, 10});
    int lines = 0;
    for (const std::string& line : harness_.logLines()) {
        lines += line.find("fonts/none.ttf") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(countIn(0, kWidth, kWhite, 30), 0);
}

}  // namespace
