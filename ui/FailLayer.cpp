/*
 * Builds and answers the screen of a lost battle. init loads the pictures for the current
 * language, then menuCreate stops the music and places the panel, the buttons, the labels and the
 * summary card, the later pieces being measured from the earlier ones. The level and wave numbers
 * are read from GameManager once, while the labels are built, and do not follow later changes.
 * Both buttons close the screen first and then either ask for a restart through an event or leave
 * for level selection.
 */
#include "ui/FailLayer.h"

#include <algorithm>
#include <string>

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/base/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "ui/BattleSummaryCard.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr float kFontSize = 22;

}  // namespace

FailLayer* FailLayer::create() {
    return engine::createAutoreleased<FailLayer>();
}

bool FailLayer::init() {
    if (!initShade()) {
        return false;
    }
    // The sheet has to be in before menuCreate, which builds its pictures from frame names.
    preLoadSource();
    swallowTouches();
    menuCreate();
    return true;
}

void FailLayer::preLoadSource() {
    loadSheet(languageSheet("fail", "fail"));
}

void FailLayer::unLoadSource() {
    unloadSheet();
}

void FailLayer::menuCreate() {
    // The battle music stops before the defeat sound starts. toReplay starts the music again on
    // the way back into the level.
    TolvaSoundUtil::pauseMusic();
    TolvaSoundUtil::playSound(kSoundFail);

    const float middle = visibleSize_.width / 2;
    panel_ = addPicture("fail_bg.png", {middle, visibleSize_.height / 2}, 0);
    const double by = panel_->getPositionY();
    const double bh = panel_->getContentSize().height;
    addPicture("fail_cry_1.png", {middle, offset(by, 0.1, bh)}, 0);

    menu(1);
    const float buttonY = offset(by, -0.28, bh);
    againButton_ = addFrameButton("fail_again.png", "fail_again_on.png",
                                  [this](engine::Ref* sender) { toReplay(sender); });
    againButton_->setPosition(offset(middle, 0.6, againButton_->getContentSize().width), buttonY);
    selectLevelButton_ = addFrameButton("fail_select_level.png", "fail_select_level_on.png",
                                        [this](engine::Ref* sender) { toSelectLevel(sender); });
    selectLevelButton_->setPosition(
        offset(middle, -0.6, selectLevelButton_->getContentSize().width), buttonY);
    // Must follow both buttons: the labels take their positions from the buttons' widths and from
    // the again button's place.
    createLabels();
    summaryCard_ = BattleSummaryCard::addUnder(*this, *panel_);
}

// The label positions match gaps in the panel's artwork, which differ by language; that is why
// English and traditional Chinese have their own factors.
void FailLayer::createLabels() {
    GameManager* game = GameManager::getInstance();
    const std::string language = TolvaCommentUtil::getLanguageType();
    const bool english = language == TolvaCommentUtil::LANGUAGE_EN;
    const bool traditional = language == TolvaCommentUtil::LANGUAGE_TW;
    const double middle = visibleSize_.width / 2;
    const double by = panel_->getPositionY();
    const double bh = panel_->getContentSize().height;
    const double sw = selectLevelButton_->getContentSize().width;
    const double againX = againButton_->getPositionX();

    // The wave in progress was not survived: losing in wave 5 counts 4. The floor of 0 covers a
    // defeat before the first wave is counted.
    const int survived = std::max(game->getCurrLevelBatch() - 1, 0);
    float waveX = offset(middle, 0.38, sw);
    if (english) {
        waveX = static_cast<float>(againX);
    } else if (traditional) {
        waveX = offset(againX, -0.15, againButton_->getContentSize().width);
    }
    waveLabel_ = addLabel(waveCountText(survived, game->getCurrLevelMaxBatch()), kFontSize,
                          {waveX, offset(by, -0.12, bh)}, 2);

    levelLabel_ = addBoxedLabel(
        std::to_string(game->getCurrLevelNum()), kFontSize, static_cast<float>(0.2 * sw),
        {offset(middle, -0.28, sw), offset(by, traditional ? -0.122 : -0.12, bh)}, 2);
}

void FailLayer::onEnter() {
    ModalScreenLayer::onEnter();
    engine::Director::getInstance().pause();
}

void FailLayer::onExit() {
    unLoadSource();
    ModalScreenLayer::onExit();
}

void FailLayer::toReplay(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    // After close() the method makes only static calls and touches no member, so it does not
    // depend on the layer still being there. Keep it so when adding steps.
    close();
    TolvaSoundUtil::playMusic(kMusicBattle);
    GameEvents::send(GameEvents::RestartGame{});
}

void FailLayer::toSelectLevel(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    close();
    goToLevelSelection();
}
