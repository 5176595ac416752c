/*
 * Turns a key press into the same touch the player's finger would make on a button of the running
 * battle. A key passes through one path: it is made upper case, shown to the observer, then either
 * treated as a cancel or matched to a button whose centre is tapped. The battle, its HUD and its
 * tower menus are looked up afresh on each press, so no pointer to them outlives a scene change.
 * The only state kept here is the observer.
 */
#include "ui/HotKeys.h"

#include <cctype>
#include <utility>

#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionLayer.h"
#include "battle/TowerOptionUpgrade.h"
#include "engine/base/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "ui/BattleControls.h"
#include "ui/EscapeKey.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PauseLayer.h"

namespace {

// Built on first use and handed out by reference, so that setPressObserver replaces the very
// object that press reads.
std::function<void(char)>& pressObserver() {
    static std::function<void(char)> observer;
    return observer;
}

// Looks only at the direct children of the running scene and takes the first that is a
// BattleControls. On a screen without a battle the result is null, and the battle keys then do
// nothing.
BattleControls* runningBattle() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) {
        return nullptr;
    }
    for (const engine::RefPtr<engine::Node>& child : scene->getChildren()) {
        if (auto* battle = dynamic_cast<BattleControls*>(child.get())) {
            return battle;
        }
    }
    return nullptr;
}

PauseLayer* openPauseScreen(HomeControllerLayer& hud) {
    for (const engine::RefPtr<engine::Node>& child : hud.getChildren()) {
        if (auto* pause = dynamic_cast<PauseLayer*>(child.get())) {
            return pause;
        }
    }
    return nullptr;
}

// A closed menu counts as no button, so the number keys act only while the build menu is open.
engine::MenuItemSprite* buildButton(const BattleControls& battle, int towerType) {
    TowerOptionLayer* options = battle.getTowerOptionLayer();
    TowerOptionBuild* menu = options ? options->getBuildMenu() : nullptr;
    return menu && menu->isMenuOpen() ? menu->getTowerButton(towerType) : nullptr;
}

TowerOptionUpgrade* openUpgradeMenu(const BattleControls& battle) {
    TowerOptionLayer* options = battle.getTowerOptionLayer();
    TowerOptionUpgrade* menu = options ? options->getUpgradeMenu() : nullptr;
    return menu && menu->isMenuOpen() ? menu : nullptr;
}

// Makes one key a toggle: the pause screen is a child of the HUD, and while it is there the key
// goes to its continue button.
engine::MenuItemSprite* pauseOrGoOnButton(HomeControllerLayer& hud) {
    PauseLayer* pause = openPauseScreen(hud);
    return pause ? pause->getContinueButton() : hud.getPauseButton();
}

// Expects letters in upper case, as press delivers them. The result may be null, which tapCentre
// accepts.
engine::MenuItemSprite* buttonFor(char key, const BattleControls& battle) {
    HomeControllerLayer* hud = battle.getHomeControllerLayer();
    if (!hud) {
        return nullptr;
    }
    switch (key) {
        case '1':
            return buildButton(battle, TowerKind::kArrow);
        case '2':
            return buildButton(battle, TowerKind::kTurret);
        case '3':
            return buildButton(battle, TowerKind::kThunder);
        case '4':
            return buildButton(battle, TowerKind::kVenom);
        case 'U': {
            TowerOptionUpgrade* menu = openUpgradeMenu(battle);
            return menu ? menu->getUpgradeButton() : nullptr;
        }
        case 'S': {
            TowerOptionUpgrade* menu = openUpgradeMenu(battle);
            return menu ? menu->getSellButton() : nullptr;
        }
        case 'Q':
            return hud->getIceButton();
        case 'W':
            return hud->getBombButton();
        case 'E':
            return hud->getBigBombButton();
        case ' ':
        case 'P':
            return pauseOrGoOnButton(*hud);
        case 'F':
            return hud->getSpeedButton();
        case HotKeys::kEscape:
            return hud->getPauseButton();
        default:
            return nullptr;
    }
}

// A tap like the player's, at the button's centre: whatever lies over the button takes it.
bool tapCentre(engine::MenuItemSprite* button) {
    if (!button || !button->isRunning() || !button->isTouchable()) {
        return false;
    }
    engine::Director& director = engine::Director::getInstance();
    const engine::Size& size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace({size.width / 2, size.height / 2});
    // A button can be running and touchable yet lie outside the visible area, where no finger
    // could reach it.
    if (!engine::Rect(director.getVisibleOrigin(), director.getVisibleSize())
             .containsPoint(centre)) {
        return false;
    }
    // The button may leave the screen while its handler runs.
    engine::RefPtr<engine::MenuItemSprite> keep(button);
    engine::EventDispatcher& dispatcher = director.getEventDispatcher();
    // Began and ended go out back to back with the same id and point, which makes a complete tap
    // with no drag. The true below says that the tap was sent, not that this button took it.
    dispatcher.dispatchTouchBegan(HotKeys::kKeyTouchId, centre);
    dispatcher.dispatchTouchEnded(HotKeys::kKeyTouchId, centre);
    return true;
}

bool tapBattleButton(char key) {
    BattleControls* battle = runningBattle();
    return battle && tapCentre(buttonFor(key, *battle));
}

// As a tap beside the menu closes it, without the mark such a tap flashes.
bool closeOpenTowerMenu() {
    BattleControls* battle = runningBattle();
    TowerOptionLayer* options = battle ? battle->getTowerOptionLayer() : nullptr;
    if (!options) {
        return false;
    }
    bool closed = false;
    if (TowerOptionBuild* build = options->getBuildMenu(); build && build->isMenuOpen()) {
        build->setVisible(false);
        closed = true;
    }
    // Checked independently of the build menu, so both are hidden if both are open.
    if (TowerOptionUpgrade* upgrade = options->getUpgradeMenu(); upgrade && upgrade->isMenuOpen()) {
        upgrade->setVisible(false);
        closed = true;
    }
    return closed;
}

// The order is the priority, and the first step that succeeds ends the chain, so one press undoes
// one thing.
bool cancel() {
    return EscapeKey::closeTopmostPopup() || HotKeys::cancelAiming() || closeOpenTowerMenu();
}

}  // namespace

bool HotKeys::press(char key) {
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // plain char can hold.
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    if (const std::function<void(char)>& observer = pressObserver()) {
        observer(key);
    }
    if (key == kCancel) {
        return cancel();
    }
    if (key == kEscape) {
        // With a bomb armed and the build menu open, the first Escape calls off the bomb, the
        // second closes the menu and the third pauses.
        return cancel() || tapBattleButton(kEscape);
    }
    return tapBattleButton(key);
}

bool HotKeys::cancelAiming() {
    // The aiming check must come first: the bomb button also arms, so tapping it with nothing
    // aimed could start what this is meant to end.
    return GameManager::getInstance()->getIsBombBeingAimed() && tapBattleButton('W');
}

void HotKeys::setPressObserver(std::function<void(char)> observer) {
    pressObserver() = std::move(observer);
}
