#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}  // namespace engine

// The short loading screen between level selection and the battle: a logo over the level
// background for a moment, then the battle's sprite sheets (BattleSheets) load and the screen
// fades into the battle scene, which removes them again when it is left.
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
