/*
 * Shows a button with the current bonus under it, driven by events in both directions.
 * NextWaveWaiting sets the bonus, the text and whether the button is visible; a tap sends
 * CallNextWave. The tap does not hide the button, which stays until an event says that no wave
 * waits. The node listens only between onEnter() and onExit().
 */
#include "ui/EarlyCallButton.h"

#include <string>

#include "battle/GameEvents.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/OutlinedLabel.h"
#include "engine/scene/Sprite.h"
#include "util/GameFont.h"
#include "util/LanguageText.h"
#include "util/PlanningTexts.h"

namespace {

constexpr int kClickSound = 4;
constexpr float kFontSize = 18;

}  // namespace

EarlyCallButton* EarlyCallButton::create() {
    return engine::createAutoreleased<EarlyCallButton>();
}

EarlyCallButton::~EarlyCallButton() = default;

bool EarlyCallButton::init() {
    if (!Node::init()) {
        return false;
    }
    button_ = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("home_callwave.png"),
        engine::Sprite::createWithSpriteFrameName("home_callwave_on.png"),
        [this](engine::Ref*) { toCallWave(); });
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(button_);
    addChild(menu);
    bonusLabel_ = engine::OutlinedLabel::create("", GameFont::kBattleNumbers, kFontSize);
    // Goes down by half the button's height and a little more: a button 60 high puts the label at
    // -30 - 10.8 = -40.8.
    bonusLabel_->setPosition(0, -button_->getContentSize().height * 0.5f - kFontSize * 0.6f);
    addChild(bonusLabel_);
    // Nothing waits before the spawner says so.
    setVisible(false);
    return true;
}

void EarlyCallButton::onEnter() {
    Node::onEnter();
    // Keeps a repeated onEnter() from registering the handler a second time.
    if (listeners_.empty()) {
        listeners_.on(this, &EarlyCallButton::nextWaveWaitingEvent);
    }
}

void EarlyCallButton::onExit() {
    listeners_.removeAll();
    Node::onExit();
}

void EarlyCallButton::nextWaveWaitingEvent(const GameEvents::NextWaveWaiting& event) {
    bonus_ = event.bonus;
    // The text is updated even when no wave waits, so the label and bonus_ both match the latest
    // event.
    bonusLabel_->setString(
        LanguageText::pick(PlanningTexts::kCallEarly, {std::to_string(event.bonus)}));
    setVisible(event.waiting);
}

void EarlyCallButton::toCallWave() {
    TolvaSoundUtil::playSound(kClickSound);
    GameEvents::send(GameEvents::CallNextWave{});
}

bool EarlyCallButton::isShown() const {
    // Being visible is not enough: a button outside the running scene does not count as shown.
    return isVisible() && isRunning();
}
