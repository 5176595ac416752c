#pragma once

#include <cstdint>
#include <string>

#include "engine/backend/Renderer.h"
#include "engine/core/Fnv1a.h"

namespace engine {

// A 64-bit digest of what a frame hands its renderer, in order: two frames with the same digest
// put the same picture on the screen (a texture counts by its identity, not its pixels).
class FrameFingerprint {
public:
    void reset() { digest_.reset(); }
    void addQuad(const QuadCommand& command);
    void addText(const TextCommand& command);
    void addClip(const Rect& worldRect);
    void addUnclip();
    // Where on the window the picture goes.
    void addPlacement(int x, int y, int width, int height);
    std::uint64_t value() const { return digest_.value(); }

private:
    template <typename T>
    void mix(const T& value);
    void mixBytes(const void* bytes, std::size_t count);
    void mixTransform(const AffineTransform& transform);
    void mixRect(const Rect& rect);
    void mixColor(const Color4B& color);
    void mixText(const std::string& text);

    Fnv1a digest_;
};

}  // namespace engine
