#pragma once

#include <string>
#include <vector>

#include "engine/backend/Renderer.h"

namespace engine {

// Draws nothing. Counts what it was given in the last frame, and measures text with fixed
// glyph proportions so layouts come out the same everywhere.
class HeadlessRenderer : public Renderer {
public:
    void beginFrame() override;
    void drawQuad(const QuadCommand& command) override;
    void drawText(const TextCommand& command) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    Size measureText(const TextStyle& style, const std::string& text) override;

    std::size_t quadCount() const { return quads_.size(); }
    std::size_t textCount() const { return texts_.size(); }
    const std::vector<QuadCommand>& quads() const { return quads_; }
    const std::vector<TextCommand>& texts() const { return texts_; }
    // Quads and texts drawn in the last frame, kept or not.
    std::size_t submittedQuads() const { return submittedQuads_; }
    std::size_t submittedTexts() const { return submittedTexts_; }
    std::size_t framesBegun() const { return framesBegun_; }
    // Set to keep only counts (benchmarks).
    void setRecording(bool recording) { recording_ = recording; }

private:
    std::vector<QuadCommand> quads_;
    std::vector<TextCommand> texts_;
    std::vector<Rect> clips_;
    std::size_t submittedQuads_ = 0;
    std::size_t submittedTexts_ = 0;
    std::size_t framesBegun_ = 0;
    bool recording_ = true;
};

}  // namespace engine
