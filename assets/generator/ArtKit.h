#pragma once

#include <numbers>
#include <string>

#include "assets/generator/Canvas.h"
#include "assets/generator/FrameRequest.h"
#include "assets/generator/TextRenderer.h"

namespace assetgen {

// The game's one look: warm brown ink, wooden frames around parchment, glossy buttons in a few
// tones, white captions with the brown outline the game's labels use.
class ArtKit {
public:
    struct Tone {
        Colour top;
        Colour bottom;
        Colour edge;
    };

    enum class State { Normal, Pressed, Disabled, Glow };

    static constexpr float kPi = std::numbers::pi_v<float>;

    static constexpr Colour kInk = Colour::rgb(66, 40, 18);
    static constexpr Colour kLabelBrown = Colour::rgb(90, 61, 29);
    static constexpr Colour kParchment = Colour::rgb(246, 228, 186);
    static constexpr Colour kParchmentShade = Colour::rgb(222, 192, 140);
    static constexpr Colour kWood = Colour::rgb(150, 92, 44);
    static constexpr Colour kWoodDark = Colour::rgb(104, 60, 26);
    static constexpr Colour kGold = Colour::rgb(255, 205, 64);
    static constexpr Colour kWhite = Colour::rgb(255, 255, 255);

    static Tone tone(const std::string& name);
    // Buttons list their pictures normal, pressed, disabled unless the manifest says otherwise.
    static State stateOf(const FrameRequest& request);

    static void buttonBody(Canvas& canvas, const engine::Rect& box, const Tone& tone, State state);
    static void roundBody(Canvas& canvas, engine::Vec2 centre, float radius, const Tone& tone,
                          State state);
    // Pressed pictures sink a little; disabled ones are grey.
    static engine::Vec2 pressOffset(State state);
    static void greyOut(Canvas& canvas);

    static void woodPanel(Canvas& canvas, const engine::Rect& box);
    static void ribbon(Canvas& canvas, TextRenderer& text, const std::string& title,
                       engine::Vec2 centre, float width);

    static void caption(Canvas& canvas, TextRenderer& text, const std::string& words,
                        const engine::Rect& box, float size);
    // Dark text without an outline, for writing on parchment.
    static void inkText(Canvas& canvas, TextRenderer& text, const std::string& words,
                        const engine::Rect& box, float size);
    static void write(Canvas& canvas, TextRenderer& text, const std::string& words,
                      const engine::Rect& box, const TextRenderer::Style& style);
};

}  // namespace assetgen
