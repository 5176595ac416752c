/*
 * Runs the frame loop and owns the change from one scene to the next. mainLoop calls runTick for
 * each tick and then drawScene; a scene waiting in nextScene_ is taken over by setNextScene
 * between a tick's callbacks and its pool drain. Each change raises sceneChanges_, which drawScene
 * copies after drawing, so comparing the two tells whether the running scene has been shown.
 */
#include "engine/base/Director.h"

#include <climits>

#include "engine/assets/TextureCache.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Renderer.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes released during exit still reach the scheduler and dispatcher.
    static Director* director = new Director();
    return *director;
}

Director::Director() {
    // INT_MIN sorts the action step ahead of updates with a higher priority value.
    scheduler_.scheduleUpdate([this](float dt) { actionManager_.update(dt); }, nullptr, INT_MIN,
                              false);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    designSize_ = {width, height};
}

Size Director::getFrameSize() const {
    return backend_ ? backend_->getFrameSize() : designSize_;
}

Vec2 Director::convertFramePointToDesign(const Vec2& framePoint) const {
    Size frame = getFrameSize();
    // A frame without area would divide by zero below, so the point comes back unconverted.
    if (frame.width <= 0 || frame.height <= 0) {
        return framePoint;
    }
    // Y is flipped as well as scaled: with a 1024x768 design in a 2048x1536 frame, (512, 384)
    // becomes (256, 576).
    return {framePoint.x * designSize_.width / frame.width,
            designSize_.height - framePoint.y * designSize_.height / frame.height};
}

void Director::runWithScene(Scene* scene) {
    if (!runningScene_) {
        nextScene_ = scene;
        setNextScene();
    } else {
        replaceScene(scene);
    }
}

void Director::replaceScene(Scene* scene) {
    // A second call before the switch overwrites the first, whose scene then never enters.
    nextScene_ = scene;
}

void Director::setNextScene() {
    // Holds the old scene through its exit calls, during which getRunningScene already returns the
    // new one.
    RefPtr<Scene> outgoing = std::move(runningScene_);
    runningScene_ = std::move(nextScene_);
    ++sceneChanges_;
    if (outgoing) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    if (runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    // Only a real restart zeroes the next step; calling this while running must not swallow a
    // frame's time.
    if (!animating_) {
        animating_ = true;
        nextDeltaIsZero_ = true;
    }
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        return;
    }
    const float restDt = dt;
    if (nextDeltaIsZero_) {
        dt = 0;
        nextDeltaIsZero_ = false;
    }
    mainThreadQueue_.runPending();
    // Read once, so a callback that changes the speed affects the next frame, while stopAnimation
    // ends the remaining ticks at once.
    const int ticks = ticksPerFrame_;
    for (int tick = 0; tick < ticks && animating_; ++tick) {
        // After a restart with dt 0.02 and three ticks, the steps are 0, 0.02 and 0.02.
        runTick(tick == 0 ? dt : restDt);
    }
    drawScene();
    ++totalFrames_;
    AutoreleasePool::getInstance().drain();
    TextureCache::getInstance().removeReleasedTextures();
}

void Director::runTick(float dt) {
    if (tickObserver_) {
        tickObserver_->beforeTick(totalTicks_);
    }
    if (!paused_) {
        float scaled = dt * scheduler_.getTimeScale();
        elapsedTime_ += scaled;
        scheduler_.update(scaled);
    }
    // Outside the pause check, so a paused game can still change scene, and after the scheduler's
    // update, so no scene is torn down while its callbacks are being walked.
    if (nextScene_) {
        setNextScene();
    }
    AutoreleasePool::getInstance().drain();
    if (tickObserver_) {
        tickObserver_->afterTick(totalTicks_);
    }
    // Raised last, so both observer calls of a tick get the same number, starting at 0.
    ++totalTicks_;
}

void Director::setTicksPerFrame(int ticks) {
    ticksPerFrame_ = ticks < 1 ? 1 : ticks;
}

void Director::drawScene() {
    if (!backend_ || !runningScene_ || !backend_->drawsFrames()) {
        return;
    }
    Renderer& renderer = backend_->getRenderer();
    renderer.beginFrame();
    visitRunningScene(renderer);
    renderer.endFrame();
    drawnSceneChange_ = sceneChanges_;
}

void Director::visitRunningScene(Renderer& renderer) {
    if (!runningScene_) {
        return;
    }
    renderer.resetDrawCounts();
    renderer.beginVisibleArea(Rect(getVisibleOrigin(), getVisibleSize()));
    runningScene_->visit(renderer, AffineTransform{}, 1.0f);
    renderer.endVisibleArea();
}

void Director::reset() {
    // Dropped first, so that a pending scene is never entered.
    nextScene_ = nullptr;
    hoverLocation_.reset();
    if (runningScene_) {
        RefPtr<Scene> outgoing = std::move(runningScene_);
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        outgoing->cleanup();
    }
    AutoreleasePool::getInstance().drain();
    mainThreadQueue_.clear();
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.setTouchObserver(nullptr);
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1.0f);
    // unscheduleAll also removed the action step registered by the constructor; without this,
    // actions would stand still after a reset.
    scheduler_.scheduleUpdate([this](float dt) { actionManager_.update(dt); }, nullptr, INT_MIN,
                              false);
    AutoreleasePool::getInstance().drain();
    paused_ = false;
    animating_ = true;
    nextDeltaIsZero_ = false;
    totalFrames_ = 0;
    ticksPerFrame_ = 1;
    totalTicks_ = 0;
    tickObserver_ = nullptr;
    elapsedTime_ = 0;
}

}  // namespace engine
