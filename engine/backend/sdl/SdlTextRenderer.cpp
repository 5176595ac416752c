/*
 * Rasterises texts with SDL_ttf and caches both the opened fonts and the finished textures. render
 * looks a text up by what shapes its glyphs, and on a miss goes through font, renderSurface and
 * upload; measure takes the same path as far as the surface, at one pixel a point. Failures are
 * cached as null entries, so they are not retried on every draw. endFrame drives a frame counter
 * by which unused pictures are evicted, while fonts stay open until destruction.
 */
#include "engine/backend/sdl/SdlTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/FileUtils.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Long enough that a label redrawn every frame never loses its picture, short enough that a
// counting label does not pile up pictures of every value it showed.
constexpr unsigned kFramesUnusedBeforeEviction = 120;
// Eviction runs only on multiples of this. A picture last used at frame 10 is 110 frames old at
// frame 120 and stays; at frame 180 it is 170 old and goes.
constexpr unsigned kFramesBetweenEvictions = 60;

int wrappedAlignOf(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Negative values become 0, which as a wrap width means no wrapping. A style with no width and an
// outline of 2 would otherwise give -4, a huge number once cast to Uint32.
int roundedPixels(float value) {
    return static_cast<int>(std::lround(std::max(0.0f, value)));
}

}  // namespace

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        log("SdlTextRenderer: the font engine did not start: %s", TTF_GetError());
    }
}

// Fonts have to be closed before TTF_Quit shuts the library down. Null entries stand for fonts
// that could not be opened.
SdlTextRenderer::~SdlTextRenderer() {
    for (auto& [key, cached] : pictures_) {
        destroy(cached.picture);
    }
    for (auto& [key, font] : fonts_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    TTF_Quit();
}

TTF_Font* SdlTextRenderer::font(const std::string& fontFile, int pixelSize) {
    FontKey key{fontFile, std::max(1, pixelSize)};
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    std::string path = FileUtils::getInstance().fullPathForFilename(fontFile);
    TTF_Font* opened = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), key.second);
    // insert reports true only the first time, so a missing file is logged once however many sizes
    // are asked for.
    if (!opened && missingFonts_.insert(fontFile).second) {
        log("SdlTextRenderer: font %s cannot be read%s%s", fontFile.c_str(),
            path.empty() ? "" : ": ", path.empty() ? "" : TTF_GetError());
    }
    fonts_[key] = opened;
    return opened;
}

// The glyphs are white so that tinting, which multiplies colours, gives exactly the tint.
SDL_Surface* SdlTextRenderer::renderSurface(TTF_Font* font, const std::string& text, int wrapPixels,
                                            TextAlignment alignment, int outlinePixels) {
    TTF_SetFontWrappedAlign(font, wrappedAlignOf(alignment));
    TTF_SetFontOutline(font, outlinePixels);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPixels));
    // The font is shared through the cache, and measure reads its height without setting an
    // outline first, so none may be left on it.
    TTF_SetFontOutline(font, 0);
    return surface;
}

// The text is laid out without its outline, which is then added on both sides: 50 x 20 with an
// outline of 2 measures 54 x 24. A fixed width of 200 wraps at 196 and is returned as 200. Empty
// text keeps the height of one line.
Size SdlTextRenderer::measure(const TextStyle& style, const std::string& text) {
    TTF_Font* measuring = font(style.fontFile, roundedPixels(style.fontSize));
    if (!measuring) {
        HeadlessRenderer estimate;
        return estimate.measureText(style, text);
    }
    float outline = style.outline ? static_cast<float>(std::max(0, style.outlineSize)) : 0.0f;
    int wrap = roundedPixels(style.dimensions.width - 2 * outline);
    float textWidth = 0;
    float textHeight = static_cast<float>(TTF_FontHeight(measuring));
    if (SDL_Surface* surface =
            text.empty() ? nullptr : renderSurface(measuring, text, wrap, style.alignment, 0)) {
        textWidth = static_cast<float>(surface->w);
        textHeight = static_cast<float>(surface->h);
        SDL_FreeSurface(surface);
    }
    float height = std::max(style.dimensions.height, textHeight + 2 * outline);
    if (style.dimensions.width > 0) {
        return {style.dimensions.width, height};
    }
    return {textWidth + 2 * outline, height};
}

// Takes over the surface and frees it even when no texture comes of it. Null passes through, so
// render can hand over a failed surface unchecked.
SDL_Texture* SdlTextRenderer::upload(SDL_Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    return texture;
}

// The result stays owned by the cache and is valid until an eviction in endFrame; adding other
// pictures to the map does not move it.
const SdlTextRenderer::Picture* SdlTextRenderer::render(const TextStyle& style,
                                                        const std::string& text,
                                                        float pixelsPerPoint) {
    int pixelSize = std::max(1, roundedPixels(style.fontSize * pixelsPerPoint));
    int outlinePixels =
        style.outline ? roundedPixels(static_cast<float>(style.outlineSize) * pixelsPerPoint) : 0;
    float outlinePoints = style.outline ? static_cast<float>(std::max(0, style.outlineSize)) : 0;
    // At 2.5 pixels a point, a width of 100 with an outline of 2 wraps at 96 * 2.5 = 240 pixels.
    // The key holds no colour, so one picture serves all tints.
    int wrap = roundedPixels((style.dimensions.width - 2 * outlinePoints) * pixelsPerPoint);
    PictureKey key{text,         style.fontFile, pixelSize, wrap, static_cast<int>(style.alignment),
                   outlinePixels};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.picture.fill ? &it->second.picture : nullptr;
    }
    // The entry is made before anything can fail, so a failed text is found above next time and
    // gives null.
    CachedPicture& cached = pictures_[key];
    cached.lastUsedFrame = frame_;
    TTF_Font* drawing = font(style.fontFile, pixelSize);
    if (!drawing || text.empty()) {
        return nullptr;
    }
    SDL_Surface* fill = renderSurface(drawing, text, wrap, style.alignment, 0);
    if (!fill) {
        return nullptr;
    }
    cached.picture.width = fill->w;
    cached.picture.height = fill->h;
    cached.picture.fill = upload(fill);
    if (outlinePixels > 0) {
        cached.picture.outline =
            upload(renderSurface(drawing, text, wrap, style.alignment, outlinePixels));
        cached.picture.outlinePixels = outlinePixels;
    }
    return cached.picture.fill ? &cached.picture : nullptr;
}

void SdlTextRenderer::destroy(Picture& picture) {
    if (picture.fill) {
        SDL_DestroyTexture(picture.fill);
    }
    if (picture.outline) {
        SDL_DestroyTexture(picture.outline);
    }
    picture = {};
}

void SdlTextRenderer::endFrame() {
    ++frame_;
    if (frame_ % kFramesBetweenEvictions == 0) {
        evictUnused();
    }
}

void SdlTextRenderer::evictUnused() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // Unsigned subtraction stays right when the counter wraps: last used 6 frames before the
        // wrap, a picture is 126 frames old at frame 120.
        if (frame_ - it->second.lastUsedFrame > kFramesUnusedBeforeEviction) {
            destroy(it->second.picture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
