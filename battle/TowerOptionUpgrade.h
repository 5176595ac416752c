#pragma once

#include <string>

#include "battle/TowerOptionRegions.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine
class InfoCard;
class TowerBase;

// The ring menu on a tower: upgrade with its price, sell with its refund, and the tower's range
// drawn as a circle, beside a card of the grade (n of the top grade), the next grade's figures
// against the current ones and the sale's refund.
class TowerOptionUpgrade : public engine::Node {
public:
    static constexpr int kUpgradeButtonTag = 14;
    static constexpr int kSellButtonTag = 15;
    static constexpr int kUpgradeLabelTag = 20;
    static constexpr int kSellLabelTag = 21;
    static constexpr float kCloseButtonSize = 84;

    static TowerOptionUpgrade* create();
    bool init() override;

    void setRectValue();
    void createUpgradeMenu();
    void createMenuButton();
    void changeMenuStatus(float dt);
    void hiddenOptionMenu();
    void upgradeTower();
    void upgradeGuideTower();
    void doUpgradeTower();
    void destroyTower();
    void doBuildTowerAnimation(float delayPerFrame);
    void doRemoveTowerAnimation(float delayPerFrame);
    void hiddenUpgradeMenu();
    void changeTowerFireRang();
    void setUpgradeMenuPos();
    void setMoneyValue();
    void showUpgradeMenu();
    TowerBase* getCurrTowerBase() const { return currTowerBase_.get(); }
    void setCurrTowerBase(TowerBase* tower) { currTowerBase_ = tower; }

    // Open means shown with its background.
    bool isMenuOpen() const;
    engine::Sprite* getMenuBackground() const { return menuBg_; }
    engine::Sprite* getRangeCircle() const { return rangeCircle_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }
    engine::MenuItemSprite* getUpgradeButton() const;
    engine::MenuItemSprite* getSellButton() const;
    engine::Label* getUpgradePriceLabel() const { return upgradeLabel_; }
    engine::Label* getSellPriceLabel() const { return sellLabel_; }
    InfoCard* getCard() const { return card_; }

    TowerOptionUpgrade() = default;

private:
    void createCloseButton();
    void showCard();
    void setUpgradeLook(const std::string& normal, const std::string& selected);
    void placeButton(engine::Node* button, engine::Node* label,
                     TowerOptionRegions::Factors factors);

    // Held while the menu points at it, so a tower that is sold or cleared cannot dangle here.
    engine::RefPtr<TowerBase> currTowerBase_;
    engine::Sprite* menuBg_ = nullptr;       // a child
    engine::Sprite* rangeCircle_ = nullptr;  // a child
    engine::Size visibleSize_;
    engine::Menu* buttonMenu_ = nullptr;  // a child of the background
    engine::Label* upgradeLabel_ = nullptr;
    engine::Label* sellLabel_ = nullptr;
    InfoCard* card_ = nullptr;  // a child
    TowerOptionRegions regions_;
    std::string upgradeLook_;
};
