#pragma once

#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

// A frame animation: pictures shown one after another, each for the same time, a number of
// loops. A negative loop count plays without end; a count of 0 takes no time and ends on the
// last picture. A null frame (a picture missing from the
// cache) keeps its place and time and shows as an empty picture.
class Animation : public Ref {
public:
    static constexpr int kLoopForever = -1;

    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, int loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, int loops);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    std::size_t getFrameCount() const { return frames_.size(); }

    // Seconds each frame is shown.
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(int loops) { loops_ = loops; }
    int getLoops() const { return loops_; }
    bool isEndless() const { return loops_ < 0; }
    // Seconds of one loop.
    float getDuration() const;

    // Whether the sprite gets back the picture it had before, once the animation ends or stops.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    Animation() = default;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
