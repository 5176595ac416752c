#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

// The "3, 2, 1, go" between the opening and the first wave. From its creation it keeps every
// touch away from the battle below; at the end of the count-down it removes itself and tells the
// battle scene to start spawning.
class CountDownLayer : public engine::Layer {
public:
    static constexpr float kNum2Delay = 1.0f;
    static constexpr float kNum1Delay = 2.0f;
    static constexpr float kGoDelay = 3.0f;
    static constexpr float kStartGameDelay = 3.5f;
    // The number shown for "go".
    static constexpr int kGoNum = 4;

    static CountDownLayer* create();
    bool init() override;

    void registerNoTouch();
    void startCountDown();

    void runNum3(float dt);
    void runNum2(float dt);
    void runNum1(float dt);
    void runGo(float dt);
    void startGame(float dt);
    void runNum(int num);
    void runCircle();

    // Null until the count-down starts.
    engine::Sprite* getTimerBg() const { return timerBg_; }

    CountDownLayer() = default;

private:
    engine::Size visibleSize_;
    engine::Sprite* timerBg_ = nullptr;  // a child
};
