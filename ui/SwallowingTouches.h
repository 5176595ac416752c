#pragma once

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListener.h"

namespace engine {
class Touch;
}  // namespace engine

// A one-by-one touch listener at `layer`'s scene-graph priority that swallows the touches it
// claims and hands them to the layer's own onTouchBegan, onTouchMoved and onTouchEnded: how a
// modal screen keeps touches from what lies below it while its own menu, drawn above, still works.
template <typename Layer>
void listenSwallowingTouches(Layer* layer) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [layer](engine::Touch* touch) { return layer->onTouchBegan(touch); };
    listener->onTouchMoved = [layer](engine::Touch* touch) { layer->onTouchMoved(touch); };
    listener->onTouchEnded = [layer](engine::Touch* touch) { layer->onTouchEnded(touch); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, layer);
}
