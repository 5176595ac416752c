#pragma once

#include "ui/ModalScreenLayer.h"

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// Every level of the page is won: back to level selection, or play the page again from its
// first level (every level stays open, the page being marked as all passed).
class AllPassLayer : public ModalScreenLayer {
public:
    static constexpr int kSoundSuccess = 2;

    static AllPassLayer* create();
    bool init() override;

    void preLoadSource();
    void unLoadSource();
    void menuCreate();

    void toSelectLevel(engine::Ref* sender);
    void toPlayAgain(engine::Ref* sender);

    void onEnter() override;

    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItemSprite* getSelectLevelButton() const { return selectLevelButton_; }
    engine::MenuItemSprite* getReplayButton() const { return replayButton_; }

    AllPassLayer() = default;

private:
    engine::Sprite* panel_ = nullptr;                      // a child
    engine::MenuItemSprite* selectLevelButton_ = nullptr;  // in the menu
    engine::MenuItemSprite* replayButton_ = nullptr;       // in the menu
};
