/*
 * Runs the ring menu of a standing tower: shows its range, prices and card, and carries out an
 * upgrade or a sale. The caller sets the tower and this node's position before showUpgradeMenu,
 * which works out the layout, the circle and the card from them. While a tower is set, a per-frame
 * check matches the upgrade button's picture to the grade, the level's cap and the money. Closing
 * hides the parts but keeps the tower; a sale lets go of it once its shrinking has ended. Money
 * moves by event, as a signed change.
 */
#include "battle/TowerOptionUpgrade.h"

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
#include "engine/action/CallFunc.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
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
constexpr int kSellSound = 18;
constexpr int kUpgradeSound = 20;
constexpr float kEffectFrameDelay = 0.2f;
// Comes to 0.75, the same fraction that kShrinkTo uses for a sale.
constexpr float kRegrowFrom = 3 * 0.25f;
constexpr float kRegrowSeconds = 0.2f;
constexpr float kShrinkTo = 0.75f;
constexpr float kShrinkSeconds = 0.1f;
// In background heights: on a background 200 high, a button's centre sits 88 above or below the
// middle.
constexpr double kButtonReach = 0.44;
constexpr float kCardClearance = 110;

// The amount is a change, not a balance: a tower priced 100 sends -100 when upgraded, and a sale
// sends its refund as a plus.
void sendMoneyChange(int money) {
    GameEvents::send(GameEvents::MoneyChange{money});
}

}  // namespace

TowerOptionUpgrade* TowerOptionUpgrade::create() {
    return engine::createAutoreleased<TowerOptionUpgrade>();
}

bool TowerOptionUpgrade::init() {
    if (!Node::init()) {
        return false;
    }
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    setRectValue();
    createUpgradeMenu();
    // Interval 0 runs the check on every frame, so the button follows money earned or spent while
    // the menu is open.
    schedule([this](float dt) { changeMenuStatus(dt); }, 0, "changeMenuStatus");
    return true;
}

void TowerOptionUpgrade::setRectValue() {
    regions_ = TowerOptionRegions(visibleSize_);
}

void TowerOptionUpgrade::createUpgradeMenu() {
    rangeCircle_ = engine::Sprite::createWithSpriteFrameName("home_tower_range.png");
    rangeCircle_->setVisible(false);
    addChild(rangeCircle_);
    menuBg_ = engine::Sprite::createWithSpriteFrameName("home_build_bg.png");
    menuBg_->setPosition(0, 0);
    menuBg_->setVisible(false);
    addChild(menuBg_);
    createCloseButton();
    createMenuButton();
    card_ = InfoCard::create();
    card_->setVisible(false);
    // Order 1 keeps the card above the range circle and the menu background.
    addChild(card_, 1);
}

void TowerOptionUpgrade::createCloseButton() {
    const engine::Size background = menuBg_->getContentSize();
    auto* closeButton = TowerOptionWidgets::createClearButton({kCloseButtonSize, kCloseButtonSize},
                                                              [this] { hiddenOptionMenu(); });
    auto* closeMenu = engine::Menu::create();
    // Menus are placed on the background's centre because their buttons' offsets are counted from
    // there.
    closeMenu->setPosition(background.width * 0.5f, background.height * 0.5f);
    closeMenu->addChild(closeButton);
    menuBg_->addChild(closeMenu);
}

void TowerOptionUpgrade::createMenuButton() {
    const engine::Size background = menuBg_->getContentSize();
    buttonMenu_ = engine::Menu::create();
    buttonMenu_->setPosition(background.width * 0.5f, background.height * 0.5f);
    menuBg_->addChild(buttonMenu_);

    auto* upgrade = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("home_upgrade.png"),
        engine::Sprite::createWithSpriteFrameName("home_upgrade_on.png"),
        engine::Sprite::createWithSpriteFrameName("home_upgrade_disabled.png"),
        [this](engine::Ref*) { upgradeTower(); });
    buttonMenu_->addChild(upgrade, 0, kUpgradeButtonTag);
    auto* sell = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("home_sellout.png"),
        engine::Sprite::createWithSpriteFrameName("home_sellout_on.png"), nullptr,
        [this](engine::Ref*) { destroyTower(); });
    buttonMenu_->addChild(sell, 0, kSellButtonTag);

    // Both labels start empty; setMoneyValue fills them each time the menu is shown.
    upgradeLabel_ = TowerOptionWidgets::createPriceLabel("");
    buttonMenu_->addChild(upgradeLabel_, 0, kUpgradeLabelTag);
    sellLabel_ = TowerOptionWidgets::createPriceLabel("");
    buttonMenu_->addChild(sellLabel_, 0, kSellLabelTag);

    // Starting places, upgrade above and sell below. setUpgradeMenuPos replaces them with the
    // layout of the screen region on each showing.
    placeButton(upgrade, upgradeLabel_, {0, kButtonReach});
    placeButton(sell, sellLabel_, {0, -kButtonReach});
}

engine::MenuItemSprite* TowerOptionUpgrade::getUpgradeButton() const {
    return buttonMenu_ ? dynamic_cast<engine::MenuItemSprite*>(
                             buttonMenu_->getChildByTag(kUpgradeButtonTag))
                       : nullptr;
}

engine::MenuItemSprite* TowerOptionUpgrade::getSellButton() const {
    return buttonMenu_
               ? dynamic_cast<engine::MenuItemSprite*>(buttonMenu_->getChildByTag(kSellButtonTag))
               : nullptr;
}

// Picks the upgrade button's look, testing the top grade first, then the level's cap, then the
// money. At the first two the price is hidden, as there is nothing to buy; with too little money
// it stays visible beside the greyed picture. This changes pictures only: doUpgradeTower makes its
// own checks when the button is pressed.
void TowerOptionUpgrade::changeMenuStatus(float /*dt*/) {
    if (!currTowerBase_) {
        return;
    }
    auto* game = GameManager::getInstance();
    const TowerInfo info = currTowerBase_->getCurrTowerInfo();
    const std::string language = TolvaCommentUtil::getLanguageType();
    if (info.towerGrade >= TowerInfo::kTopGrade) {
        const std::string image = "home_upgrade_disabled_max_" + language + ".png";
        setUpgradeLook(image, image);
        upgradeLabel_->setVisible(false);
    } else if (info.towerGrade >= game->getCurrLevelTowerGradeMax()) {
        const std::string image = "home_upgrade_lock_" + language + ".png";
        setUpgradeLook(image, image);
        upgradeLabel_->setVisible(false);
    } else {
        // Having exactly the price is enough: 100 money for a price of 100 shows the active
        // picture, matching the test in doUpgradeTower.
        if (game->getCurrLevelMoney() < info.updateSpend) {
            setUpgradeLook("home_upgrade_disabled.png", "home_upgrade_disabled.png");
        } else {
            setUpgradeLook("home_upgrade.png", "home_upgrade_on.png");
        }
        upgradeLabel_->setVisible(true);
    }
}

void TowerOptionUpgrade::setUpgradeLook(const std::string& normal, const std::string& selected) {
    // Pictures are swapped only when the look changes, not on every frame.
    const std::string look = normal + "|" + selected;
    auto* button = getUpgradeButton();
    if (look == upgradeLook_ || !button) {
        return;
    }
    // Stored only once the button is known to exist, so a look that could not be applied is tried
    // again on the next frame.
    upgradeLook_ = look;
    button->setNormalImage(engine::Sprite::createWithSpriteFrameName(normal));
    button->setSelectedImage(engine::Sprite::createWithSpriteFrameName(selected));
}

void TowerOptionUpgrade::hiddenOptionMenu() {
    hiddenUpgradeMenu();
}

// Hides the parts, not this node, and leaves currTowerBase_ set. showUpgradeMenu can therefore
// bring the menu back for the same tower.
void TowerOptionUpgrade::hiddenUpgradeMenu() {
    menuBg_->setVisible(false);
    rangeCircle_->setVisible(false);
    card_->setVisible(false);
}

void TowerOptionUpgrade::showCard() {
    if (!currTowerBase_) {
        card_->setVisible(false);
        return;
    }
    auto* game = GameManager::getInstance();
    const TowerInfo current = currTowerBase_->getCurrTowerInfo();
    // The card compares the present grade with the one above it; the level's cap is passed along
    // so that the comparison can take it into account.
    const TowerInfo next = game->getTowerInfo(current.towerType, current.towerGrade + 1);
    const TowerCard::Upgrade upgrade =
        TowerCard::upgradeOf(current, next, game->getCurrLevelTowerGradeMax());
    card_->setText(TowerCard::upgradeCardText(upgrade, TolvaCommentUtil::getLanguageType()));
    // Placed in screen points, then brought into this menu's own space.
    const engine::Vec2 origin = convertToWorldSpace({0, 0});
    card_->placeBeside(origin, kCardClearance, {{0, 0}, visibleSize_});
    // The card is a child of this node, so its screen place is made relative to the node's origin:
    // a card placed at (500, 300) with the origin at (400, 250) ends up at (100, 50).
    card_->setPosition(card_->getPosition() - origin);
    card_->setVisible(true);
}

void TowerOptionUpgrade::upgradeTower() {
    TolvaSoundUtil::playSound(kClickSound);
    doUpgradeTower();
}

// The tutorial's way in: the same upgrade as a press on the button, without the click sound.
void TowerOptionUpgrade::upgradeGuideTower() {
    doUpgradeTower();
}

// Upgrades by one grade if the money, the tower kind and both grade limits allow it. Too little
// money returns early and leaves the menu open; in the other cases, upgraded or not, control
// reaches the end and the menu closes.
void TowerOptionUpgrade::doUpgradeTower() {
    if (const engine::RefPtr<TowerBase> tower = currTowerBase_) {
        auto* game = GameManager::getInstance();
        // A copy taken before the upgrade, so the price charged below is unaffected by the tower's
        // change to its next grade.
        const TowerInfo current = tower->getCurrTowerInfo();
        if (game->getCurrLevelMoney() < current.updateSpend) {
            return;
        }
        const int type = current.towerType;
        const int grade = current.towerGrade;
        // The grade must lie below both limits: with a level cap of 2, a tower of grade 1 can go
        // to 2, but one of grade 2 stays as it is.
        if (TowerKind::isKnown(type) && grade >= 1 && grade < TowerInfo::kTopGrade &&
            grade < game->getCurrLevelTowerGradeMax()) {
            const TowerInfo next = game->getTowerInfo(type, grade + 1);
            // An entry without a positive id does not count as a grade, so the tower is left alone
            // and nothing is charged.
            if (next.id > 0) {
                TolvaSoundUtil::playSound(kUpgradeSound);
                tower->upgrade(next);
                tower->growToDrawnSize(kRegrowFrom, kRegrowSeconds);
                doBuildTowerAnimation(kEffectFrameDelay);
                // The price is that of the grade being left.
                sendMoneyChange(-current.updateSpend);
            }
        }
    }
    hiddenUpgradeMenu();
}

// Pays the refund and takes the tower out of the manager at once, while its node stays on the map
// for the 0.1 second shrink and is removed after it.
void TowerOptionUpgrade::destroyTower() {
    if (const engine::RefPtr<TowerBase> tower = currTowerBase_) {
        TolvaSoundUtil::playSound(kSellSound);
        sendMoneyChange(tower->getCurrTowerInfo().cancelGiveback);
        tower->stopFireAction();
        // Clears running actions such as the regrowth after an upgrade, which would otherwise go
        // on while the shrink changes the scale. It must come before the shrink is started, or it
        // would stop that too.
        tower->stopAllActions();
        TowerManager::getInstance()->removeTower(tower.get());
        doRemoveTowerAnimation(kEffectFrameDelay);
        // The callback holds both the menu and the tower, so neither can be destroyed before the
        // shrink has ended.
        const engine::RefPtr<TowerOptionUpgrade> menu(this);
        tower->runAction(engine::Sequence::create(
            engine::ScaleTo::create(kShrinkSeconds, tower->getScale() * kShrinkTo),
            engine::CallFunc::create([menu, tower] {
                tower->removeFromParentAndCleanup(true);
                // The menu may have been opened on another tower during the shrink; that newer
                // choice must not be cleared.
                if (menu->currTowerBase_ == tower) {
                    menu->currTowerBase_ = nullptr;
                }
            })));
    }
    hiddenUpgradeMenu();
}

void TowerOptionUpgrade::doBuildTowerAnimation(float delayPerFrame) {
    // Played on the tower layer, not in this menu, so the effect goes on when the menu is hidden.
    // It appears at this node's position, which the caller has set to the tower's centre.
    engine::FrameAnimation::playOnceAt(TowerManager::getInstance()->getTowerLayer(),
                                       FrameNaming::animationFrameNames("home_buildtower", 4),
                                       getPosition(), delayPerFrame,
                                       TowerOptionWidgets::kEffectRaise);
}

void TowerOptionUpgrade::doRemoveTowerAnimation(float delayPerFrame) {
    engine::FrameAnimation::playOnceAt(TowerManager::getInstance()->getTowerLayer(),
                                       FrameNaming::animationFrameNames("home_removetower", 4),
                                       getPosition(), delayPerFrame,
                                       TowerOptionWidgets::kEffectRaise);
}

void TowerOptionUpgrade::changeTowerFireRang() {
    if (!currTowerBase_) {
        return;
    }
    const float width = rangeCircle_->getContentSize().width;
    // Guards the division below against a picture without width.
    if (width > 0) {
        const float range = static_cast<float>(currTowerBase_->getCurrTowerInfo().fireRange);
        // Half the picture's width is taken as the circle's radius: a range of 150 on a picture
        // 200 wide gives a scale of 1.5.
        rangeCircle_->setScale(range / (width * 0.5f));
    }
    rangeCircle_->setVisible(true);
}

void TowerOptionUpgrade::setUpgradeMenuPos() {
    // The regions are in screen points, so the map's vertical scroll is added: a menu at y 900
    // with a scroll of -300 is looked up at 600.
    const engine::Vec2 screenPoint(
        getPositionX(), getPositionY() + GameManager::getInstance()->getMapScrollOffset().y);
    const auto& layout = TowerOptionRegions::layoutFor(regions_.regionAt(screenPoint));
    placeButton(getUpgradeButton(), upgradeLabel_, layout.upgrade);
    placeButton(getSellButton(), sellLabel_, layout.sell);
}

void TowerOptionUpgrade::placeButton(engine::Node* button, engine::Node* label,
                                     TowerOptionRegions::Factors factors) {
    if (!button) {
        return;
    }
    const engine::Vec2 place = TowerOptionRegions::offsetFor(factors, menuBg_->getContentSize());
    button->setPosition(place);
    const engine::Size size = button->getContentSize();
    if (label) {
        // The label hangs near the button's lower edge, a little left of its middle: for a button
        // of 80 by 60, that is 12 to the left and 27 down.
        label->setPosition(place.x - size.width * 0.15f, place.y - size.height * 0.45f);
    }
}

void TowerOptionUpgrade::setMoneyValue() {
    if (!currTowerBase_) {
        return;
    }
    const TowerInfo info = currTowerBase_->getCurrTowerInfo();
    upgradeLabel_->setString(std::to_string(info.updateSpend));
    sellLabel_->setString(std::to_string(info.cancelGiveback));
}

// The background is shown first, then the places, prices, circle and card are worked out afresh,
// as the tower or its position may have changed since the last showing.
void TowerOptionUpgrade::showUpgradeMenu() {
    menuBg_->setVisible(true);
    setUpgradeMenuPos();
    setMoneyValue();
    changeTowerFireRang();
    showCard();
}

bool TowerOptionUpgrade::isMenuOpen() const {
    // Both flags count: TowerOptionLayer hides the whole node, while the close button, an upgrade
    // or a sale hides only the background and the other parts.
    return isVisible() && menuBg_ && menuBg_->isVisible();
}
