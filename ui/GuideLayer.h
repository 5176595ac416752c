#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// The first-run tutorial over the battle: it points at the guide spot and at the build and
// upgrade buttons in turn, and each hit drives the tower menus through "event_tower_guide". It
// swallows every touch, so nothing else can be pressed until it ends with the count-down.
class GuideLayer : public engine::Layer {
public:
    static constexpr int kFinishedStep = 0;
    static constexpr int kLastStep = 4;
    // Where the build menu's arrow button and the upgrade menu's upgrade button lie from the
    // spot's centre, on the default layout of a 196-point menu background.
    static constexpr float kBuildButtonOffset = 58.8f;
    static constexpr float kUpgradeButtonRaise = 84.0f;

    static GuideLayer* create();
    bool init() override;

    void preLoadSource();
    void unLoadSource();
    void updateClickUI();
    void updateTipUI();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    void onExit() override;

    int getStep() const { return step_; }
    engine::Sprite* getCircle() const { return circle_; }
    engine::Sprite* getHand() const { return hand_; }
    engine::Sprite* getTip() const { return tip_; }

    // The map area that a touch must hit in `step`, for the guide spot `rect`.
    static engine::Rect hitAreaForStep(const engine::Rect& rect, int step);
    // Every hit area of the tutorial together, in map coordinates.
    static engine::Rect allHitAreas(const engine::Rect& rect);

    GuideLayer() = default;

private:
    static engine::Vec2 pointerOffsetForStep(int step);
    void sendTowerGuide(const engine::Rect& rect, int step) const;
    void finish();

    engine::Size visibleSize_;
    int step_ = 1;
    engine::Sprite* tip_ = nullptr;     // a child
    engine::Sprite* circle_ = nullptr;  // a child
    engine::Sprite* hand_ = nullptr;    // a child
};
