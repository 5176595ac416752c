#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

// A level's tip, shown before the count-down on the levels that bring something new. It keeps
// every touch from the battle until its OK button starts the count-down.
class PromptLayer : public engine::LayerColor {
public:
    // The kind of tip that shows the animated hand.
    static constexpr int kHandPromptType = 1;

    static PromptLayer* create(int promptType);
    bool initWithPromptType(int promptType);

    virtual int getPromptType() const { return promptType_; }
    virtual void setPromptType(int promptType) { promptType_ = promptType; }

    void preLoadSource();
    void unLoadSource();
    void createTipUI();
    void toOK(engine::Ref* sender);

    void onExit() override;

    engine::Sprite* getPanel() const { return panel_; }
    engine::MenuItemSprite* getOkButton() const { return okButton_; }
    // Null for every kind but the hand's.
    engine::Sprite* getHand() const { return hand_; }

    PromptLayer() = default;

private:
    std::string sheetPath() const;

    engine::Size visibleSize_;
    int promptType_ = 0;
    engine::Sprite* panel_ = nullptr;             // a child
    engine::MenuItemSprite* okButton_ = nullptr;  // in the menu
    engine::Sprite* hand_ = nullptr;              // a child
};
