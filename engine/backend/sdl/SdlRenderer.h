#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/assets/Image.h"
#include "engine/backend/FrameFingerprint.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/sdl/SdlTextRenderer.h"

namespace engine {

// Draws the scene with an SDL renderer. Design points are stretched onto the viewport (the
// exact-fit policy), y up; quads go out as triangles through SDL_RenderGeometry, batched while
// they share a texture. Textures are uploaded the first time they are drawn and kept with the
// texture. The renderer is not owned.
class SdlRenderer : public Renderer {
public:
    using FrameOverlay = std::function<void(Renderer&)>;

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The part of the output the design area is stretched onto, in pixels.
    void setViewport(const SDL_Rect& viewport) { viewport_ = viewport; }
    const SDL_Rect& getViewport() const { return viewport_; }
    // Drawn over every frame just before it is shown.
    void setFrameOverlay(FrameOverlay overlay) { overlay_ = std::move(overlay); }

    void beginFrame() override;
    // Finishes the picture and shows it.
    void endFrame() override;
    // When the last frame was put on screen, in SDL's milliseconds.
    Uint32 getLastPresentTicks() const { return lastPresentTicks_; }
    // Finishes the picture without showing it, so that it can still be read.
    void finishFrame();
    void drawQuad(const QuadCommand& command) override;
    void drawText(const TextCommand& command) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    Size measureText(const TextStyle& style, const std::string& text) override;

    // The fingerprint of what `draw` and the overlay would put on the screen, taken without
    // drawing anything.
    std::uint64_t fingerprintFrame(const std::function<void(Renderer&)>& draw);
    // The fingerprint of the frame drawn last (from beginFrame on).
    std::uint64_t getFingerprint() const { return fingerprint_.value(); }
    // Frames shown (endFrame) since the renderer was made.
    unsigned long getFramesShown() const { return framesShown_; }

    // The viewport's pixels as drawn so far; empty on failure.
    Image readPixels();

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    SdlTextRenderer& getTextRenderer() { return text_; }
    // Draw calls handed to SDL in the last frame (benchmarks).
    unsigned getBatchCount() const { return batches_; }

private:
    struct Corners {
        SDL_FPoint topLeft, topRight, bottomLeft, bottomRight;
    };

    SDL_FPoint toPixels(Vec2 world) const;
    SDL_Rect toPixelRect(const Rect& worldRect) const;
    Corners cornersOf(const AffineTransform& transform, const Rect& rect) const;
    SDL_Texture* textureOf(const Texture& texture);
    void addQuad(SDL_Texture* texture, const Corners& corners, const Corners& textureCorners,
                 const Color4B& color);
    void appendQuad(const Corners& corners, const Corners& textureCorners, SDL_Color tint);
    void addQuadInPieces(const Corners& corners, const Corners& textureCorners, SDL_Color tint,
                         int piecesPerSide);
    int piecesPerSideFor(SDL_Texture* texture, const Corners& corners,
                         const Corners& textureCorners) const;
    void flush();
    void applyClip();
    float pixelsPerPoint() const;

    SDL_Renderer* renderer_;
    bool splitsLargeTexturedQuads_ = false;
    std::shared_ptr<const void> alive_;
    SdlTextRenderer text_;
    SDL_Rect viewport_{0, 0, 0, 0};
    Size designSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    std::vector<SDL_Rect> clips_;
    FrameOverlay overlay_;
    FrameFingerprint fingerprint_;
    bool fingerprintOnly_ = false;
    unsigned long framesShown_ = 0;

    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Uint32 lastPresentTicks_ = 0;
    unsigned batches_ = 0;
};

}  // namespace engine
