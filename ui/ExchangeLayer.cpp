/*
 * Runs the popup that sells one skill's charges. The kind given at creation selects a row of a
 * table, and that row decides the picture sheet, the counter to raise and the size of the bundle.
 * A button handler either takes gems on the spot or starts a video session; the session's end
 * arrives in videoFinished, which pays first and leaves the message to a short timer. The director
 * is paused from onEnter to onExit, except for the moment that timer needs. The sheet has to be
 * loaded before the panel is built, and the panel placed before the buttons, which are measured
 * from it.
 */
#include "ui/ExchangeLayer.h"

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

namespace {

// One exchangeable skill. The price is not part of the row: kPrice buys three ice charges, two
// bombs or one big bomb, so a bundle's size is what sets the worth of a charge.
struct Kind {
    int type;
    const char* sheetStem;
    void (*addCharges)(int);
    int bundle;
};
constexpr Kind kKinds[] = {
    {ExchangeLayer::kIce, "exch_ice", &UserDefaultUtil::addIceSkillNum, 3},
    {ExchangeLayer::kBomb, "exch_bomb", &UserDefaultUtil::addBombSkillNum, 2},
    {ExchangeLayer::kBigBomb, "exch_bigbomb", &UserDefaultUtil::addBigBombSkillNum, 1},
};

// Null for a type without a row. initWithExchangeType turns that into a failed creation, and
// sheetPath into an empty path.
const Kind* findKind(int type) {
    for (const Kind& kind : kKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace

ExchangeLayer* ExchangeLayer::create(int type) {
    auto* layer = new ExchangeLayer();
    if (!layer->initWithExchangeType(type)) {
        // A layer that failed to initialise is released here instead of being autoreleased, so the
        // caller gets null and has nothing to free.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ExchangeLayer::initWithExchangeType(int type) {
    // grantBundle uses the table row without a null test and relies on this check. A later
    // setExchangeType must therefore also name a kind from the table.
    if (!findKind(type) || !initShade()) {
        return false;
    }
    bgScale_ = 1.0f;
    // The type comes first because preLoadSource picks the sheet by it, and the sheet comes before
    // menuCreate, which asks for pictures by frame name.
    setExchangeType(type);
    preLoadSource();
    menuCreate();
    setIsGetGemStone(false);
    return true;
}

std::string ExchangeLayer::sheetPath(int type) {
    const Kind* kind = findKind(type);
    if (!kind) {
        return {};
    }
    // For kIce the arguments are "exch/exch_ice" and "exch_ice".
    return languageSheet(std::string("exch/") + kind->sheetStem, kind->sheetStem);
}

void ExchangeLayer::preLoadSource() {
    loadSheet(sheetPath(exchangeType_));
}

void ExchangeLayer::unLoadSource() {
    unloadSheet();
}

// The order is fixed: the buttons read the panel's position and scale, and the gem counter is
// attached to the gems button.
void ExchangeLayer::menuCreate() {
    createPanel();
    createButtons();
    createGemStoneLabel();
    swallowTouches();
}

void ExchangeLayer::createPanel() {
    panel_ =
        addPicture("exch_exchange_bg.png", {visibleSize_.width / 2, visibleSize_.height / 2}, 0);
    const float height = panel_->getContentSize().height;
    // Only a panel that is too tall is scaled; one that fits keeps its size and is never enlarged.
    // On a 640-point screen the limit is 614.4, so a 700-point panel gets a scale of about 0.88.
    if (kMaxPanelHeightShare * visibleSize_.height < height) {
        bgScale_ = static_cast<float>(kMaxPanelHeightShare * visibleSize_.height / height);
    }
    panel_->setScale(bgScale_);
}

void ExchangeLayer::createButtons() {
    const double middle = visibleSize_.width / 2;
    const double x = panel_->getPositionX();
    const double y = panel_->getPositionY();
    // The buttons are in the menu and not under the scaled panel, so the panel's scale has to be
    // multiplied in by hand here. Without it they would drift off a panel that was shrunk.
    const double w = static_cast<double>(panel_->getContentSize().width) * bgScale_;
    const double h = static_cast<double>(panel_->getContentSize().height) * bgScale_;
    menu(0);
    gemsButton_ = addFrameButton("exch_gemstone.png", "exch_gemstone_on.png",
                                 [this](engine::Ref* sender) { toShop(sender); });
    gemsButton_->setPosition(offset(x, 0.25, w), offset(y, 0.3, h));

    exchangeButton_ =
        addFrameButton("exch_exchange.png", "exch_exchange_on.png",
                       [this](engine::Ref* sender) { toExchangeWithGemstone(sender); });
    // Sideways this button and the free one are placed by their own unscaled widths from the
    // middle of the screen; their height follows the scaled panel.
    exchangeButton_->setPosition(offset(middle, 0.6, exchangeButton_->getContentSize().width),
                                 offset(y, -0.2, h));

    freeButton_ = addFrameButton("exch_free_magic.png", "exch_free_magic_on.png",
                                 [this](engine::Ref* sender) { toExchangeWithFree(sender); });
    freeButton_->setPosition(offset(middle, -0.6, freeButton_->getContentSize().width),
                             offset(y, -0.2, h));

    closeButton_ =
        addCornerCloseButton("exch_close.png", "exch_close_on.png", x + 0.5 * w, y + 0.5 * h,
                             [this](engine::Ref* sender) { toClose(sender); });

    videoGemsButton_ =
        addVideoGemsButton([this](engine::Ref* sender) { touchFreeGemStone(sender); });
}

void ExchangeLayer::createGemStoneLabel() {
    gemStoneLabel_ = addGemCounter(gemsButton_);
}

// Reads the stored gem count again instead of keeping one here, so it has to be called after the
// store has changed. Before the counter exists it does nothing.
void ExchangeLayer::updateValueUI() {
    if (gemStoneLabel_) {
        gemStoneLabel_->setString(std::to_string(UserDefaultUtil::getUserGemStone()));
    }
}

void ExchangeLayer::onEnter() {
    ModalScreenLayer::onEnter();
    engine::Director::getInstance().pause();
}

// Undoes the pause of onEnter. The video is withdrawn here as well as in toClose, because the
// layer can leave the scene without its close button being pressed.
void ExchangeLayer::onExit() {
    engine::Director::getInstance().resume();
    video_.withdraw();
    unLoadSource();
    ModalScreenLayer::onExit();
}

void ExchangeLayer::toShop(engine::Ref* /*sender*/) {}

void ExchangeLayer::toExchangeWithGemstone(engine::Ref* /*sender*/) {
    // The running video may grant the bundle for free; paying meanwhile would pay for it twice.
    if (video_.isPending()) {
        return;
    }
    // Exactly 20 gems are enough and leave 0; with 19 the player gets the message and nothing is
    // taken.
    if (UserDefaultUtil::getUserGemStone() < kPrice) {
        showMessage(lackOfGemsText());
        return;
    }
    TolvaSoundUtil::playSound(kClickSound);
    // The gems are taken before the bundle is granted, because grantBundle ends by redrawing the
    // gem counter, which then shows the sum after payment.
    UserDefaultUtil::addUserGemStone(-kPrice);
    toExchange();
}

void ExchangeLayer::toExchange() {
    grantBundle();
    showExchangedMessage();
}

// Shared by the gem purchase and the free video. The counts go into storage first and the event
// follows, since the battle's controls answer it by reading the stored counts again.
void ExchangeLayer::grantBundle() {
    const Kind* kind = findKind(exchangeType_);
    kind->addCharges(kind->bundle);
    GameEvents::send(GameEvents::SkillNumChange{});
    updateValueUI();
}

void ExchangeLayer::showExchangedMessage() {
    showMessage(LanguageText::pick(ScreenTexts::kExchanged));
}

void ExchangeLayer::toExchangeWithFree(engine::Ref* /*sender*/) {
    startVideo(VideoReward::FreeBundle);
}

void ExchangeLayer::touchFreeGemStone(engine::Ref* /*sender*/) {
    startVideo(VideoReward::Gems);
}

void ExchangeLayer::startVideo(VideoReward reward) {
    // The video already running pays what it was started for.
    if (video_.isPending()) {
        return;
    }
    // Set only once no other video is pending, so the flag keeps matching the video that is
    // running.
    setIsGetGemStone(reward == VideoReward::Gems);
    TolvaSoundUtil::playSound(kClickSound);
    video_.start(reward);
}

void ExchangeLayer::toClose(engine::Ref* /*sender*/) {
    // A video that never reports must not keep the player here: leaving forfeits it.
    video_.withdraw();
    TolvaSoundUtil::playSound(kClickSound);
    close();
}

void ExchangeLayer::videoFinished(bool watched) {
    const std::optional<VideoReward> reward = video_.finish();
    // With no reward to settle, the call ends before the music, the director or the stored counts
    // are touched.
    if (!reward) {
        return;
    }
    // Kept in a member because the message timers run after this call and choose their text by it;
    // grantVideoReward reads it too.
    lastVideo_ = *reward;
    TolvaSoundUtil::resumeMusic();
    // Paid at once, so that closing the popup before the message cannot forfeit it.
    if (watched) {
        grantVideoReward();
    }
    // The timers scheduled below need a running director. Each of them pauses it again as its
    // first act, so the battle moves for only about a tenth of a second.
    engine::Director::getInstance().resume();
    if (watched) {
        scheduleOnce([this](float dt) { showSucceedVideoViewTimer(dt); }, kVideoMessageDelay,
                     "showSucceedVideoViewTimer");
    } else {
        scheduleOnce([this](float dt) { showFailVideoViewTimer(dt); }, kVideoMessageDelay,
                     "showFailVideoViewTimer");
    }
}

// A gems video pays 20, the price of one exchange. The bundle branch needs no counter update of
// its own, as grantBundle does that.
void ExchangeLayer::grantVideoReward() {
    if (lastVideo_ == VideoReward::Gems) {
        UserDefaultUtil::addUserGemStone(kVideoGems);
        updateValueUI();
        return;
    }
    grantBundle();
}

// Only tells the player; the reward was already paid in videoFinished, so granting anything here
// would pay it twice.
void ExchangeLayer::showSucceedVideoViewTimer(float /*dt*/) {
    engine::Director::getInstance().pause();
    if (lastVideo_ == VideoReward::Gems) {
        showMessage(gemsGrantedText(kVideoGems));
        return;
    }
    showExchangedMessage();
}

void ExchangeLayer::showFailVideoViewTimer(float /*dt*/) {
    engine::Director::getInstance().pause();
    if (lastVideo_ == VideoReward::Gems) {
        showMessage(gemsVideoFailedText());
        return;
    }
    showMessage(LanguageText::pick(ScreenTexts::kExchangeVideoFailed));
}
