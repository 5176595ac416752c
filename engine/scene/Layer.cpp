/*
 * Creates autoreleased layers that take the director's window size as their content size.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Director.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return Node::init();
}

}  // namespace engine
