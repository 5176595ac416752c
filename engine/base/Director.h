#pragma once

#include <memory>
#include <optional>

#include "engine/action/ActionManager.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Scheduler.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Backend;
class Renderer;
class Scene;

enum class ResolutionPolicy { ExactFit };

// Watches the director's fixed ticks: a replay feeds its inputs before a tick and checks the
// battle after one. `tick` counts every tick run since start, paused or not.
class TickObserver {
public:
    virtual ~TickObserver() = default;
    virtual void beforeTick(unsigned long tick) = 0;
    virtual void afterTick(unsigned long tick) = 0;
};

// The main loop. One frame, mainLoop(dt): run the tasks posted to the main thread, then run the
// frame's ticks (one, or more when sped up), then draw once (unless the backend draws no frames).
// A tick: unless paused, advance callbacks and actions by dt times the time scale; switch to a
// pending scene; drain the autorelease pool. Pausing freezes callbacks and actions only: touches,
// events, posted tasks and drawing go on.
class Director {
public:
    static Director& getInstance();

    // The backend draws and reports the frame size; the director does not own it.
    void setBackend(Backend* backend) { backend_ = backend; }
    Backend* getBackend() const { return backend_; }
    bool hasOpenGLView() const { return backend_ != nullptr; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    // Under the exact-fit policy the whole design area is visible.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    Size getWinSize() const { return designSize_; }
    Size getFrameSize() const;
    // Maps a point of the window (pixels, origin top-left) to design points (origin bottom-left).
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    void runWithScene(Scene* scene);
    // The new scene replaces the running one at the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // Counts the changes of the running scene; with wasRunningSceneDrawn a window can tell when
    // the player first saw the scene that now takes the touches.
    unsigned getSceneChangeCount() const { return sceneChanges_; }
    // True once a frame showing the running scene has been drawn.
    bool wasRunningSceneDrawn() const { return drawnSceneChange_ == sceneChanges_; }
    // Visits the running scene for drawing as a frame does, culled to the visible area; the
    // caller begins and ends the renderer's frame.
    void visitRunningScene(Renderer& renderer);

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // One frame. Does nothing while the frame loop is stopped; the first frame after it restarts
    // advances time by 0 (its first tick; the others by dt).
    void mainLoop(float dt);
    // Draws the running scene as a frame does, when the backend draws frames (a window that
    // chooses which of its frames to draw calls it itself).
    void drawScene();
    unsigned getTotalFrames() const { return totalFrames_; }
    // Speed-up runs more ticks of the same dt per drawn frame, never a longer tick, so every
    // step-then-call-back chain keeps its timing. At least 1.
    void setTicksPerFrame(int ticks);
    int getTicksPerFrame() const { return ticksPerFrame_; }
    unsigned long getTotalTicks() const { return totalTicks_; }
    // Observed, not held; null for none.
    void setTickObserver(TickObserver* observer) { tickObserver_ = observer; }
    TickObserver* getTickObserver() const { return tickObserver_; }
    // Virtual time advanced by the scheduler so far, in seconds.
    double getElapsedTime() const { return elapsedTime_; }

    // Where a mouse pointer rests over the view, in design points; empty on a touch screen or
    // once the pointer has left. It is shown, never acted on: it is not a touch, and nothing a
    // replay must repeat may depend on it.
    void setHoverLocation(std::optional<Vec2> location) { hoverLocation_ = location; }
    const std::optional<Vec2>& getHoverLocation() const { return hoverLocation_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return eventDispatcher_; }
    MainThreadQueue& getMainThreadQueue() { return mainThreadQueue_; }

    // Ends the running scene and clears callbacks, actions, listeners and pending tasks, leaving
    // a director as at start (used between tests and at exit).
    void reset();

private:
    Director();
    void setNextScene();
    void runTick(float dt);

    Backend* backend_ = nullptr;
    Size designSize_{1024, 768};
    float contentScaleFactor_ = 1.0f;
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool paused_ = false;
    bool animating_ = true;
    bool nextDeltaIsZero_ = false;
    unsigned totalFrames_ = 0;
    unsigned sceneChanges_ = 0;
    unsigned drawnSceneChange_ = 0;
    int ticksPerFrame_ = 1;
    unsigned long totalTicks_ = 0;
    TickObserver* tickObserver_ = nullptr;
    double elapsedTime_ = 0;

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    MainThreadQueue mainThreadQueue_;
    std::optional<Vec2> hoverLocation_;
};

}  // namespace engine
