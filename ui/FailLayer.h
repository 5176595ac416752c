#pragma once

#include "ui/ModalScreenLayer.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
}  // namespace engine
class InfoCard;

// The defeat screen: the level and the waves survived, and the way back into the level or out
// to level selection. The battle stands still under it.
class FailLayer : public ModalScreenLayer {
public:
    static constexpr int kSoundFail = 1;
    static constexpr int kMusicBattle = 12;

    static FailLayer* create();
    bool init() override;

    void preLoadSource();
    void unLoadSource();
    void menuCreate();

    void toReplay(engine::Ref* sender);
    void toSelectLevel(engine::Ref* sender);

    void onEnter() override;
    void onExit() override;

    engine::Sprite* getPanel() const { return panel_; }
    InfoCard* getSummaryCard() const { return summaryCard_; }
    engine::Label* getWaveLabel() const { return waveLabel_; }
    engine::Label* getLevelLabel() const { return levelLabel_; }
    engine::MenuItemSprite* getAgainButton() const { return againButton_; }
    engine::MenuItemSprite* getSelectLevelButton() const { return selectLevelButton_; }

    FailLayer() = default;

private:
    void createLabels();

    engine::Sprite* panel_ = nullptr;                      // a child
    InfoCard* summaryCard_ = nullptr;                      // a child
    engine::Label* waveLabel_ = nullptr;                   // a child
    engine::Label* levelLabel_ = nullptr;                  // a child
    engine::MenuItemSprite* againButton_ = nullptr;        // in the menu
    engine::MenuItemSprite* selectLevelButton_ = nullptr;  // in the menu
};
