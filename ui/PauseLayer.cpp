/*
 * Builds the pause screen and stops the director while the player chooses. The sheet is loaded
 * before menuCreate, which asks for its frames and places the buttons by the panel's drawn size.
 * Entering the scene pauses the director, and leaving it releases the pictures. Each button
 * handler closes the screen before it acts: going on resumes the director here, while restarting
 * sends an event and leaving goes to level selection.
 */
#include "ui/PauseLayer.h"

#include <string>

#include "battle/GameEvents.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/base/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "util/TolvaCommentUtil.h"

namespace {

// The taller screens of some phones push the upper buttons off the panel's slots.
constexpr float kContinueRaiseOnTallScreens = 12;
constexpr float kRestartRaiseOnTallScreens = 6;

}  // namespace

PauseLayer* PauseLayer::create() {
    return engine::createAutoreleased<PauseLayer>();
}

bool PauseLayer::init() {
    if (!initShade()) {
        return false;
    }
    preLoadSource();
    bgScale_ = 1.0f;
    menuCreate();
    return true;
}

void PauseLayer::preLoadSource() {
    loadSheet(languageSheet("pause", "pause"));
}

void PauseLayer::unLoadSource() {
    unloadSheet();
}

void PauseLayer::menuCreate() {
    const engine::Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    panel_ = addPicture("pause_bg.png",
                        origin + engine::Vec2(visibleSize_.width / 2, visibleSize_.height / 2), 0);
    const float panelHeight = panel_->getContentSize().height;
    // The panel is only ever shrunk. On a screen 640 high the limit is 627.2, so a panel of 700
    // gets a scale of 0.896 and one of 600 keeps 1.
    if (kMaxPanelHeightShare * visibleSize_.height < panelHeight) {
        bgScale_ = static_cast<float>(kMaxPanelHeightShare * visibleSize_.height / panelHeight);
    }
    panel_->setScale(bgScale_);

    // The content size leaves the scale out, so the drawn height has to be worked out here.
    const double drawnHeight = static_cast<double>(panelHeight) * bgScale_;
    // Lies 20 below the panel's centre, not at its upper edge; the buttons are spread around it.
    // With the centre at 320 and a drawn height of 500, they land at 380, 320 and 260 before any
    // raise for tall screens.
    const double top = panel_->getPositionY() - 20.0;
    const bool tall = TolvaCommentUtil::isIPhoneX();
    menu(0);
    continueButton_ =
        addCentredButton("pause_contiue_game",
                         offset(top, 0.16, drawnHeight) + (tall ? kContinueRaiseOnTallScreens : 0),
                         [this](engine::Ref* sender) { toContiueGame(sender); });
    restartButton_ = addCentredButton(
        "pause_restart", offset(top, 0.04, drawnHeight) + (tall ? kRestartRaiseOnTallScreens : 0),
        [this](engine::Ref* sender) { toRestartGame(sender); });
    selectLevelButton_ = addCentredButton("pause_select_level", offset(top, -0.08, drawnHeight),
                                          [this](engine::Ref* sender) { toSelectLevel(sender); });
    swallowTouches();
}

// The pressed picture's name is derived: "pause_restart" asks for pause_restart.png and
// pause_restart_on.png, so new button pictures must follow that pattern.
engine::MenuItemSprite* PauseLayer::addCentredButton(const char* picture, float y,
                                                     Callback callback) {
    const std::string name(picture);
    engine::MenuItemSprite* button =
        addFrameButton(name + ".png", name + "_on.png", std::move(callback));
    button->setPosition(visibleSize_.width / 2, y);
    return button;
}

void PauseLayer::onEnter() {
    ModalScreenLayer::onEnter();
    engine::Director::getInstance().pause();
}

void PauseLayer::onExit() {
    unLoadSource();
    ModalScreenLayer::onExit();
}

void PauseLayer::toContiueGame(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    engine::Director::getInstance().resume();
}

// The restart itself is left to whoever receives the event.
void PauseLayer::toRestartGame(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    GameEvents::send(GameEvents::RestartGame{});
}

void PauseLayer::toSelectLevel(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    goToLevelSelection();
}
