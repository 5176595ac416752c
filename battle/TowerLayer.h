#pragma once

#include "engine/scene/Layer.h"

// The map layer the towers stand on, in map coordinates; it marks every building spot.
class TowerLayer : public engine::Layer {
public:
    static constexpr float kSpotMarkWidth = 84.0f;

    static TowerLayer* create();
    bool init() override;
    void onExit() override;
    void addTowerTarget();

    TowerLayer() = default;

protected:
    ~TowerLayer() override;

private:
    void unlinkFromManager();
};
