/*
 * Runs the ring of tower buttons on a building spot, from opening to purchase. The sprites and
 * buttons are made once in init, and a repeating check then sets each button's look from the
 * player's money and previews the kind being pressed or hovered. setSpot has to come before
 * showBuildMenu, because the button layout, the occupancy test and the new tower's place all
 * follow from the spot. Every purchase goes through buildTowerWithType, and closing hides only the
 * background, so the same menu can open again.
 */
#include "battle/TowerOptionBuild.h"

#include "battle/FrameNaming.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/InfoCard.h"
#include "battle/TolvaSoundUtil.h"
#include "battle/TowerBase.h"
#include "battle/TowerCard.h"
#include "battle/TowerKind.h"
#include "battle/TowerLayer.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionWidgets.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/base/Director.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "storage/TowerInfo.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr int kBuildSound = 17;
constexpr float kCloseMarkFrameDelay = 0.5f;
constexpr float kBuildEffectFrameDelay = 0.2f;
// A new tower starts at 0.75 of its drawn size: 63 wide where the full width is 84.
constexpr float kGrowFrom = 3 * 0.25f;
constexpr float kGrowSeconds = 0.2f;
// The card stands clear of the ring of buttons.
constexpr float kCardClearance = 110;

const char* buttonImageBase(int towerType) {
    switch (towerType) {
        case TowerKind::kArrow:
            return "home_archer";
        case TowerKind::kTurret:
            return "home_turret";
        case TowerKind::kThunder:
            return "home_thunder";
        // Any type other than the first three gets the venom pictures, so callers must keep to
        // known kinds.
        default:
            return "home_venom";
    }
}

std::string imageName(int towerType, const char* suffix) {
    return std::string(buttonImageBase(towerType)) + suffix + ".png";
}

}  // namespace

TowerOptionBuild* TowerOptionBuild::create() {
    return engine::createAutoreleased<TowerOptionBuild>();
}

bool TowerOptionBuild::init() {
    if (!Node::init()) {
        return false;
    }
    // The order matters: the regions are computed from visibleSize_, and the scheduled check uses
    // the circle and the card without a null test, so both must exist before it runs.
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    setRectValue();
    createBuildMenu();
    schedule([this](float dt) { changeMenuStatus(dt); }, 0, "changeMenuStatus");
    return true;
}

// Moves the menu and keeps the rectangle for the occupancy test. The buttons are not laid out
// again until showBuildMenu.
void TowerOptionBuild::setSpot(const engine::Rect& spot) {
    spot_ = spot;
    setPosition(spot.getMidX(), spot.getMidY());
}

void TowerOptionBuild::setRectValue() {
    regions_ = TowerOptionRegions(visibleSize_);
}

void TowerOptionBuild::createBuildMenu() {
    // The background comes first because the close mark and the button menu are its children and
    // centre themselves by its size; the animation comes last because it runs on the close mark.
    menuBg_ = engine::Sprite::createWithSpriteFrameName("home_build_bg.png");
    menuBg_->setPosition(0, 0);
    addChild(menuBg_);
    createCloseButton();
    createTowerMenu();
    createPreview();
    doAnimation(kCloseMarkFrameDelay);
}

void TowerOptionBuild::createPreview() {
    rangeCircle_ = engine::Sprite::createWithSpriteFrameName("home_tower_range.png");
    rangeCircle_->setVisible(false);
    // The circle and the card are children of this node, not of menuBg_, so hiding the background
    // does not hide them. They go when the next check finds the menu closed and passes -1 to
    // showPreview.
    addChild(rangeCircle_, -1);
    card_ = InfoCard::create();
    card_->setVisible(false);
    addChild(card_, 1);
}

int TowerOptionBuild::kindToPreview() const {
    if (!isMenuOpen()) {
        return -1;
    }
    // Pressed buttons get a loop of their own before the hover test, so a pressed kind wins even
    // over a hovered kind with a lower number.
    for (int towerType = 0; towerType < kKindCount; ++towerType) {
        if (auto* button = getTowerButton(towerType); button && button->isSelected()) {
            return towerType;
        }
    }
    const auto& hover = engine::Director::getInstance().getHoverLocation();
    if (!hover) {
        return -1;
    }
    for (int towerType = 0; towerType < kKindCount; ++towerType) {
        auto* button = getTowerButton(towerType);
        if (!button) {
            continue;
        }
        // The corner is converted to world space because the button lies inside the menu, the
        // background and this node, each with its own position.
        const engine::Vec2 corner = button->convertToWorldSpace({0, 0});
        if (engine::Rect(corner, button->getContentSize()).containsPoint(*hover)) {
            return towerType;
        }
    }
    return -1;
}

void TowerOptionBuild::showPreview(int towerType) {
    // Without this return the card would be rebuilt on every check. It also means the figures stay
    // as they were first shown until the previewed kind changes.
    if (towerType == previewKind_) {
        return;
    }
    previewKind_ = towerType;
    const bool shown = towerType >= 0;
    rangeCircle_->setVisible(shown);
    card_->setVisible(shown);
    if (!shown) {
        return;
    }
    auto* game = GameManager::getInstance();
    const TowerInfo info = game->getTowerInfo(towerType, 1);
    const float width = rangeCircle_->getContentSize().width;
    if (width > 0) {
        // Scales the picture so that half its width equals the range: a picture 200 wide and a
        // range of 150 give 150 / 100 = 1.5, a circle 300 across.
        rangeCircle_->setScale(static_cast<float>(info.fireRange) / (width * 0.5f));
    }
    // Only kinds from this level's waves are considered, so the card does not warn of monsters the
    // player will not meet here.
    const auto levelKinds =
        TowerCard::kindsInWaves(game->getCurrLevelMonsterList(), game->getCurrMonsterList());
    card_->setText(TowerCard::buildCardText(towerType, info,
                                            TowerCard::unhittableKinds(towerType, levelKinds),
                                            TolvaCommentUtil::getLanguageType()));
    // Placed in screen points, then brought into this menu's own space.
    const engine::Vec2 origin = convertToWorldSpace({0, 0});
    card_->placeBeside(origin, kCardClearance, {{0, 0}, visibleSize_});
    // A card placed at (410, 200) beside an origin of (300, 200) ends up at (110, 0) in this node.
    card_->setPosition(card_->getPosition() - origin);
}

void TowerOptionBuild::createCloseButton() {
    const engine::Size background = menuBg_->getContentSize();
    const engine::Vec2 centre(background.width * 0.5f, background.height * 0.5f);
    closeMark_ = engine::Sprite::createWithSpriteFrameName("home_tower_add_1.png");
    closeMark_->setPosition(centre);
    menuBg_->addChild(closeMark_);
    // The mark is only a picture; a clear button of the same size at the same centre takes the
    // press. Its callback holds a plain `this`, so the button must not outlive this node.
    auto* closeButton = TowerOptionWidgets::createClearButton(closeMark_->getContentSize(),
                                                              [this] { hiddenOptionTower(); });
    auto* closeMenu = engine::Menu::create();
    closeMenu->setPosition(centre);
    closeMenu->addChild(closeButton);
    menuBg_->addChild(closeMenu);
}

void TowerOptionBuild::createTowerMenu() {
    const engine::Size background = menuBg_->getContentSize();
    buttonMenu_ = engine::Menu::create();
    // With the menu at the middle of the background, button offsets count from the centre of the
    // ring.
    buttonMenu_->setPosition(background.width * 0.5f, background.height * 0.5f);
    menuBg_->addChild(buttonMenu_);
    for (int towerType = 0; towerType < kKindCount; ++towerType) {
        createTowerButton(towerType);
    }
    // placeButton skips a kind without a button, so all of them are created first. This layout
    // holds until showBuildMenu picks one for the spot's region.
    const auto& layout = TowerOptionRegions::layoutFor(TowerOptionRegions::Region::Default);
    placeButton(TowerKind::kArrow, layout.arrow);
    placeButton(TowerKind::kTurret, layout.turret);
    placeButton(TowerKind::kThunder, layout.thunder);
    placeButton(TowerKind::kVenom, layout.venom);
}

void TowerOptionBuild::createTowerButton(int towerType) {
    auto* button = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName(imageName(towerType, "")),
        engine::Sprite::createWithSpriteFrameName(imageName(towerType, "_on")),
        engine::Sprite::createWithSpriteFrameName(imageName(towerType, "_disabled")),
        [this, towerType](engine::Ref*) { buildTowerWithType(towerType); });
    // Buttons and labels share one parent and are found again by tag alone, so kLabelTagOffset
    // must keep the label tags clear of the button tags.
    buttonMenu_->addChild(button, 0, kArrowButtonTag + towerType);
    auto* label = TowerOptionWidgets::createPriceLabel(priceText(towerType));
    buttonMenu_->addChild(label, 0, kArrowButtonTag + towerType + kLabelTagOffset);
}

// Read once, when the label is made, so the level and tower records must be loaded before init.
std::string TowerOptionBuild::priceText(int towerType) const {
    if (towerType == TowerKind::kVenom && !isVenomOpen()) {
        return TowerOptionWidgets::lockText();
    }
    return std::to_string(getBuildSpendMoneyWithType(towerType));
}

bool TowerOptionBuild::isVenomOpen() const {
    return GameManager::getInstance()->getCurrLevelInfo().openTowerVenom != 0;
}

int TowerOptionBuild::getBuildSpendMoneyWithType(int towerType) const {
    return GameManager::getInstance()->getTowerInfo(towerType, 1).buildSpend;
}

engine::MenuItemSprite* TowerOptionBuild::getTowerButton(int towerType) const {
    if (!buttonMenu_) {
        return nullptr;
    }
    // The result is null if no child has the tag or the child is not a MenuItemSprite; callers
    // test for that.
    return dynamic_cast<engine::MenuItemSprite*>(
        buttonMenu_->getChildByTag(kArrowButtonTag + towerType));
}

void TowerOptionBuild::changeMenuStatus(float /*dt*/) {
    const int money = GameManager::getInstance()->getCurrLevelMoney();
    for (int towerType = 0; towerType < kKindCount; ++towerType) {
        bool affordable = money >= getBuildSpendMoneyWithType(towerType);
        if (towerType == TowerKind::kVenom) {
            affordable = affordable && isVenomOpen();
        }
        setButtonLook(towerType, affordable ? Look::Enabled : Look::Disabled);
    }
    // The preview does not depend on the look, so a kind that is locked or too dear still shows
    // its card and range.
    showPreview(kindToPreview());
}

void TowerOptionBuild::setButtonLook(int towerType, Look look) {
    auto& current = looks_[static_cast<std::size_t>(towerType)];
    auto* button = getTowerButton(towerType);
    // The stored look saves making new sprites on every check. A missing button returns before the
    // look is stored, so the pictures are still set once the button exists.
    if (current == look || !button) {
        return;
    }
    current = look;
    // Only the pictures change: the button stays pressable and refuses in buildTowerWithType.
    if (look == Look::Enabled) {
        button->setNormalImage(engine::Sprite::createWithSpriteFrameName(imageName(towerType, "")));
        button->setSelectedImage(
            engine::Sprite::createWithSpriteFrameName(imageName(towerType, "_on")));
    } else {
        button->setNormalImage(
            engine::Sprite::createWithSpriteFrameName(imageName(towerType, "_disabled")));
        // The pressed picture is replaced too, otherwise a refused button would light up under the
        // finger.
        button->setSelectedImage(
            engine::Sprite::createWithSpriteFrameName(imageName(towerType, "_disabled")));
    }
}

void TowerOptionBuild::doAnimation(float delayPerFrame) {
    closeMark_->runAction(
        engine::FrameAnimation::animate(FrameNaming::animationFrameNames("home_tower_add", 2),
                                        delayPerFrame, engine::Animation::kLoopForever));
}

void TowerOptionBuild::doBuildTowerAnimation(float delayPerFrame) {
    // The effect plays on the tower layer because this menu is hidden right after the build.
    engine::FrameAnimation::playOnceAt(TowerManager::getInstance()->getTowerLayer(),
                                       FrameNaming::animationFrameNames("home_buildtower", 4),
                                       getPosition(), delayPerFrame,
                                       TowerOptionWidgets::kEffectRaise);
}

void TowerOptionBuild::buildArcherTower() {
    buildTowerWithType(TowerKind::kArrow);
}

void TowerOptionBuild::buildTurretTower() {
    buildTowerWithType(TowerKind::kTurret);
}

void TowerOptionBuild::buildThunderTower() {
    buildTowerWithType(TowerKind::kThunder);
}

void TowerOptionBuild::buildVenomTower() {
    buildTowerWithType(TowerKind::kVenom);
}

void TowerOptionBuild::buildGuideArcherTower() {
    buildTowerWithType(TowerKind::kArrow);
}

// A refusal for money or a locked venom tower returns early and leaves the menu open; every other
// outcome closes it, even when nothing was built. The click sounds in all cases.
void TowerOptionBuild::buildTowerWithType(int towerType) {
    TolvaSoundUtil::playSound(kClickSound);
    auto* game = GameManager::getInstance();
    const TowerInfo info = game->getTowerInfo(towerType, 1);
    const bool known = info.id >= 1;
    // Money equal to the price is enough: 70 buys a tower that costs 70, 69 does not. An unknown
    // kind skips both refusals and goes on to close the menu.
    if (known && game->getCurrLevelMoney() < info.buildSpend) {
        return;
    }
    if (known && towerType == TowerKind::kVenom && !isVenomOpen()) {
        return;
    }
    const engine::Vec2 spot = getPosition();
    // A kind without a grade-1 record, or a spot already taken, builds nothing.
    TowerBase* tower = nullptr;
    if (known && !TowerManager::getInstance()->getTowerInSpot(spot_)) {
        tower = TowerBase::create(info);
    }
    if (tower) {
        TolvaSoundUtil::playSound(kBuildSound);
        // getTowerInSpot subtracts the same raise: a spot centred at y 100 puts the tower at 108.4
        // and its foot back at 100, inside the rectangle. A different offset here could make the
        // spot look free.
        tower->setPosition(spot.x, spot.y + TowerBase::kSpotRaise);
        tower->growToDrawnSize(kGrowFrom, kGrowSeconds);
        TowerManager::getInstance()->addTower(tower);
        doBuildTowerAnimation(kBuildEffectFrameDelay);
        // Sent only once a tower stands, and as a negative change: a price of 70 sends -70.
        GameEvents::send(GameEvents::MoneyChange{-info.buildSpend});
    }
    hiddenBuildMenu();
}

void TowerOptionBuild::hiddenOptionTower() {
    hiddenBuildMenu();
}

void TowerOptionBuild::hiddenBuildMenu() {
    menuBg_->setVisible(false);
}

void TowerOptionBuild::setTowerMenuPos() {
    // The spot is in map coordinates while the regions divide the screen, so the vertical scroll
    // is added first: y 900 with an offset of -300 is looked up at 600.
    const engine::Vec2 screenPoint(
        getPositionX(), getPositionY() + GameManager::getInstance()->getMapScrollOffset().y);
    const auto& layout = TowerOptionRegions::layoutFor(regions_.regionAt(screenPoint));
    placeButton(TowerKind::kArrow, layout.arrow);
    placeButton(TowerKind::kTurret, layout.turret);
    placeButton(TowerKind::kThunder, layout.thunder);
    placeButton(TowerKind::kVenom, layout.venom);
}

void TowerOptionBuild::placeButton(int towerType, TowerOptionRegions::Factors factors) {
    auto* button = getTowerButton(towerType);
    if (!button) {
        return;
    }
    const engine::Vec2 place = TowerOptionRegions::offsetFor(factors, menuBg_->getContentSize());
    button->setPosition(place);
    const engine::Size size = button->getContentSize();
    if (auto* label = buttonMenu_->getChildByTag(kArrowButtonTag + towerType + kLabelTagOffset)) {
        // The label is placed from the button's position and size, so it has to move with it: a
        // button of 100 by 100 at (0, 80) has its label at (6, 50).
        label->setPosition(place.x + size.width * 0.06f, place.y - size.height * 0.3f);
    }
}

void TowerOptionBuild::showBuildMenu() {
    menuBg_->setVisible(true);
    // The layout is chosen at each opening, since the spot or the map's scroll may have changed
    // since the last one.
    setTowerMenuPos();
}

bool TowerOptionBuild::isMenuOpen() const {
    // Both flags count, because closing hides only the background while this node may stay
    // visible. The null test covers a call before the background is made.
    return isVisible() && menuBg_ && menuBg_->isVisible();
}
