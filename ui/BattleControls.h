#pragma once

class HomeControllerLayer;
class TowerOptionLayer;

// What the desktop's keys reach in a running battle: its tower menus and its HUD. The battle
// scene's layer offers it, so the keys find the battle without knowing the scene above them.
class BattleControls {
public:
    virtual ~BattleControls() = default;

    virtual TowerOptionLayer* getTowerOptionLayer() const = 0;
    virtual HomeControllerLayer* getHomeControllerLayer() const = 0;
};
