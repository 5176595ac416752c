/*
 * Sets a text into a box by trying sizes from large to small. The text is cut into tokens once;
 * for each size the tokens are wrapped and measured, and the first size that fits, or the smallest
 * allowed, is painted line by line into one picture. All of this goes through a single open font
 * whose size, style and outline are switched as needed, so a call to the font selector changes the
 * font that earlier callers still hold. The lock taken in the public entry point guards that
 * shared state.
 */
#include "assets/generator/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Code points from the CJK radicals upwards (and full-width forms) break anywhere.
bool breaksAnywhere(uint32_t codePoint) {
    // A Chinese character such as U+4E2D passes, while accented Latin such as U+00E9 stays inside
    // its word.
    return codePoint >= 0x2E80;
}

// Length of the UTF-8 sequence that starts with `lead`, and its code point.
std::size_t sequenceAt(const std::string& text, std::size_t at, uint32_t& codePoint) {
    auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    // A sequence cut off by the end of the text is shortened, so the loop below does not read past
    // it.
    length = std::min(length, text.size() - at);
    // The mask strips the length bits from the lead byte, and each following byte adds six bits.
    // E4 B8 AD starts as 4, becomes 0x138 and ends as 0x4E2D.
    codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return length;
}

}  // namespace

TextRenderer::TextRenderer(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        error_ = std::string("cannot start the font library: ") + TTF_GetError();
        return;
    }
    // Set as soon as the library has started, even if the font then fails to open, so that the
    // destructor pairs the start with its quit.
    ready_ = true;
    // Opens the font early so that a bad path shows up in `error_`; the size 24 is provisional, as
    // `render` switches to the size it needs.
    if (!fontFor(24, false, 0)) {
        error_ = "cannot open the font " + fontPath_ + ": " + TTF_GetError();
    }
}

TextRenderer::~TextRenderer() {
    // The font has to be closed while the library is still running, hence before TTF_Quit.
    if (font_) {
        TTF_CloseFont(font_);
    }
    if (ready_) {
        TTF_Quit();
    }
}

// Returns the same font object for every setting and applies just the values that differ from the
// last call. Ask for the setting again before measuring or drawing if another one may have been
// selected in between. Null means the font could not be opened.
TTF_Font* TextRenderer::fontFor(int pixelSize, bool bold, int outlinePixels) {
    if (!font_) {
        font_ = TTF_OpenFont(fontPath_.c_str(), pixelSize);
        if (!font_) {
            return nullptr;
        }
        TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
        // Records the state of a newly opened font, plain and without outline, so that the
        // comparisons below still apply bold or an outline when asked for.
        fontSetting_ = {pixelSize, false, 0};
    }
    auto [size, isBold, outline] = fontSetting_;
    if (size != pixelSize) {
        TTF_SetFontSize(font_, pixelSize);
    }
    if (isBold != bold) {
        TTF_SetFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    }
    if (outline != outlinePixels) {
        TTF_SetFontOutline(font_, outlinePixels);
    }
    fontSetting_ = {pixelSize, bold, outlinePixels};
    return font_;
}

// "Go on" gives "Go", " " and "on", while two CJK characters in a row give two tokens. Blanks stay
// as tokens of their own so that `wrap` can drop them at line edges.
std::vector<std::string> TextRenderer::tokensOf(const std::string& text) const {
    // A token is a word of unbreakable text, a single CJK character, a blank or a line break.
    std::vector<std::string> tokens;
    std::string word;
    auto flush = [&]() {
        if (!word.empty()) {
            tokens.push_back(word);
            word.clear();
        }
    };
    for (std::size_t at = 0; at < text.size();) {
        uint32_t codePoint = 0;
        std::size_t length = sequenceAt(text, at, codePoint);
        std::string piece = text.substr(at, length);
        at += length;
        if (codePoint == ' ' || codePoint == '\n') {
            flush();
            tokens.push_back(piece);
        } else if (breaksAnywhere(codePoint)) {
            flush();
            tokens.push_back(piece);
        } else {
            word += piece;
        }
    }
    flush();
    return tokens;
}

int TextRenderer::widthOf(TTF_Font* font, const std::string& text) const {
    int width = 0;
    int height = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

// Fills lines greedily. There is at least one line from the start, so `lines.back()` is valid, and
// two line breaks in a row leave an empty line that still takes up height.
std::vector<TextRenderer::Line> TextRenderer::wrap(TTF_Font* font,
                                                   const std::vector<std::string>& tokens,
                                                   int maxWidth) const {
    std::vector<Line> lines(1);
    for (const std::string& token : tokens) {
        if (token == "\n") {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        if (token == " " && line.text.empty()) {
            continue;
        }
        // The joined text is measured as a whole, because the widths of its parts need not add up
        // once kerning applies.
        std::string candidate = line.text + token;
        int width = widthOf(font, candidate);
        // The first token of a line is accepted even when it is too wide. Such a line exceeds the
        // room, which makes `render` try a smaller size.
        if (width <= maxWidth || line.text.empty()) {
            line.text = candidate;
            line.width = width;
        } else if (token != " ") {
            lines.push_back({token, widthOf(font, token)});
        }
    }
    for (Line& line : lines) {
        // Trailing blanks would count towards the width and push a centred line to the left, so
        // they go before the final measurement.
        while (!line.text.empty() && line.text.back() == ' ') {
            line.text.pop_back();
        }
        line.width = widthOf(font, line.text);
    }
    return lines;
}

// Gives an empty image for an empty line or when SDL fails; `layer` then has no pixels to draw.
// Both surfaces are freed on each path that created them.
engine::Image TextRenderer::renderLine(TTF_Font* font, const std::string& text,
                                       const Colour& colour) const {
    engine::Image image;
    if (text.empty()) {
        return image;
    }
    SDL_Color sdlColour{colour.byte(colour.r), colour.byte(colour.g), colour.byte(colour.b),
                        colour.byte(colour.a)};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), sdlColour);
    if (!rendered) {
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        return image;
    }
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(image.byteCount());
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface row may be padded, making `pitch` larger than width
        // times 4.
        std::copy_n(source + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rgba->w * 4,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

namespace {

// `top` over `under`, both straight RGBA, `top` placed at (dx, dy) in `under`.
void layer(engine::Image& under, const engine::Image& top, int dx, int dy) {
    for (int y = 0; y < top.height; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= under.height) {
            continue;
        }
        for (int x = 0; x < top.width; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= under.width) {
                continue;
            }
            const uint8_t* s = &top.pixels[(static_cast<std::size_t>(y) * top.width + x) * 4];
            uint8_t* d = &under.pixels[(static_cast<std::size_t>(ty) * under.width + tx) * 4];
            float sa = static_cast<float>(s[3]) / 255.0f;
            float da = static_cast<float>(d[3]) / 255.0f;
            // Coverage of both layers together. With half-opaque pixels on both sides it is 0.5 +
            // 0.5 * 0.5 = 0.75, and the colour below becomes two thirds top and one third under.
            // Where both are clear, the skip avoids dividing by zero.
            float oa = sa + da * (1 - sa);
            if (oa <= 0) {
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                float value =
                    (static_cast<float>(s[c]) * sa + static_cast<float>(d[c]) * da * (1 - sa)) / oa;
                d[c] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
            }
            d[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
        }
    }
}

}  // namespace

engine::Image TextRenderer::compose(const std::vector<Line>& lines, const Style& style,
                                    int pixelSize, int outlinePixels) {
    // Measured without an outline, as in `render`, so the line spacing matches the one the fit was
    // tested with.
    int lineHeight = TTF_FontLineSkip(fontFor(pixelSize, style.bold, 0));
    int shadowPixels = style.shadow ? std::max(1, pixelSize / 16) : 0;
    int widest = 0;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    engine::Image block;
    block.width = widest + 2 * outlinePixels + shadowPixels;
    block.height = lineHeight * static_cast<int>(lines.size()) + 2 * outlinePixels + shadowPixels;
    block.pixels.assign(block.byteCount(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int left = (widest - line.width) / 2;
        int top = static_cast<int>(i) * lineHeight;
        if (outlinePixels > 0) {
            // Painted from back to front: shadow, outlined glyphs, then the plain face. The font
            // is switched twice per line because there is just one.
            TTF_Font* edgeFont = fontFor(pixelSize, style.bold, outlinePixels);
            if (style.shadow) {
                engine::Image shade = renderLine(edgeFont, line.text, Colour{0, 0, 0, 0.45f});
                layer(block, shade, left + shadowPixels, top + shadowPixels);
            }
            layer(block, renderLine(edgeFont, line.text, style.outline), left, top);
        }
        engine::Image face = renderLine(fontFor(pixelSize, style.bold, 0), line.text, style.fill);
        // Outlined glyphs extend by the outline width on each side, so the face moves in by that
        // much to sit in their middle.
        layer(block, face, left + outlinePixels, top + outlinePixels);
    }
    return block;
}

engine::Image TextRenderer::render(const std::string& text, const Style& style, engine::Size box,
                                   float pixelsPerPoint) {
    // Held for the whole call, since wrapping and composing both depend on the font setting
    // staying put.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!error_.empty() || text.empty()) {
        return {};
    }
    std::vector<std::string> tokens = tokensOf(text);
    int maxWidth = static_cast<int>(box.width * pixelsPerPoint);
    int maxHeight = static_cast<int>(box.height * pixelsPerPoint);
    float size = style.size;
    while (true) {
        // Never below 6 pixels, which also ends the loop: the size shrinks by 8 percent a round,
        // for example 24, 22, 20, 19, until it fits or reaches 6.
        int pixelSize = std::max(6, static_cast<int>(std::lround(size * pixelsPerPoint)));
        int outlinePixels =
            style.outlineWidth > 0
                ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * pixelsPerPoint)))
                : 0;
        TTF_Font* font = fontFor(pixelSize, style.bold, 0);
        if (!font) {
            return {};
        }
        // The outline takes space on both sides: a box 200 pixels wide with an outline of 3 leaves
        // 194 for the text.
        int room = maxWidth - 2 * outlinePixels;
        std::vector<Line> lines = wrap(font, tokens, room);
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, line.width);
        }
        int height = TTF_FontLineSkip(font) * static_cast<int>(lines.size()) + 2 * outlinePixels;
        bool fits = widest <= room && height <= maxHeight;
        // At the smallest size the text is drawn even if it is still too large for the box.
        if (fits || pixelSize <= 6) {
            return compose(lines, style, pixelSize, outlinePixels);
        }
        size *= 0.92f;
    }
}

}  // namespace assetgen
