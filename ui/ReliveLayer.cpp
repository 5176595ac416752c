/*
 * Runs the revive popup: it silences the music, draws its panel and buttons, and pauses the
 * director on entering. A gem payment or a watched free-revive video sends ReliveGame and closes
 * the layer, while the close button sends GaveUp. Videos go through startVideo into video_, whose
 * pending state blocks a second start, and come back through videoFinished, which pays the reward
 * or leads to a failure message. Messages after a video wait on a short timer, so the director is
 * resumed for it and paused again.
 */
#include "ui/ReliveLayer.h"

#include <string>

#include "battle/GameEvents.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/base/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "util/LanguageText.h"
#include "util/ScreenTexts.h"

ReliveLayer* ReliveLayer::create() {
    return engine::createAutoreleased<ReliveLayer>();
}

bool ReliveLayer::init() {
    if (!initShade()) {
        return false;
    }
    // The sheet must be loaded before menuCreate, which asks for its frames by name.
    preLoadSource();
    menuCreate();
    setIsGetGemStone(false);
    return true;
}

void ReliveLayer::preLoadSource() {
    loadSheet(languageSheet("relive", "relive"));
}

void ReliveLayer::unLoadSource() {
    unloadSheet();
}

void ReliveLayer::menuCreate() {
    TolvaSoundUtil::pauseMusic();
    TolvaSoundUtil::playSound(kSoundRelive);
    const engine::Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
    panel_ = addPicture("relive_bg.png",
                        origin + engine::Vec2(visibleSize_.width / 2, visibleSize_.height / 2), 0);
    // The buttons take their places from panel_, and the gem label needs addGemsButton_, so this
    // order is fixed.
    createButtons();
    createGemStoneLabel();
    swallowTouches();
}

void ReliveLayer::createButtons() {
    const double middle = visibleSize_.width / 2;
    const double bw = panel_->getContentSize().width;
    const double bh = panel_->getContentSize().height;
    const double bx = panel_->getPositionX();
    const double by = panel_->getPositionY();
    menu(0);
    addGemsButton_ = addFrameButton("relive_gemstone_add.png", "relive_gemstone_add_on.png",
                                    [this](engine::Ref* sender) { toShop(sender); });
    addGemsButton_->setPosition(offset(bx, 0.25, bw), offset(by, 0.25, bh));

    // The two revive buttons use opposite factors, 0.6 and -0.6, each with its own width, and
    // share -0.06 for the height, so they stay level with each other; change them as a pair.
    reliveWithGemsButton_ =
        addFrameButton("relive_gemstone.png", "relive_gemstone_on.png",
                       [this](engine::Ref* sender) { toReliveWithGemstone(sender); });
    reliveWithGemsButton_->setPosition(
        offset(middle, 0.6, reliveWithGemsButton_->getContentSize().width), offset(by, -0.06, bh));

    freeReliveButton_ = addFrameButton("relive_free.png", "relive_free_on.png",
                                       [this](engine::Ref* sender) { toReliveWithFree(sender); });
    freeReliveButton_->setPosition(offset(middle, -0.6, freeReliveButton_->getContentSize().width),
                                   offset(by, -0.06, bh));

    closeButton_ =
        addCornerCloseButton("relive_close.png", "relive_close_on.png", bx + 0.5 * bw,
                             by + 0.5 * bh, [this](engine::Ref* sender) { toClose(sender); });

    videoGemsButton_ =
        addVideoGemsButton([this](engine::Ref* sender) { touchFreeGemStone(sender); });
}

void ReliveLayer::createGemStoneLabel() {
    gemStoneLabel_ = addGemCounter(addGemsButton_);
}

void ReliveLayer::updateGemStoneLabel() {
    gemStoneLabel_->setString(std::to_string(UserDefaultUtil::getUserGemStone()));
}

void ReliveLayer::onEnter() {
    ModalScreenLayer::onEnter();
    engine::Director::getInstance().pause();
}

void ReliveLayer::onExit() {
    // video_ was built with this layer as its delegate, so a video still running is withdrawn
    // before the layer leaves.
    video_.withdraw();
    unLoadSource();
    ModalScreenLayer::onExit();
}

void ReliveLayer::toShop(engine::Ref* /*sender*/) {}

void ReliveLayer::toReliveWithGemstone(engine::Ref* /*sender*/) {
    // Checked before the withdrawal, so a refused press leaves a running video able to pay. With
    // 19 gems the player gets only the message; with 20 the revive goes ahead and leaves 0.
    if (UserDefaultUtil::getUserGemStone() < kRelivePrice) {
        showMessage(lackOfGemsText());
        return;
    }
    // Paid with gems, the revive needs the video no more: it is forfeit, so it cannot pay twice.
    video_.withdraw();
    TolvaSoundUtil::playSound(kClickSound);
    TolvaSoundUtil::resumeMusic();
    GameEvents::send(GameEvents::ReliveGame{});
    UserDefaultUtil::addUserGemStone(-kRelivePrice);
    relive();
}

void ReliveLayer::relive() {
    // Closing may drop the last reference to the layer, so nothing after it, here or in the
    // callers, uses a member.
    close();
    engine::Director::getInstance().resume();
}

void ReliveLayer::toReliveWithFree(engine::Ref* /*sender*/) {
    startVideo(VideoReward::FreeRelive);
}

void ReliveLayer::touchFreeGemStone(engine::Ref* /*sender*/) {
    startVideo(VideoReward::Gems);
}

void ReliveLayer::startVideo(VideoReward reward) {
    // The video already running pays what it was started for.
    if (video_.isPending()) {
        return;
    }
    setIsGetGemStone(reward == VideoReward::Gems);
    TolvaSoundUtil::playSound(kClickSound);
    video_.start(reward);
}

void ReliveLayer::toClose(engine::Ref* /*sender*/) {
    // A video that never reports must not keep the player here: giving up forfeits it.
    video_.withdraw();
    TolvaSoundUtil::playSound(kClickSound);
    close();
    GameEvents::send(GameEvents::GameStatusChange{GameEvents::GameStatus::GaveUp});
}

void ReliveLayer::videoFinished(bool watched) {
    // Takes the reward of the pending video; an empty result means none is owed, so nothing is
    // paid, resumed or shown.
    const std::optional<VideoReward> reward = video_.finish();
    if (!reward) {
        return;
    }
    // Kept for the delayed failure message, which runs after the session has handed over its
    // reward.
    lastVideo_ = *reward;
    TolvaSoundUtil::resumeMusic();
    if (watched && *reward == VideoReward::FreeRelive) {
        GameEvents::send(GameEvents::ReliveGame{});
        relive();
        return;
    }
    if (watched) {
        // A player with 5 gems now has 25, enough for the price of 20; the layer stays open so
        // that the revive can still be bought.
        UserDefaultUtil::addUserGemStone(kVideoGems);
        updateGemStoneLabel();
    }
    engine::Director::getInstance().resume();
    if (watched) {
        scheduleOnce([this](float dt) { showGiveGemsTimer(dt); }, kVideoMessageDelay,
                     "showGiveGemsTimer");
    } else {
        scheduleOnce([this](float dt) { showFailVideoViewTimer(dt); }, kVideoMessageDelay,
                     "showFailVideoViewTimer");
    }
}

void ReliveLayer::showGiveGemsTimer(float /*dt*/) {
    engine::Director::getInstance().pause();
    showMessage(gemsGrantedText(kVideoGems));
}

void ReliveLayer::showFailVideoViewTimer(float /*dt*/) {
    engine::Director::getInstance().pause();
    if (lastVideo_ == VideoReward::Gems) {
        showMessage(gemsVideoFailedText());
        return;
    }
    showMessage(LanguageText::pick(ScreenTexts::kReliveVideoFailed));
}
