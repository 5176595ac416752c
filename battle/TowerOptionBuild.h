#pragma once

#include <array>
#include <string>

#include "battle/TowerOptionRegions.h"
#include "engine/scene/Node.h"

class InfoCard;
namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

// The ring menu on an empty building spot: one button per tower kind with its price, laid out
// so that it stays on screen and clear of the HUD near the edges. The kind under the mouse
// pointer, or the button held down on a touch screen (it builds when let go), shows its range
// circle round the spot and a card of its figures, its part and the level's monsters it cannot
// hit.
class TowerOptionBuild : public engine::Node {
public:
    static constexpr int kArrowButtonTag = 10;
    static constexpr int kTurretButtonTag = 11;
    static constexpr int kThunderButtonTag = 12;
    static constexpr int kVenomButtonTag = 13;
    // A price label's tag is its button's tag plus this.
    static constexpr int kLabelTagOffset = 6;
    static constexpr int kKindCount = 4;

    static TowerOptionBuild* create();
    bool init() override;

    void createBuildMenu();
    void setRectValue();
    void createTowerMenu();
    void changeMenuStatus(float dt);
    void doAnimation(float delayPerFrame);
    void doBuildTowerAnimation(float delayPerFrame);
    int getBuildSpendMoneyWithType(int towerType) const;
    void buildArcherTower();
    void buildTurretTower();
    void buildThunderTower();
    void buildVenomTower();
    void buildGuideArcherTower();
    void buildTowerWithType(int towerType);
    void hiddenOptionTower();
    void hiddenBuildMenu();
    void setTowerMenuPos();
    void showBuildMenu();
    // Stands the menu on the centre of a free building spot; a tower built from it takes that spot.
    void setSpot(const engine::Rect& spot);

    // Open means shown with its background.
    bool isMenuOpen() const;
    engine::Sprite* getMenuBackground() const { return menuBg_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }
    engine::MenuItemSprite* getTowerButton(int towerType) const;
    // The kind whose card and circle show; -1 for none.
    int getPreviewKind() const { return previewKind_; }
    engine::Sprite* getRangeCircle() const { return rangeCircle_; }
    InfoCard* getCard() const { return card_; }

    TowerOptionBuild() = default;

private:
    enum class Look { Unset, Enabled, Disabled };

    void createCloseButton();
    void createTowerButton(int towerType);
    std::string priceText(int towerType) const;
    bool isVenomOpen() const;
    void setButtonLook(int towerType, Look look);
    void placeButton(int towerType, TowerOptionRegions::Factors factors);
    void createPreview();
    // The held button's kind, else the hovered one's, else -1.
    int kindToPreview() const;
    void showPreview(int towerType);

    engine::Sprite* menuBg_ = nullptr;     // a child
    engine::Sprite* closeMark_ = nullptr;  // a child of the background
    engine::Size visibleSize_;
    engine::Menu* buttonMenu_ = nullptr;  // a child of the background
    TowerOptionRegions regions_;
    std::array<Look, kKindCount> looks_{};
    engine::Rect spot_;
    int previewKind_ = -1;
    engine::Sprite* rangeCircle_ = nullptr;  // a child
    InfoCard* card_ = nullptr;               // a child
};
