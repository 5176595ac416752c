/*
 * Turns a touch on the battle map into a bomb drop, an upgrade menu, a build menu, a monster's
 * card or a short prohibit mark. The screen point is first shifted by the map scroll into map
 * points, then tested for those cases in that order, and the first match ends the search. Opening
 * either menu hides the other one, the prohibit mark and the monster card. A timer keeps the card
 * in step with its monster, and tutorial events reach the same menus without a touch.
 */
#include "battle/TowerOptionLayer.h"

#include <algorithm>

#include "battle/BombAimRing.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/ImmuneMarks.h"
#include "battle/InfoCard.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterCard.h"
#include "battle/MonsterManager.h"
#include "battle/TolvaSoundUtil.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionUpgrade.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/Sprite.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr int kProhibitSound = 19;
constexpr float kProhibitFadeIn = 0.1f;
constexpr float kProhibitFadeOut = 1.0f;
constexpr float kMonsterCardWidth = 240;
constexpr float kMonsterCardClearance = 40;
// Seconds between two updates of the card's text and place, so both may lag behind the monster by
// up to a quarter of a second.
constexpr float kMonsterCardRefresh = 0.25f;

// The values of TowerGuide::step that guideTowerEvent acts on; it ignores other numbers.
enum GuideStep {
    kGuideOpenBuild = 1,
    kGuideBuild = 2,
    kGuideOpenUpgrade = 3,
    kGuideUpgrade = 4,
};

engine::Vec2 centreOf(const engine::Rect& rect) {
    return {rect.getMidX(), rect.getMidY()};
}

}  // namespace

TowerOptionLayer* TowerOptionLayer::create() {
    return engine::createAutoreleased<TowerOptionLayer>();
}

bool TowerOptionLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    prohibit_ = engine::Sprite::createWithSpriteFrameName("home_prohibit.png");
    prohibit_->setVisible(false);
    addChild(prohibit_);
    buildMenu_ = TowerOptionBuild::create();
    buildMenu_->setVisible(false);
    addChild(buildMenu_);
    upgradeMenu_ = TowerOptionUpgrade::create();
    upgradeMenu_->setVisible(false);
    addChild(upgradeMenu_);
    immuneMarks_ = ImmuneMarks::create();
    addChild(immuneMarks_);
    bombAimRing_ = BombAimRing::create();
    addChild(bombAimRing_);
    monsterCard_ = InfoCard::create(kMonsterCardWidth);
    monsterCard_->setVisible(false);
    // Order 1 draws the card above the siblings added with the default order.
    addChild(monsterCard_, 1);
    // Runs for the layer's whole life; refreshMonsterCard returns at once while no monster is
    // held.
    schedule([this](float /*dt*/) { refreshMonsterCard(); }, kMonsterCardRefresh,
             "refreshMonsterCard");
    registerNotifyEvent();
    touchListener();
    return true;
}

TowerOptionLayer::~TowerOptionLayer() = default;

void TowerOptionLayer::registerNotifyEvent() {
    // A second call while still registered adds nothing, so one tutorial event is not handled
    // twice.
    if (listeners_.empty()) {
        listeners_.on(this, &TowerOptionLayer::guideTowerEvent);
    }
}

// Only our own listener: a newer battle's layer may already listen to the tutorial.
void TowerOptionLayer::unRegisterNotifyEvent() {
    listeners_.removeAll();
}

void TowerOptionLayer::touchListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch) {
        // Wheel input arrives as a touch with its own id. It is turned away here, so turning the
        // wheel opens no menu and flashes no mark.
        return touch->getId() != engine::Touch::kWheelTouchId && onTouchBegan(touch->getLocation());
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void TowerOptionLayer::onEnter() {
    Layer::onEnter();
}

void TowerOptionLayer::onExit() {
    unRegisterNotifyEvent();
    Layer::onExit();
}

// Claims the touch on each path. Towers, spots and monsters are compared in map points: a touch at
// (500, 400) with a scroll offset of (0, -100) is tested at (500, 500).
bool TowerOptionLayer::onTouchBegan(const engine::Vec2& location) {
    auto* game = GameManager::getInstance();
    const engine::Vec2 point = location - game->getMapScrollOffset();
    // An aimed bomb comes before everything else, so a touch on a tower or a spot drops the bomb
    // there instead of opening a menu.
    if (game->getIsBombBeingAimed()) {
        game->setIsInUseBombAndTouch(true);
        GameEvents::send(GameEvents::UseSkill{GameEvents::SkillType::DropBomb, point});
        return true;
    }
    // Towers are tested before spots, so a touch on a part of the tower that reaches beyond its
    // spot still opens its upgrade menu.
    if (TowerBase* tower = towerAt(point)) {
        TolvaSoundUtil::playSound(kClickSound);
        openUpgradeMenu(tower);
        return true;
    }
    if (openSpotAt(point)) {
        return true;
    }
    // Where nothing can be built, a monster under the touch is what the player meant.
    if (MonsterBase* monster = monsterAt(point)) {
        TolvaSoundUtil::playSound(kClickSound);
        hideMenus();
        showMonsterCard(monster);
        return true;
    }
    showProhibit(point);
    return true;
}

// Where monsters overlap, the first living one in the manager's order wins. A dead one may still
// be listed, hence the check.
MonsterBase* TowerOptionLayer::monsterAt(const engine::Vec2& point) const {
    for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
        if (!monster->getIsDead() && monster->getBoundingBox().containsPoint(point)) {
            return monster.get();
        }
    }
    return nullptr;
}

void TowerOptionLayer::showMonsterCard(MonsterBase* monster) {
    cardMonster_ = monster;
    monsterCard_->setVisible(true);
    // Fills in the text and place at once instead of leaving old ones up until the next timer
    // tick.
    refreshMonsterCard();
}

void TowerOptionLayer::refreshMonsterCard() {
    if (!cardMonster_) {
        return;
    }
    const auto& listed = MonsterManager::getInstance()->getMonsterVec();
    // The reference held here keeps a monster's object alive after it has left the manager's list,
    // so being alive is not enough: it must also still be listed.
    const bool present = std::find(listed.begin(), listed.end(), cardMonster_) != listed.end();
    if (!present || cardMonster_->getIsDead()) {
        hideMonsterCard();
        return;
    }
    monsterCard_->setText(MonsterCard::textFor(*cardMonster_, TolvaCommentUtil::getLanguageType()));
    // Placed in screen points beside the monster, then brought back onto the map.
    const engine::Vec2 scroll = GameManager::getInstance()->getMapScrollOffset();
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    monsterCard_->placeBeside(cardMonster_->getPosition() + scroll, kMonsterCardClearance,
                              {{0, 0}, screen});
    // The card is a child of this scrolled layer, so the offset added for the screen placement is
    // taken off again. With a scroll of (0, -400), a monster at map (300, 900) is treated as
    // screen (300, 500), and the card's y then gets its 400 back.
    monsterCard_->setPosition(monsterCard_->getPosition() - scroll);
}

void TowerOptionLayer::hideMonsterCard() {
    cardMonster_ = nullptr;
    monsterCard_->setVisible(false);
}

TowerBase* TowerOptionLayer::towerAt(const engine::Vec2& point) const {
    for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
        if (tower->getBoundingBox().containsPoint(point)) {
            return tower.get();
        }
    }
    return nullptr;
}

// Returns true for a taken spot as well as a free one; false means that no spot holds the point,
// and lets onTouchBegan go on to the monsters.
bool TowerOptionLayer::openSpotAt(const engine::Vec2& point) {
    for (const engine::Rect& spot : GameManager::getInstance()->getTowerRectVec()) {
        if (!spot.containsPoint(point)) {
            continue;
        }
        TolvaSoundUtil::playSound(kClickSound);
        // A taken spot leads to its tower, so no second tower can be built on it.
        if (TowerBase* standing = TowerManager::getInstance()->getTowerInSpot(spot)) {
            openUpgradeMenu(standing);
        } else {
            openBuildMenu(spot);
        }
        return true;
    }
    return false;
}

void TowerOptionLayer::openBuildMenu(const engine::Rect& spot) {
    buildMenu_->setSpot(spot);
    buildMenu_->setVisible(true);
    buildMenu_->showBuildMenu();
    upgradeMenu_->setVisible(false);
    prohibit_->setVisible(false);
    hideMonsterCard();
}

void TowerOptionLayer::openUpgradeMenu(TowerBase* tower) {
    upgradeMenu_->setCurrTowerBase(tower);
    // Must come before showUpgradeMenu, which picks the button layout and the card's place from
    // this position.
    upgradeMenu_->setPosition(centreOf(tower->getBoundingBox()));
    upgradeMenu_->setVisible(true);
    upgradeMenu_->showUpgradeMenu();
    buildMenu_->setVisible(false);
    prohibit_->setVisible(false);
    hideMonsterCard();
}

void TowerOptionLayer::hideMenus() {
    buildMenu_->setVisible(false);
    upgradeMenu_->setVisible(false);
    hideMonsterCard();
}

void TowerOptionLayer::showProhibit(const engine::Vec2& point) {
    TolvaSoundUtil::playSound(kProhibitSound);
    hideMenus();
    // A second touch within the 1.1 seconds of the fade would otherwise leave two sequences
    // changing the same opacity.
    prohibit_->stopAllActions();
    prohibit_->setPosition(point);
    prohibit_->setVisible(true);
    prohibit_->runAction(engine::Sequence::create(engine::FadeIn::create(kProhibitFadeIn),
                                                  engine::FadeOut::create(kProhibitFadeOut)));
}

void TowerOptionLayer::guideTowerEvent(const GameEvents::TowerGuide& guide) {
    const engine::Vec2 centre = centreOf(guide.rect);
    switch (guide.step) {
        case kGuideOpenBuild:
            openBuildMenu(guide.rect);
            break;
        case kGuideBuild:
            buildMenu_->buildGuideArcherTower();
            break;
        case kGuideOpenUpgrade:
            // The tower is looked up by the centre of the tutorial's rectangle; if none stands
            // there, the step does nothing.
            if (TowerBase* tower = towerAt(centre)) {
                openUpgradeMenu(tower);
            }
            break;
        case kGuideUpgrade:
            // Acts on the tower that was last given to the upgrade menu, so the opening step has
            // to come first.
            upgradeMenu_->upgradeGuideTower();
            break;
        default:
            break;
    }
}
