/*
 * Checks that a label's content size matches what the renderer measures for the label's own style
 * and string, and that drawing turns the label into one text command carrying that style. The
 * measuring tests compare straight after creation or a change, with no frame run in between. The
 * drawing tests put the label in the scene and step the harness first, since the renderer's
 * recorded commands are what they read.
 */
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::Label;
using engine::Size;
using engine::TextAlignment;
using engine::VerticalTextAlignment;

constexpr char kFont[] = "fonts/simhei.ttf";

class LabelTest : public widgets_test::WidgetTest {
protected:
    // Asks the harness's renderer directly with the style and string the label holds at this
    // moment, so call it after the change under test.
    Size measured(const Label& label) {
        return harness.backend().getRenderer().measureText(label.getStyle(), label.getString());
    }
};

struct MeasureCase {
    const char* text;
    float fontSize;
    Size box;
};

class LabelMeasureTest : public LabelTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(LabelMeasureTest, ContentSizeIsWhatTheRendererMeasuresInTheLabelsStyle) {
    const MeasureCase& c = GetParam();
    Label* label = Label::createWithTTF(c.text, kFont, c.fontSize, c.box, TextAlignment::Center,
                                        VerticalTextAlignment::Center);

    EXPECT_EQ(label->getStyle().fontFile, kFont);
    EXPECT_EQ(label->getStyle().fontSize, c.fontSize);
    EXPECT_EQ(label->getStyle().dimensions, c.box);
    // Rules out a match between two empty sizes in the comparison that follows.
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_EQ(label->getContentSize(), measured(*label));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LabelMeasureTest,
    ::testing::Values(MeasureCase{"Level 12", 40, {}}, MeasureCase{"第12关", 40, {}},
                      MeasureCase{"20 waves", 24, {}},
                      MeasureCase{"Please unlock the previous level first!", 24, {120, 60}}));

TEST_F(LabelTest, ChangesOfTextAndSizeAreMeasuredAgain) {
    Label* label = Label::createWithTTF("9", kFont, 30);
    Size single = label->getContentSize();

    label->setString("12");
    EXPECT_GT(label->getContentSize().width, single.width);
    EXPECT_EQ(label->getContentSize(), measured(*label));

    label->setFontSize(24);
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getContentSize(), measured(*label));

    // A fixed box takes over the width: "12" now reports 200 instead of the extent of its two
    // digits.
    label->setDimensions({200, 100});
    EXPECT_EQ(label->getContentSize(), measured(*label));
    EXPECT_EQ(label->getContentSize().width, 200);
}

TEST_F(LabelTest, DrawsItsTextInItsColourAndOutlineFadingWithItsAncestors) {
    engine::Node* picture = engine::Node::create();
    picture->setOpacity(128);
    Label* label = Label::createWithTTF("25", kFont, 20);
    label->setColor({254, 255, 236});
    label->enableOutline({90, 61, 29, 255}, 1);
    label->setPosition(100, 50);
    picture->addChild(label);
    scene->addChild(picture);
    harness.step();

    ASSERT_EQ(renderer().textCount(), 1u);
    const engine::TextCommand& text = renderer().texts()[0];
    EXPECT_EQ(text.text, "25");
    EXPECT_EQ(text.style.fontFile, kFont);
    EXPECT_TRUE(text.style.outline);
    EXPECT_EQ(text.style.outlineSize, 1);
    // The outline fades with the picture just as the text does: 255 * 128 / 255 = 128.
    EXPECT_EQ(text.style.outlineColor, (engine::Color4B{90, 61, 29, 128}));
    EXPECT_EQ(text.color, (engine::Color4B{254, 255, 236, 128}));
    const Size& size = label->getContentSize();
    // The rectangle stays in the label's own space and starts at zero; placing it is left to the
    // transform.
    EXPECT_EQ(text.rect, engine::Rect(0, 0, size.width, size.height));
    // Centred on its position.
    EXPECT_EQ(text.transform.apply({size.width / 2, size.height / 2}), engine::Vec2(100, 50));
}

TEST_F(LabelTest, EmptyTextDrawsNothing) {
    scene->addChild(Label::createWithTTF("", kFont, 30));
    harness.step();

    EXPECT_EQ(renderer().textCount(), 0u);
}

}  // namespace
