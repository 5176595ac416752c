#pragma once

#include <string>
#include <vector>

#include "engine/backend/Renderer.h"

namespace widgets_test {

// Keeps every drawing call in order, clips included, so tests can see what a clip encloses.
class DrawRecorder : public engine::Renderer {
public:
    struct Call {
        enum class Kind { Quad, Text, PushClip, PopClip };
        Kind kind;
        engine::Rect rect;  // the clip in world space, or the quad's world bounds
    };

    void drawQuad(const engine::QuadCommand& command) override {
        calls.push_back({Call::Kind::Quad, command.transform.applyToRect(command.rect)});
    }
    void drawText(const engine::TextCommand& command) override {
        calls.push_back({Call::Kind::Text, command.transform.applyToRect(command.rect)});
    }
    void pushClip(const engine::Rect& worldRect) override {
        calls.push_back({Call::Kind::PushClip, worldRect});
    }
    void popClip() override { calls.push_back({Call::Kind::PopClip, {}}); }
    engine::Size measureText(const engine::TextStyle&, const std::string&) override { return {}; }

    std::vector<Call> calls;
};

}  // namespace widgets_test
