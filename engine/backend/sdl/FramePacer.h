#pragma once

namespace engine {

// Turns wall-clock time into whole frames of a fixed length. A long stall (a debugger, a window
// being dragged) is not replayed at once: at most `maxCatchUp` frames are due together and the
// rest of the stall is dropped.
class FramePacer {
public:
    FramePacer(double frameSeconds, int maxCatchUp);

    void start(double now);
    // The frames due by `now`, which count as run from then on.
    int takeDueFrames(double now);
    // How long until the next frame is due; 0 when one is due already.
    double secondsUntilNextFrame(double now) const;

private:
    long frameIndexAt(double now) const;

    double frameSeconds_;
    int maxCatchUp_;
    double origin_ = 0;
    long framesRun_ = 0;
};

}  // namespace engine
