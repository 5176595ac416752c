#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/backend/Renderer.h"

namespace engine {

// TrueType text for the SDL renderer: fonts by file and size, measurement in design points (one
// point a pixel, so layouts do not change with the window) and white glyph textures at the
// window's pixel size, tinted when drawn. Textures of texts not drawn for a while are dropped.
class SdlTextRenderer {
public:
    // Glyphs of one text, and of its outline when it has one; sizes in pixels. The outline
    // picture is larger than the fill by the outline's width on every side.
    struct Picture {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0;
        int height = 0;
        int outlinePixels = 0;
    };

    explicit SdlTextRenderer(SDL_Renderer* renderer);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    Size measure(const TextStyle& style, const std::string& text);
    // Null when the font cannot be read or the text has no glyphs.
    const Picture* render(const TextStyle& style, const std::string& text, float pixelsPerPoint);
    // Counts frames for the eviction of unused pictures.
    void endFrame();

private:
    using FontKey = std::pair<std::string, int>;
    // Text, font file, pixel size, wrap width in pixels, alignment, outline in pixels.
    using PictureKey = std::tuple<std::string, std::string, int, int, int, int>;
    struct CachedPicture {
        Picture picture;
        unsigned lastUsedFrame = 0;
    };

    TTF_Font* font(const std::string& fontFile, int pixelSize);
    // White glyphs, wrapped at `wrapPixels` (0: at line breaks only).
    SDL_Surface* renderSurface(TTF_Font* font, const std::string& text, int wrapPixels,
                               TextAlignment alignment, int outlinePixels);
    SDL_Texture* upload(SDL_Surface* surface);
    static void destroy(Picture& picture);
    void evictUnused();

    SDL_Renderer* renderer_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::set<std::string> missingFonts_;
    std::map<PictureKey, CachedPicture> pictures_;
    unsigned frame_ = 0;
};

}  // namespace engine
