/*
 * Counts the quads and texts it is given and, while recording, keeps copies of them. beginFrame
 * empties both, so one frame's results stay readable until the next begins. Text measurement
 * depends on the style and string alone.
 */
#include "engine/backend/headless/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

// Counts code points, not bytes, so Chinese texts measure like their glyph count.
std::size_t countCodePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !Utf8::isContinuation(static_cast<unsigned char>(c));
    }));
}

}  // namespace

void HeadlessRenderer::beginFrame() {
    quads_.clear();
    texts_.clear();
    clips_.clear();
    ++framesBegun_;
    submittedQuads_ = 0;
    submittedTexts_ = 0;
}

void HeadlessRenderer::drawQuad(const QuadCommand& command) {
    ++submittedQuads_;
    if (recording_) {
        quads_.push_back(command);
    }
}

void HeadlessRenderer::drawText(const TextCommand& command) {
    ++submittedTexts_;
    if (recording_) {
        texts_.push_back(command);
    }
}

void HeadlessRenderer::pushClip(const Rect& worldRect) {
    clips_.push_back(worldRect);
}

void HeadlessRenderer::popClip() {
    // Popping an empty vector is undefined, so an unmatched pop is ignored.
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

Size HeadlessRenderer::measureText(const TextStyle& style, const std::string& text) {
    float lineHeight = style.fontSize * 1.2f;
    float width = static_cast<float>(countCodePoints(text)) * style.fontSize * 0.6f;
    if (style.dimensions.width > 0) {
        // Ten code points at size 20 are about 120 wide; in a box 50 wide that makes ceil(2.4) = 3
        // lines, 72 high. Empty text still takes one line.
        float lines = std::max(1.0f, std::ceil(width / style.dimensions.width));
        return {style.dimensions.width, std::max(style.dimensions.height, lines * lineHeight)};
    }
    return {width, std::max(style.dimensions.height, lineHeight)};
}

}  // namespace engine
