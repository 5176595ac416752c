/*
 * Swaps the director's scene for a newly created GameLevel scene.
 */
#include "scenes/SceneNavigation.h"

#include "engine/base/Director.h"
#include "scenes/GameLevel.h"

void SceneNavigation::goToLevelSelection() {
    engine::Director::getInstance().replaceScene(GameLevel::createScene());
}
