/*
 * Builds the screen for a fully won page and handles its two buttons. init() loads the picture
 * sheet and menuCreate() makes the panel and buttons from it; the sheet is released again when the
 * layer enters the scene. Both buttons close the screen and lead to level selection, and the
 * replay button first sets the stored levels back to 1.
 */
#include "ui/AllPassLayer.h"

#include "battle/GameManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"

AllPassLayer* AllPassLayer::create() {
    return engine::createAutoreleased<AllPassLayer>();
}

bool AllPassLayer::init() {
    if (!initShade()) {
        return false;
    }
    // The sheet has to be loaded before menuCreate(), which makes its pictures by frame name.
    preLoadSource();
    swallowTouches();
    menuCreate();
    return true;
}

void AllPassLayer::preLoadSource() {
    loadSheet(languageSheet("allpass", "allpass"));
}

void AllPassLayer::unLoadSource() {
    unloadSheet();
}

void AllPassLayer::menuCreate() {
    TolvaSoundUtil::pauseMusic();
    TolvaSoundUtil::playSound(kSoundSuccess);
    const double middle = visibleSize_.width / 2;
    panel_ = addPicture("allpass_bg.png", {visibleSize_.width / 2, visibleSize_.height / 2}, 0);
    // The row follows from the panel's position and height, and each column from its button's
    // width, with -0.6 and 0.6 on opposite sides of the middle.
    const float buttonY = offset(panel_->getPositionY(), -0.22, panel_->getContentSize().height);
    menu(1);
    selectLevelButton_ = addFrameButton("allpass_select_level.png", "allpass_select_level_on.png",
                                        [this](engine::Ref* sender) { toSelectLevel(sender); });
    selectLevelButton_->setPosition(
        offset(middle, -0.6, selectLevelButton_->getContentSize().width), buttonY);
    replayButton_ = addFrameButton("allpass_replay.png", "allpass_replay_on.png",
                                   [this](engine::Ref* sender) { toPlayAgain(sender); });
    replayButton_->setPosition(offset(middle, 0.6, replayButton_->getContentSize().width), buttonY);
}

void AllPassLayer::onEnter() {
    // Its pictures are made: the sheet can go at once.
    unLoadSource();
    ModalScreenLayer::onEnter();
}

void AllPassLayer::toSelectLevel(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    goToLevelSelection();
}

void AllPassLayer::toPlayAgain(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    const int pageId = GameManager::getInstance()->getCurrPageId();
    // Both values are written before the change of screen, so level selection starts with them
    // already at 1.
    UserDefaultUtil::setCurrPlayLevelID(1);
    UserDefaultUtil::setUserLevelID(pageId, 1);
    goToLevelSelection();
}
