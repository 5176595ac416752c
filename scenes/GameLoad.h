#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}  // namespace engine

// The short loading screen between level selection and the battle: a logo over the level
// background while the battle's sprite sheets load, then a fade into the battle scene.
class GameLoad : public engine::Layer {
public:
    static constexpr float kLoadDelay = 0.2f;
    static constexpr float kFadeSeconds = 0.2f;

    static engine::Scene* createScene();
    static GameLoad* create();
    bool init() override;

    void toGamePlay(float dt);
    void preLoadSource();
    void onEnter() override;
    void onExit() override;

    GameLoad() = default;

protected:
    ~GameLoad() override;

private:
    static std::string logoPicture();

    engine::Size visibleSize_;
};
