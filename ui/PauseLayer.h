#pragma once

#include "ui/ModalScreenLayer.h"

namespace engine {
class MenuItemSprite;
class Ref;
}  // namespace engine

// The pause screen: the battle stands still under it until the player goes on, restarts the
// level or leaves for level selection.
class PauseLayer : public ModalScreenLayer {
public:
    // The panel never takes more of the screen's height than this.
    static constexpr double kMaxPanelHeightShare = 0.98;

    static PauseLayer* create();
    bool init() override;

    void preLoadSource();
    void unLoadSource();
    void menuCreate();

    void toContiueGame(engine::Ref* sender);
    void toRestartGame(engine::Ref* sender);
    void toSelectLevel(engine::Ref* sender);

    void onEnter() override;
    void onExit() override;

    float getBgScale() const { return bgScale_; }
    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItemSprite* getContinueButton() const { return continueButton_; }
    engine::MenuItemSprite* getRestartButton() const { return restartButton_; }
    engine::MenuItemSprite* getSelectLevelButton() const { return selectLevelButton_; }

    PauseLayer() = default;

private:
    engine::MenuItemSprite* addCentredButton(const char* picture, float y, Callback callback);

    float bgScale_ = 1.0f;
    engine::Sprite* panel_ = nullptr;                      // a child
    engine::MenuItemSprite* continueButton_ = nullptr;     // in the menu
    engine::MenuItemSprite* restartButton_ = nullptr;      // in the menu
    engine::MenuItemSprite* selectLevelButton_ = nullptr;  // in the menu
};
