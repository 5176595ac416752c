#pragma once

#include "engine/backend/Backend.h"
#include "engine/backend/headless/HeadlessRenderer.h"

namespace engine {

// A backend without a window, for tests, bots and benchmarks. It draws into its recording
// renderer unless told that nobody looks (setDrawing(false)).
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size frameSize = {2048, 1536}) : frameSize_(frameSize) {}

    Size getFrameSize() const override { return frameSize_; }
    void setFrameSize(Size frameSize) { frameSize_ = frameSize; }
    Renderer& getRenderer() override { return renderer_; }
    HeadlessRenderer& getHeadlessRenderer() { return renderer_; }
    bool drawsFrames() const override { return drawing_; }
    void setDrawing(bool drawing) { drawing_ = drawing; }

private:
    Size frameSize_;
    HeadlessRenderer renderer_;
    bool drawing_ = true;
};

}  // namespace engine
