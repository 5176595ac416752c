/*
 * Sizes the scene to the director's window before the base node is initialised.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return Node::init();
}

}  // namespace engine
