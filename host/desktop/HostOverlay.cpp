/*
 * Runs a layer on top of the current scene and drives it from the main-thread queue. Entering the
 * scene starts a chain of posted ticks, each posting the next, and leaving it ends the chain. A
 * modal overlay also registers a touch listener for as long as it is in the scene.
 */
#include "host/desktop/HostOverlay.h"

#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace host {

HostOverlay::~HostOverlay() = default;

bool HostOverlay::init() {
    if (!Layer::init()) {
        return false;
    }
    setContentSize(engine::Director::getInstance().getVisibleSize());
    return true;
}

void HostOverlay::makeModal(uint8_t dimAlpha) {
    engine::Size size = getContentSize();
    // Sits at -1 so that children added at the default order are drawn above the dimming.
    addChild(engine::LayerColor::create({0, 0, 0, dimAlpha}, size.width, size.height), -1);
    // Only created here; onEnter registers it, so makeModal has to be called before show.
    blocker_ = engine::EventListenerTouchOneByOne::create();
    blocker_->setSwallowTouches(true);
    blocker_->onTouchBegan = [](engine::Touch*) { return true; };
}

bool HostOverlay::show() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) {
        return false;
    }
    scene->addChild(this, kZOrder);
    return true;
}

void HostOverlay::close() {
    // The scene may hold the last reference; the overlay outlives its own removal.
    engine::RefPtr<HostOverlay> keep(this);
    removeFromParentAndCleanup(true);
}

void HostOverlay::onEnter() {
    Layer::onEnter();
    if (blocker_) {
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            blocker_.get(), this);
    }
    postTick();
}

void HostOverlay::onExit() {
    // Makes a tick still in the queue stale, so leaving and re-entering does not leave two chains
    // running.
    ++generation_;
    if (blocker_) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(blocker_.get());
    }
    Layer::onExit();
}

void HostOverlay::postTick() {
    engine::RefPtr<HostOverlay> self(this);
    // The captured reference keeps the overlay alive while the tick waits in the queue.
    engine::Director::getInstance().getMainThreadQueue().post([self, generation = generation_] {
        if (!self->isRunning() || self->generation_ != generation) {
            return;
        }
        float dt = static_cast<float>(engine::Director::getInstance().getAnimationInterval());
        ++self->shownFrames_;
        self->tick(dt);
        // Checked again because tick may have closed the overlay.
        if (self->isRunning() && self->generation_ == generation) {
            self->postTick();
        }
    });
}

}  // namespace host
