#pragma once

#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "assets/generator/Colour.h"
#include "engine/assets/Image.h"
#include "engine/core/Geometry.h"

struct _TTF_Font;

namespace assetgen {

// Captions and panel texts in the game's TrueType font. Latin text wraps at blanks, Chinese text
// between characters; a text that does not fit its box is set smaller until it does. Safe to use
// from several threads.
class TextRenderer {
public:
    struct Style {
        float size = 24;  // design points
        Colour fill = Colour::rgb(255, 255, 255);
        Colour outline = Colour::rgb(90, 61, 29);
        float outlineWidth = 1.5f;  // design points; 0 for none
        bool bold = true;
        bool shadow = false;
    };

    explicit TextRenderer(std::string fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Empty when the font could not be opened.
    const std::string& error() const { return error_; }

    // The text set centred within `box` (in points), as a picture no larger than the box.
    engine::Image render(const std::string& text, const Style& style, engine::Size box,
                         float pixelsPerPoint);

private:
    struct Line {
        std::string text;
        int width = 0;
    };

    // The one open font, set to this size and style; reopening the font per size is slow.
    _TTF_Font* fontFor(int pixelSize, bool bold, int outlinePixels);
    std::vector<std::string> tokensOf(const std::string& text) const;
    std::vector<Line> wrap(_TTF_Font* font, const std::vector<std::string>& tokens,
                           int maxWidth) const;
    int widthOf(_TTF_Font* font, const std::string& text) const;
    engine::Image renderLine(_TTF_Font* font, const std::string& text, const Colour& colour) const;
    engine::Image compose(const std::vector<Line>& lines, const Style& style, int pixelSize,
                          int outlinePixels);

    std::string fontPath_;
    std::string error_;
    bool ready_ = false;
    std::mutex mutex_;
    _TTF_Font* font_ = nullptr;
    std::tuple<int, bool, int> fontSetting_{0, false, 0};
};

}  // namespace assetgen
