/*
 * Turns quads, texts and clips given in design points into batched SDL geometry. Between
 * beginFrame and endFrame, quads gather in vertices_ and indices_ under one texture, and flush
 * hands them to SDL whenever the texture or the clip changes, the picture is finished or the
 * pixels are read. The draw and clip calls also feed a fingerprint, and fingerprintFrame runs the
 * same calls for that value alone. On a software renderer, large textured quads are cut into a
 * grid before they join the batch.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/sdl/SdlTextureHandle.h"
#include "engine/base/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

SDL_Color toSdl(const Color4B& color) {
    return {color.r, color.g, color.b, color.a};
}

int roundToInt(float value) {
    return static_cast<int>(std::lround(value));
}

// SDL's software rasteriser (2.26) walks a textured triangle in 32-bit fixed point: once the
// triangle's doubled area in pixels times its span in texels passes about 2^29, the texel it
// computes lands outside the texture and the blit reads past the texture's pixels (a full-screen
// map from a 2048 x 3888 sheet is far beyond it). Triangles kept under a quarter of that are
// drawn right.
constexpr double kSoftwareTriangleBudget = 1 << 27;
// Past this many pieces a side, the quad covers thousands of screens: it is left out rather than
// handed to a rasteriser that would read outside its texture.
constexpr int kMaxPiecesPerSide = 64;

SDL_FPoint lerp(const SDL_FPoint& from, const SDL_FPoint& to, float share) {
    return {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
}

// A renderer whose info cannot be read counts as not software, and its quads are never split.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      splitsLargeTexturedQuads_(isSoftware(renderer)),
      alive_(std::make_shared<int>(0)),
      text_(renderer) {
    // Quads without a texture blend by the renderer's draw mode; textured ones by the mode set on
    // their own texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // The whole output, until setViewport narrows it.
    viewport_ = {0, 0, width, height};
}

SdlRenderer::~SdlRenderer() = default;

// The vertical scale stands for both directions. Text is rasterised at it and converted back to
// points with it; where the horizontal scale differs, cornersOf stretches the finished text like
// any other quad.
float SdlRenderer::pixelsPerPoint() const {
    return scaleY_;
}

void SdlRenderer::beginFrame() {
    designSize_ = Director::getInstance().getDesignResolutionSize();
    // An empty design size gives a scale of 1 instead of a division by zero.
    scaleX_ = designSize_.width > 0 ? static_cast<float>(viewport_.w) / designSize_.width : 1.0f;
    scaleY_ = designSize_.height > 0 ? static_cast<float>(viewport_.h) / designSize_.height : 1.0f;
    clips_.clear();
    batches_ = 0;
    fingerprint_.reset();
    // fingerprintFrame must start from the same placement, or its values could never equal those
    // of a drawn frame.
    fingerprint_.addPlacement(viewport_.x, viewport_.y, viewport_.w, viewport_.h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // SDL clears the whole output whatever the viewport is, so the bars around the design area
    // turn black as well.
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport_);
}

void SdlRenderer::finishFrame() {
    flush();
    if (overlay_) {
        // The overlay starts without any clip, even if the scene left one pushed.
        clips_.clear();
        applyClip();
        overlay_(*this);
        flush();
    }
}

void SdlRenderer::endFrame() {
    finishFrame();
    SDL_RenderPresent(renderer_);
    ++framesShown_;
    lastPresentTicks_ = SDL_GetTicks();
    // Comes after finishFrame has flushed: no batch is waiting for a text texture that may be
    // dropped here.
    text_.endFrame();
}

std::uint64_t SdlRenderer::fingerprintFrame(const std::function<void(Renderer&)>& draw) {
    // While this is set, the draw and clip calls return right after recording themselves, so
    // nothing is uploaded, batched or sent to SDL. The value replaces that of the last drawn frame
    // until the next beginFrame.
    fingerprintOnly_ = true;
    fingerprint_.reset();
    fingerprint_.addPlacement(viewport_.x, viewport_.y, viewport_.w, viewport_.h);
    draw(*this);
    if (overlay_) {
        overlay_(*this);
    }
    fingerprintOnly_ = false;
    return fingerprint_.value();
}

// Flips y, since SDL counts down from the top: with a design height of 768 and a scale of 2, y =
// 768 lands on 0 and y = 0 on 1536. The viewport's origin is not added, because SDL places
// geometry relative to the viewport.
SDL_FPoint SdlRenderer::toPixels(Vec2 world) const {
    return {world.x * scaleX_, (designSize_.height - world.y) * scaleY_};
}

// Rounds the edges rather than the size, so that rectangles sharing an edge share a pixel border.
// At scale 1.5, x from 1 to 3 becomes 2 to 5, and x from 3 to 5 becomes 5 to 8, with neither gap
// nor overlap.
SDL_Rect SdlRenderer::toPixelRect(const Rect& worldRect) const {
    int left = roundToInt(worldRect.getMinX() * scaleX_);
    int right = roundToInt(worldRect.getMaxX() * scaleX_);
    int top = roundToInt((designSize_.height - worldRect.getMaxY()) * scaleY_);
    int bottom = roundToInt((designSize_.height - worldRect.getMinY()) * scaleY_);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Transforms the four corners one by one, which keeps rotation and skew. The top corners take the
// rectangle's largest y, because world y points up.
SdlRenderer::Corners SdlRenderer::cornersOf(const AffineTransform& transform,
                                            const Rect& rect) const {
    return {toPixels(transform.apply({rect.getMinX(), rect.getMaxY()})),
            toPixels(transform.apply({rect.getMaxX(), rect.getMaxY()})),
            toPixels(transform.apply({rect.getMinX(), rect.getMinY()})),
            toPixels(transform.apply({rect.getMaxX(), rect.getMinY()}))};
}

// Returns the texture cached in the handle when that handle belongs to this renderer; otherwise
// uploads the pixels and replaces the handle. The handle is set after a failed upload too, with a
// null texture, so that the failure is remembered instead of being tried and logged at every draw.
SDL_Texture* SdlRenderer::textureOf(const Texture& texture) {
    auto* handle = dynamic_cast<SdlTextureHandle*>(texture.getHandle());
    if (handle && handle->belongsTo(this)) {
        return handle->getTexture();
    }
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          texture.getPixelsWide(), texture.getPixelsHigh());
    // Rows are tightly packed at four bytes a pixel: 2048 pixels make a pitch of 8192 bytes.
    if (uploaded && SDL_UpdateTexture(uploaded, nullptr, texture.getPixels().data(),
                                      texture.getPixelsWide() * 4) != 0) {
        SDL_DestroyTexture(uploaded);
        uploaded = nullptr;
    }
    if (uploaded) {
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
        // The device keeps its own copy: a picture read from a file need not stay in memory
        // twice, and is read again should another renderer want it.
        TextureCache::getInstance().releasePixels(const_cast<Texture&>(texture));
    } else {
        log("SdlRenderer: texture %s (%d x %d) cannot be uploaded: %s",
            texture.getPath().empty() ? "made in memory" : texture.getPath().c_str(),
            texture.getPixelsWide(), texture.getPixelsHigh(), SDL_GetError());
    }
    // The handle caches the pixels on the device; it is not part of the picture itself.
    const_cast<Texture&>(texture).setHandle(
        std::make_unique<SdlTextureHandle>(uploaded, this, alive_));
    return uploaded;
}

void SdlRenderer::addQuad(SDL_Texture* texture, const Corners& corners,
                          const Corners& textureCorners, const Color4B& color) {
    // applyClip sets no SDL clip for an empty area, so this test is what keeps such quads off the
    // screen.
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) {
        return;
    }
    if (texture != batchTexture_) {
        // Must run before batchTexture_ changes, because flush draws the waiting quads with it.
        // Null counts as a texture of its own here, so plain coloured quads batch together.
        flush();
        batchTexture_ = texture;
    }
    SDL_Color tint = toSdl(color);
    int pieces = splitsLargeTexturedQuads_ && texture
                     ? piecesPerSideFor(texture, corners, textureCorners)
                     : 1;
    if (pieces == 1) {
        appendQuad(corners, textureCorners, tint);
    } else if (pieces <= kMaxPiecesPerSide) {
        addQuadInPieces(corners, textureCorners, tint, pieces);
    }
}

// Four shared vertices and two triangles. The indices are offset by the vertices already waiting:
// the second quad of a batch uses 4, 5, 6 and 6, 5, 7.
void SdlRenderer::appendQuad(const Corners& corners, const Corners& textureCorners,
                             SDL_Color tint) {
    int first = static_cast<int>(vertices_.size());
    vertices_.push_back({corners.topLeft, tint, textureCorners.topLeft});
    vertices_.push_back({corners.topRight, tint, textureCorners.topRight});
    vertices_.push_back({corners.bottomLeft, tint, textureCorners.bottomLeft});
    vertices_.push_back({corners.bottomRight, tint, textureCorners.bottomRight});
    for (int index : {0, 1, 2, 2, 1, 3}) {
        indices_.push_back(first + index);
    }
}

// Finds the smallest grid that brings each triangle within the budget. A 2048 x 3888 texture over
// 1024 x 768 pixels has a doubled area of 786432 and a span of 3888, a load of about 22.8; its
// cube root is about 2.8, so 3 pieces a side are used, each with a load of about 0.84.
int SdlRenderer::piecesPerSideFor(SDL_Texture* texture, const Corners& corners,
                                  const Corners& textureCorners) const {
    int texelsWide = 0;
    int texelsHigh = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texelsWide, &texelsHigh);
    const SDL_FPoint& origin = corners.topLeft;
    double acrossX = corners.topRight.x - origin.x;
    double acrossY = corners.topRight.y - origin.y;
    double downX = corners.bottomLeft.x - origin.x;
    double downY = corners.bottomLeft.y - origin.y;
    // The cross product of two sides is the quad's area, which is twice that of one of its
    // triangles. Three corners are enough, since an affine transform keeps the quad a
    // parallelogram.
    double doubledArea = std::abs(acrossX * downY - acrossY * downX);
    const Corners& uv = textureCorners;
    // Both sides are added up because a picture turned in its texture changes u going down instead
    // of across; one of the two terms is then zero.
    double spanU = texelsWide * (std::abs(uv.topRight.x - uv.topLeft.x) +
                                 std::abs(uv.bottomLeft.x - uv.topLeft.x));
    double spanV = texelsHigh * (std::abs(uv.topRight.y - uv.topLeft.y) +
                                 std::abs(uv.bottomLeft.y - uv.topLeft.y));
    // k pieces a side divide the area by k * k and the span by k.
    double load = doubledArea * std::max(spanU, spanV) / kSoftwareTriangleBudget;
    // NaN would pass the comparisons below and reach the cast to int. The answer is one over the
    // limit, at which addQuad leaves the quad out.
    if (!std::isfinite(load)) {
        return kMaxPiecesPerSide + 1;
    }
    if (load <= 1) {
        return 1;
    }
    double pieces = std::ceil(std::cbrt(load));
    // Compared as a double, since a huge count would not fit an int.
    return pieces > kMaxPiecesPerSide ? kMaxPiecesPerSide + 1 : static_cast<int>(pieces);
}

// Cuts the quad and its texture area by the same grid. Neighbouring pieces compute a shared corner
// from the same column and row, so they meet exactly and the picture runs on across the seams.
void SdlRenderer::addQuadInPieces(const Corners& corners, const Corners& textureCorners,
                                  SDL_Color tint, int piecesPerSide) {
    auto pointAt = [piecesPerSide](const Corners& quad, int column, int row) {
        float across = static_cast<float>(column) / static_cast<float>(piecesPerSide);
        float down = static_cast<float>(row) / static_cast<float>(piecesPerSide);
        return lerp(lerp(quad.topLeft, quad.topRight, across),
                    lerp(quad.bottomLeft, quad.bottomRight, across), down);
    };
    auto pieceOf = [&pointAt](const Corners& quad, int column, int row) {
        return Corners{pointAt(quad, column, row), pointAt(quad, column + 1, row),
                       pointAt(quad, column, row + 1), pointAt(quad, column + 1, row + 1)};
    };
    for (int row = 0; row < piecesPerSide; ++row) {
        for (int column = 0; column < piecesPerSide; ++column) {
            appendQuad(pieceOf(corners, column, row), pieceOf(textureCorners, column, row), tint);
        }
    }
}

// Has to run before any change of SDL state that the waiting quads depend on. batchTexture_ is
// kept, so later quads of the same texture start the next batch without another flush.
void SdlRenderer::flush() {
    if (vertices_.empty()) {
        return;
    }
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::drawQuad(const QuadCommand& command) {
    // Invisible quads stay out of the fingerprint too, so a change in one does not call for a
    // redraw.
    if (command.color.a == 0) {
        return;
    }
    fingerprint_.addQuad(command);
    if (fingerprintOnly_) {
        return;
    }
    SDL_Texture* texture = nullptr;
    Corners uv{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    if (command.texture) {
        texture = textureOf(*command.texture);
        // Going on with null would draw a plain coloured rectangle in place of the picture.
        if (!texture) {
            return;
        }
        float width = static_cast<float>(command.texture->getPixelsWide());
        float height = static_cast<float>(command.texture->getPixelsHigh());
        const Rect& part = command.textureRect;
        // Texels become shares of the texture: a part from x = 512 to 768 in a texture 2048 wide
        // gives 0.25 and 0.375. The part is taken as it lies in the texture, turned or not.
        float u0 = part.getMinX() / width;
        float u1 = part.getMaxX() / width;
        float v0 = part.getMinY() / height;
        float v1 = part.getMaxY() / height;
        // Turned clockwise in the texture, the picture's top edge runs down the right side.
        uv = command.textureRotated ? Corners{{u1, v0}, {u1, v1}, {u0, v0}, {u0, v1}}
                                    : Corners{{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        // Flips come after the turn, so they mirror the picture as it is seen and not as it is
        // stored.
        if (command.flipX) {
            std::swap(uv.topLeft, uv.topRight);
            std::swap(uv.bottomLeft, uv.bottomRight);
        }
        if (command.flipY) {
            std::swap(uv.topLeft, uv.bottomLeft);
            std::swap(uv.topRight, uv.bottomRight);
        }
    }
    addQuad(texture, cornersOf(command.transform, command.rect), uv, command.color);
}

void SdlRenderer::drawText(const TextCommand& command) {
    // Either colour alone is enough to go on: text with a transparent fill can still show its
    // outline.
    if (command.color.a == 0 && command.style.outlineColor.a == 0) {
        return;
    }
    fingerprint_.addText(command);
    if (fingerprintOnly_) {
        return;
    }
    float scale = pixelsPerPoint();
    const SdlTextRenderer::Picture* picture = text_.render(command.style, command.text, scale);
    // The scale is a divisor below, so zero must not get past here.
    if (!picture || scale <= 0) {
        return;
    }
    const TextStyle& style = command.style;
    // Keeps room for the outline inside the box: an outline of 3 leaves 194 of 200 points for
    // aligning the text.
    float inset = style.outline ? static_cast<float>(std::max(0, style.outlineSize)) : 0.0f;
    Rect box(command.rect.getMinX() + inset, command.rect.getMinY() + inset,
             command.rect.size.width - 2 * inset, command.rect.size.height - 2 * inset);
    // Back from pixels to points: a picture 300 pixels wide at scale 1.5 takes 200 points.
    float width = static_cast<float>(picture->width) / scale;
    float height = static_cast<float>(picture->height) / scale;
    float x = style.alignment == TextAlignment::Left     ? box.getMinX()
              : style.alignment == TextAlignment::Center ? box.getMidX() - width / 2
                                                         : box.getMaxX() - width;
    float y = style.verticalAlignment == VerticalTextAlignment::Top ? box.getMaxY() - height
              : style.verticalAlignment == VerticalTextAlignment::Center
                  ? box.getMidY() - height / 2
                  : box.getMinY();
    const Corners whole{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    if (picture->outline && style.outlineColor.a > 0) {
        // The outline goes first, so that the fill covers its middle. It is larger on every side
        // by the same margin, which keeps the two concentric.
        float grow = static_cast<float>(picture->outlinePixels) / scale;
        Rect outlined(x - grow, y - grow, width + 2 * grow, height + 2 * grow);
        addQuad(picture->outline, cornersOf(command.transform, outlined), whole,
                style.outlineColor);
    }
    if (command.color.a > 0) {
        addQuad(picture->fill, cornersOf(command.transform, Rect(x, y, width, height)), whole,
                command.color);
    }
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    fingerprint_.addClip(worldRect);
    if (fingerprintOnly_) {
        return;
    }
    SDL_Rect clip = toPixelRect(worldRect);
    // Each entry is already cut by the one beneath it, so the top alone is the clip in force, and
    // popping restores the outer one. A clip from 80 to 150 inside one from 0 to 100 is stored as
    // 80 to 100. An empty overlap is stored as well, to keep pushes and pops paired.
    if (!clips_.empty()) {
        SDL_Rect inside{0, 0, 0, 0};
        clip = SDL_IntersectRect(&clips_.back(), &clip, &inside) ? inside : SDL_Rect{0, 0, 0, 0};
    }
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClip() {
    fingerprint_.addUnclip();
    if (fingerprintOnly_) {
        return;
    }
    // A pop without a push changes no clip, though the fingerprint records it.
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    // Quads already waiting were added under the old clip and must be drawn before it changes.
    flush();
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

Size SdlRenderer::measureText(const TextStyle& style, const std::string& text) {
    return text_.measure(style, text);
}

// Has to be called before the picture is presented, since SDL does not promise the back buffer's
// contents afterwards. Waiting quads are flushed first so that they are in the result.
Image SdlRenderer::readPixels() {
    flush();
    Image image;
    image.width = viewport_.w;
    image.height = viewport_.h;
    // The byte count is taken from the image, so its width and height must be set first. A
    // viewport without area leaves no pixels and ends as a failure below.
    image.pixels.resize(image.byteCount());
    SDL_Rect area{0, 0, viewport_.w, viewport_.h};
    if (image.pixels.empty() || SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32,
                                                     image.pixels.data(), viewport_.w * 4) != 0) {
        log("SdlRenderer: the picture cannot be read: %s", SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace engine
