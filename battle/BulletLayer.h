#pragma once

#include "engine/scene/Layer.h"

// The map layer the bullets fly on, in map coordinates, drawn above the monsters.
class BulletLayer : public engine::Layer {
public:
    static BulletLayer* create();
    bool init() override;
    void onExit() override;

    BulletLayer() = default;

protected:
    ~BulletLayer() override;

private:
    void unlinkFromManager();
};
