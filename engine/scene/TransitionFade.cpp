/*
 * Runs a timed fade between two scenes and then hands over to the new one. The scheduled advance
 * adds up the time, and draw turns it into a choice of scene and a colour strength through
 * progress. Both scenes are held by reference from init until onExit.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/action/ActionInterval.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Director.h"
#include "engine/scene/DrawColor.h"

namespace engine {
namespace {

constexpr char kFadeKey[] = "TransitionFade.advance";

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

TransitionFade::~TransitionFade() = default;

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) {
        return false;
    }
    inScene_ = scene;
    outScene_ = Director::getInstance().getRunningScene();
    // Without an outgoing scene, the first half draws just the colour quad.
    if (outScene_ == inScene_) {
        outScene_ = nullptr;
    }
    duration_ = std::max(duration, 0.0f);
    color_ = color;
    return true;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    schedule([this](float dt) { advance(dt); }, 0, kFadeKey);
}

void TransitionFade::onExit() {
    Scene::onExit();
    // The scenes go as soon as the director has let go of the transition.
    outScene_ = nullptr;
    inScene_ = nullptr;
}

double TransitionFade::progress() const {
    return duration_ > 0 ? std::min(elapsed_ / duration_, 1.0) : 1.0;
}

void TransitionFade::advance(float dt) {
    elapsed_ += dt;
    // The margin lets a sum of frame times that ends a hair short of the duration count as
    // complete; finished_ limits the handover to one.
    if (finished_ || elapsed_ + ActionInterval::kTimeMargin < duration_) {
        return;
    }
    finished_ = true;
    unschedule(kFadeKey);
    Director::getInstance().replaceScene(inScene_.get());
}

void TransitionFade::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    double t = progress();
    bool firstHalf = t < 0.5;
    // The scene changes at t = 0.5, when the colour is at full strength and hides the switch; at t
    // = 0.25 and t = 0.75 the strength is 0.5.
    if (Scene* shown = firstHalf ? outScene_.get() : inScene_.get()) {
        shown->visit(renderer, transform, opacity);
    }
    // Into the colour over the first half, out of it over the second.
    auto cover = static_cast<float>(firstHalf ? t * 2 : (1 - t) * 2);
    QuadCommand quad;
    quad.transform = transform;
    quad.rect = Rect(0, 0, getContentSize().width, getContentSize().height);
    quad.color = drawColor(color_, cover * opacity);
    renderer.drawQuad(quad);
}

}  // namespace engine
