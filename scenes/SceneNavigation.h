#pragma once

#include "ui/ScreenNavigation.h"

// The game's navigation: level selection is the scene of GameLevel.
class SceneNavigation : public ScreenNavigation {
public:
    void goToLevelSelection() override;
};
