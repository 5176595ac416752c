/*
 * Keeps the battle's counters and buttons on screen and turns battle events into an outcome.
 * Money, wave, life and skill events change the numbers and labels; the buttons open screens
 * through BattleScreens or send skill events back into the battle. outcome_ decides whether lost
 * lives, a win, a surrender or a finished page still counts, and the screens and saved progress
 * follow its answer. Beside this, tally_ gathers kills, gold, lost life and time. Construction has
 * a fixed order: counters, bars, buttons, planning aids, and the listeners last, because their
 * handlers write to labels that must exist by then.
 */
#include "ui/HomeControllerLayer.h"

#include <algorithm>
#include <string>
#include "engine/scene/OutlinedLabel.h"
#include "util/GameFont.h"

#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "net/ServerReports.h"
#include "storage/UserDefaultUtil.h"
#include "ui/BattleScreens.h"
#include "ui/EarlyCallButton.h"
#include "ui/NextWavePanel.h"
#include "ui/PromotionScreens.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr float kValueFontSize = 30;
constexpr float kBatchFontSize = 26;
constexpr float kCountFontSize = 30;
// Two-digit counts need the smaller size to fit on the badge.
constexpr float kLongCountFontSize = 24;
constexpr float kBadgeScale = 0.8f;
constexpr float kCallButtonGap = 36;

// Places a thing by a share of a size from a base point, so the layout follows the artwork. From a
// right edge at 960, a factor of -0.7 and a width of 100 give 890.
float scaled(double base, double factor, double size) {
    return static_cast<float>(base + factor * size);
}

const char* badgeFrameName(int num) {
    return num < 1 ? "home_extra_add.png" : "home_extra_num.png";
}

// The position is left at the origin for each skill; pressing a button names no target on the map.
void sendSkill(GameEvents::SkillType type) {
    GameEvents::send(GameEvents::UseSkill{type, {0, 0}});
}

// A stem without extension, as the callers add ".png" and "_on.png". Speed 2 needs the frames
// home_speed_2.png and home_speed_2_on.png, so raising kMaxSpeed calls for new pictures.
std::string speedImage(int speed) {
    return "home_speed_" + std::to_string(speed);
}

}  // namespace

HomeControllerLayer* HomeControllerLayer::create() {
    return engine::createAutoreleased<HomeControllerLayer>();
}

// Repeats the work of onExit for a layer that is destroyed without ever having entered a scene.
// Otherwise the listeners and GameManager could keep pointing at a dead object. After a normal
// exit both calls run a second time.
HomeControllerLayer::~HomeControllerLayer() {
    unRegisterNotifyEvent();
    unlinkFromGame();
}

bool HomeControllerLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    // Taken before the player can press the speed button; backToNormalSpeed returns to this value,
    // not to a fixed 1.
    normalSpeed_ = engine::Director::getInstance().getTicksPerFrame();
    // The counters are filled before createBgSprite, which ends by writing them into the labels. A
    // battle starts with full life and in wave 1.
    const LevelInfo level = GameManager::getInstance()->getCurrLevelInfo();
    setCurrLife(level.totalLife);
    setMaxLife(level.totalLife);
    setCurrMoney(level.initMoney);
    setCurrBatch(1);
    setMaxBatch(level.monsterTotalbatch);
    setIsHaveUseRelive(false);
    createBgSprite();
    createMenu();
    // Needs the wave count's bar from createBgSprite, beside which the early call button is
    // placed.
    createPlanningAids();
    tally_.startClock(engine::Director::getInstance().getElapsedTime());
    registerNotifyEvent();
    return true;
}

void HomeControllerLayer::createPlanningAids() {
    // Just left of the wave count's bar, where no other button stands.
    earlyCallButton_ = EarlyCallButton::create();
    earlyCallButton_->setPosition(batchBar_->getBoundingBox().getMinX() - kCallButtonGap,
                                  batchBar_->getPositionY());
    addChild(earlyCallButton_);
    nextWavePanel_ = NextWavePanel::create();
    nextWavePanel_->setPosition(visibleSize_.width - 6, visibleSize_.height - 70);
    addChild(nextWavePanel_);
}

// Can be asked for in the middle of a battle: the clock is stopped on the copy only, and the
// member goes on counting. Once the battle's clock has stopped, the copy is returned as it is.
BattleTally HomeControllerLayer::getBattleTally() const {
    BattleTally tally = tally_;
    if (!tallyStopped_) {
        tally.stopClock(engine::Director::getInstance().getElapsedTime());
    }
    return tally;
}

// The first call fixes the time. Further calls change nothing, so time spent on a result screen is
// not added to the battle.
void HomeControllerLayer::stopTallyClock() {
    if (!tallyStopped_) {
        tally_.stopClock(engine::Director::getInstance().getElapsedTime());
        tallyStopped_ = true;
    }
}

void HomeControllerLayer::monsterDeadEvent(const GameEvents::MonsterDead& /*event*/) {
    tally_.countKill();
}

void HomeControllerLayer::createBgSprite() {
    engine::Sprite* leftTop = addBar("home_bar_lefttop.png", false, true);
    lifeLabel_ = addBarValue("home_life.png", leftTop, -0.6, kValueFontSize, 0.05);
    moneyLabel_ = addBarValue("home_gold.png", leftTop, 0.5, kValueFontSize, 0.05);
    engine::Sprite* rightTop = addBar("home_bar_righttop.png", true, true);
    // Remembered for createPlanningAids, which reads its left edge and height.
    batchBar_ = rightTop;
    batchLabel_ = addBarValue("home_batch.png", rightTop, -0.6, kBatchFontSize, 0);
    addBar("home_bar_leftbottom.png", false, false);
    updateValueUI();
}

// A sprite is positioned by its centre, so the bar is moved in by half its size to lie flush with
// the corner. A bar of 200 by 60 at the top right of a 960 by 640 screen is centred at (860, 610).
engine::Sprite* HomeControllerLayer::addBar(const char* frame, bool atRight, bool atTop) {
    auto* bar = engine::Sprite::createWithSpriteFrameName(frame);
    const engine::Size size = bar->getContentSize();
    const double halfWidth = size.width * 0.5;
    const double halfHeight = size.height * 0.5;
    bar->setPosition(static_cast<float>(atRight ? visibleSize_.width - halfWidth : halfWidth),
                     static_cast<float>(atTop ? visibleSize_.height - halfHeight : halfHeight));
    addChild(bar);
    return bar;
}

// The icon's height is measured down from the top of the screen, so this suits only bars at the
// top: with a bar 60 high on a 640-point screen the icon lies at 613. The label is then placed
// from the icon, and moving the icon moves both.
engine::Label* HomeControllerLayer::addBarValue(const char* iconFrame, const engine::Sprite* bar,
                                                double iconXFactor, float fontSize,
                                                double labelYFactor) {
    auto* icon = engine::Sprite::createWithSpriteFrameName(iconFrame);
    const engine::Size iconSize = icon->getContentSize();
    icon->setPosition(scaled(bar->getPositionX(), iconXFactor, iconSize.width),
                      scaled(visibleSize_.height, -0.45, bar->getContentSize().height));
    addChild(icon);

    engine::Label* label = engine::OutlinedLabel::create("", GameFont::kBattleNumbers, fontSize);
    label->setPosition(scaled(icon->getPositionX(), 0.08, iconSize.width),
                       scaled(icon->getPositionY(), labelYFactor, iconSize.height));
    addChild(label);
    return label;
}

// Takes a stem and needs two frames for it, the normal one and the pressed one with "_on". The
// corner is the point the factors count from, in widths and heights of the button itself, so
// buttons at the top right use negative factors.
engine::MenuItemSprite* HomeControllerLayer::addButton(engine::Menu* menu, const std::string& image,
                                                       Handler handler, engine::Vec2 corner,
                                                       double xFactor, double yFactor) {
    auto* button = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName(image + ".png"),
        engine::Sprite::createWithSpriteFrameName(image + "_on.png"),
        [this, handler](engine::Ref* sender) { (this->*handler)(sender); });
    const engine::Size size = button->getContentSize();
    button->setPosition(scaled(corner.x, xFactor, size.width),
                        scaled(corner.y, yFactor, size.height));
    menu->addChild(button);
    return button;
}

void HomeControllerLayer::createMenu() {
    auto* menu = engine::Menu::create();
    // With the menu at the origin, button positions are also positions in this layer.
    // addSkillBadge relies on that, as it adds the badges to the layer and not to the menu.
    menu->setPosition(0, 0);
    addChild(menu);

    const engine::Vec2 topRight(visibleSize_.width, visibleSize_.height);
    const engine::Vec2 bottomLeft;
    pauseButton_ =
        addButton(menu, "home_pause", &HomeControllerLayer::toPause, topRight, -1.98, -0.7);
    settingButton_ =
        addButton(menu, "home_setting", &HomeControllerLayer::toSetting, topRight, -0.78, -0.7);
    // Left of the pause button, about as far from it as the pause button is from the settings,
    // and clear of the wave count.
    speedButton_ =
        addButton(menu, speedImage(1), &HomeControllerLayer::toSpeed, topRight, -3.17, -0.7);
    // The skill buttons follow each other at 1.2 widths. For buttons 100 wide the centres are at
    // 105, 225 and 345, which leaves a gap of 20.
    iceButton_ = addButton(menu, "home_ice", &HomeControllerLayer::toIce, bottomLeft, 1.05, 0.7);
    bombButton_ = addButton(menu, "home_bomb", &HomeControllerLayer::toBomb, bottomLeft, 2.25, 0.7);
    bigBombButton_ =
        addButton(menu, "home_nbomb", &HomeControllerLayer::toBIgBomb, bottomLeft, 3.45, 0.7);

    addSkillBadge(iceButton_, iceBadge_, iceCount_);
    addSkillBadge(bombButton_, bombBadge_, bombCount_);
    addSkillBadge(bigBombButton_, bigBombBadge_, bigBombCount_);
    // Comes after the three badges because it writes to all of them; until then they show the
    // picture for an empty count and no text.
    updateSkillNum();
    updateSpeedButton();
}

// Hands the new badge and count back through the two references, so the same code fills the
// members of each skill. Badge and count share one centre, up and to the right of the button's
// own.
void HomeControllerLayer::addSkillBadge(engine::MenuItemSprite* button, engine::Sprite*& badge,
                                        engine::Label*& count) {
    const engine::Size buttonSize = button->getContentSize();
    const engine::Vec2 at(scaled(button->getPositionX(), 0.4, buttonSize.width),
                          scaled(button->getPositionY(), 0.4, buttonSize.height));
    badge = engine::Sprite::createWithSpriteFrameName(badgeFrameName(0));
    badge->setPosition(at);
    badge->setScale(kBadgeScale);
    addChild(badge);

    const engine::Size badgeSize = badge->getContentSize();
    // The text box is 0.8 of the badge's unscaled size, which is the size the badge is drawn at: a
    // badge 50 wide is drawn 40 wide and gets a box of 40.
    count = engine::Label::createWithTTF(
        "", GameFont::kFontFile, kCountFontSize, {badgeSize.width * 0.8f, badgeSize.height * 0.8f},
        engine::TextAlignment::Center, engine::VerticalTextAlignment::Center);
    count->setAnchorPoint({0.5f, 0.5f});
    count->setColor(engine::Color3B::WHITE);
    count->setPosition(at);
    addChild(count);
}

void HomeControllerLayer::registerNotifyEvent() {
    // A second registration would deliver each event twice, and money, lost life and kills would
    // then be counted double.
    if (!listeners_.empty()) {
        return;
    }
    listeners_.on(this, &HomeControllerLayer::moneyChangeEvent);
    listeners_.on(this, &HomeControllerLayer::batchChangeEvent);
    listeners_.on(this, &HomeControllerLayer::lifeChangeEvent);
    listeners_.on(this, &HomeControllerLayer::skillNumChangeEvent);
    listeners_.on(this, &HomeControllerLayer::gameStatusChangeEvent);
    listeners_.on(this, &HomeControllerLayer::monsterDeadEvent);
}

void HomeControllerLayer::unRegisterNotifyEvent() {
    listeners_.removeAll();
}

void HomeControllerLayer::onExit() {
    unRegisterNotifyEvent();
    unlinkFromGame();
    Layer::onExit();
}

void HomeControllerLayer::unlinkFromGame() {
    GameManager* game = GameManager::getInstance();
    game->unlinkLevelCounters(this);
}

// The event carries a change and not the new balance: with 200 in hand, an event of 50 shows 250.
// The tally gets the same amount.
void HomeControllerLayer::moneyChangeEvent(const GameEvents::MoneyChange& event) {
    tally_.countGold(event.money);
    setMoneyNum(event.money);
}

void HomeControllerLayer::setMoneyNum(int change) {
    setCurrMoney(getCurrMoney() + change);
    moneyLabel_->setString(std::to_string(getCurrMoney()));
}

void HomeControllerLayer::batchChangeEvent(const GameEvents::BatchChange& event) {
    setBatchCount(event.batchNum);
}

// The wave is replaced, not added to, unlike money. Wave 3 of 10 reads "3/10".
void HomeControllerLayer::setBatchCount(int batch) {
    setCurrBatch(batch);
    batchLabel_->setString(std::to_string(getCurrBatch()) + "/" + std::to_string(getMaxBatch()));
}

void HomeControllerLayer::lifeChangeEvent(const GameEvents::LifeChange& event) {
    setLifeNum(event.lifeLost);
}

void HomeControllerLayer::setLifeNum(int lost) {
    // A monster's data may claim a negative loss; no monster gives the base life back.
    lost = std::max(lost, 0);
    // Only what the base still had is lost.
    tally_.countLifeLost(std::min(lost, getCurrLife()));
    // With 3 lives left and 5 lost, the tally above counts 3, this gives -2, and 0 is stored. The
    // uncut value only serves to tell that the life has run out.
    const int lifeLeft = getCurrLife() - lost;
    setCurrLife(lifeLeft < 1 ? 0 : lifeLeft);
    if (lifeLeft < 1) {
        // Once the outcome or the revive offer is on screen, the number still follows the
        // monsters that get through, and nothing else happens.
        showLifeOut(outcome_.lifeRanOut());
    }
    // Reads the stored life again instead of lifeLeft, so the label never shows a negative number.
    lifeLabel_->setString(std::to_string(getCurrLife()));
}

// An ignored case must leave the speed alone as well, since the battle may already have been
// decided. A revive offer keeps the tally's clock open because the battle can go on; a defeat
// stops it before the fail screen opens.
void HomeControllerLayer::showLifeOut(BattleOutcome::LifeOut lifeOut) {
    if (lifeOut != BattleOutcome::LifeOut::Ignored) {
        backToNormalSpeed();
    }
    if (lifeOut == BattleOutcome::LifeOut::OfferRelive) {
        BattleScreens::getInstance().showRelive(*this);
    } else if (lifeOut == BattleOutcome::LifeOut::Lose) {
        stopTallyClock();
        BattleScreens::getInstance().showFail(*this);
    }
}

// The life is refilled before updateValueUI so that the label shows it, and outcome_ is told that
// the battle goes on. The skill counts are read again from storage.
void HomeControllerLayer::doRelive() {
    setCurrLife(kReliveLife);
    outcome_.relive();
    updateValueUI();
    updateSkillNum();
}

void HomeControllerLayer::skillNumChangeEvent(const GameEvents::SkillNumChange& /*event*/) {
    updateSkillNum();
}

// Below 1 the badge turns into the add sign and the number disappears. 9 is drawn at size 30, 10
// already at size 24.
void HomeControllerLayer::showSkillCount(engine::Sprite* badge, engine::Label* count, int num) {
    badge->setSpriteFrame(badgeFrameName(num));
    count->setString(num < 1 ? "" : std::to_string(num));
    count->setVisible(num >= 1);
    count->setFontSize(num > 9 ? kLongCountFontSize : kCountFontSize);
}

void HomeControllerLayer::updateSkillNum() {
    showSkillCount(iceBadge_, iceCount_, UserDefaultUtil::getIceSkillNum());
    showSkillCount(bombBadge_, bombCount_, UserDefaultUtil::getBombSkillNum());
    showSkillCount(bigBombBadge_, bigBombCount_, UserDefaultUtil::getBigBombSkillNum());
    // Has to come after the bomb's showSkillCount, which makes the count visible again; while a
    // bomb is being aimed, this call hides it.
    showBombButton(GameManager::getInstance()->getIsBombBeingAimed());
}

// Aiming turns the button into its own cancel button, without badge or number. When no bomb is
// aimed, the count is left as showSkillCount set it, so an empty count stays hidden.
void HomeControllerLayer::showBombButton(bool aimed) {
    const std::string image = aimed ? "home_bomb_cancel" : "home_bomb";
    bombButton_->setNormalImage(engine::Sprite::createWithSpriteFrameName(image + ".png"));
    bombButton_->setSelectedImage(engine::Sprite::createWithSpriteFrameName(image + "_on.png"));
    bombBadge_->setVisible(!aimed);
    if (aimed) {
        bombCount_->setVisible(false);
    }
}

void HomeControllerLayer::updateValueUI() {
    moneyLabel_->setString(std::to_string(getCurrMoney()));
    lifeLabel_->setString(std::to_string(getCurrLife()));
    batchLabel_->setString(std::to_string(getCurrBatch()) + "/" + std::to_string(getMaxBatch()));
}

void HomeControllerLayer::toPause(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    BattleScreens::getInstance().showPause(*this);
}

void HomeControllerLayer::toSetting(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    BattleScreens::getInstance().showSetting(*this);
}

void HomeControllerLayer::toIce(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    // Without a charge the button opens the exchange for its own skill instead of using it. This
    // is decided before asking whether the skill is already at work.
    if (UserDefaultUtil::getIceSkillNum() < 1) {
        BattleScreens::getInstance().showExchange(*this, kExchangeIce);
        return;
    }
    // A press while the ice is still at work makes the click sound and sends nothing, so no second
    // use can start on top of the first.
    if (!GameManager::getInstance()->getIsInUseIce()) {
        sendSkill(GameEvents::SkillType::Ice);
    }
}

void HomeControllerLayer::toBomb(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    if (UserDefaultUtil::getBombSkillNum() <= 0) {
        BattleScreens::getInstance().showExchange(*this, kExchangeBomb);
        return;
    }
    GameManager* game = GameManager::getInstance();
    // Aiming is tested before use in general, because a second press while aiming means cancel. In
    // the other order such a press could end in the early return below and the aim could not be
    // taken back.
    if (game->getIsBombBeingAimed()) {
        game->setIsInUseBomb(false);
    } else if (game->getIsInUseBomb()) {
        // A dropped bomb is exploding: its charge is not spent yet, and one charge is one bomb.
        return;
    } else {
        sendSkill(GameEvents::SkillType::ArmBomb);
    }
    // Switches the button between its normal and its cancel picture after arming or cancelling, as
    // updateSkillNum asks GameManager for the aim again.
    updateSkillNum();
}

void HomeControllerLayer::toBIgBomb(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    if (UserDefaultUtil::getBigBombSkillNum() < 1) {
        BattleScreens::getInstance().showExchange(*this, kExchangeBigBomb);
        return;
    }
    if (!GameManager::getInstance()->getIsInUseBigBomb()) {
        sendSkill(GameEvents::SkillType::BigBomb);
    }
}

void HomeControllerLayer::toSpeed(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    engine::Director& director = engine::Director::getInstance();
    const int speed = director.getTicksPerFrame();
    // Goes up one step per press and from the top back to 1; with a top speed of 3 that would be
    // 1, 2, 3, 1. A value above the top also returns to 1.
    director.setTicksPerFrame(speed >= kMaxSpeed ? 1 : speed + 1);
    updateSpeedButton();
}

void HomeControllerLayer::updateSpeedButton() {
    // Pictures are named by speed, so a director's value outside 1 to kMaxSpeed is brought into
    // that range before a frame is looked up.
    const int speed = std::clamp(engine::Director::getInstance().getTicksPerFrame(), 1, kMaxSpeed);
    // Makes the call cheap enough for each drawn frame: new sprites are created only when the
    // shown speed changes. The button's pointer is tested too, so the call does nothing before
    // createMenu has made it.
    if (speed == shownSpeed_ || !speedButton_) {
        return;
    }
    shownSpeed_ = speed;
    speedButton_->setNormalImage(
        engine::Sprite::createWithSpriteFrameName(speedImage(speed) + ".png"));
    speedButton_->setSelectedImage(
        engine::Sprite::createWithSpriteFrameName(speedImage(speed) + "_on.png"));
}

// Checked on each draw because the director's speed can be changed elsewhere, without passing
// through toSpeed; the button then still shows the true value.
void HomeControllerLayer::visitChildren(engine::Renderer& renderer,
                                        const engine::AffineTransform& transform, float opacity) {
    updateSpeedButton();
    Layer::visitChildren(renderer, transform, opacity);
}

// An outcome's screen is answered at the pace the player is used to, and a revive goes on at it.
void HomeControllerLayer::backToNormalSpeed() {
    engine::Director::getInstance().setTicksPerFrame(normalSpeed_);
    updateSpeedButton();
}

void HomeControllerLayer::gameStatusChangeEvent(const GameEvents::GameStatusChange& event) {
    switch (event.status) {
        case GameEvents::GameStatus::AllWavesCleared:
            // When outcome_ refuses, the method returns instead of breaking out of the switch, so
            // that countFinishedBattle at the end is skipped. The surrender and the finished page
            // do the same.
            if (!outcome_.win()) {
                return;
            }
            backToNormalSpeed();
            // The clock is stopped before the result screen opens, so the tally is final by then.
            stopTallyClock();
            winLevel();
            break;
        case GameEvents::GameStatus::GaveUp:
            if (!outcome_.giveUp()) {
                return;
            }
            backToNormalSpeed();
            stopTallyClock();
            BattleScreens::getInstance().showFail(*this);
            break;
        case GameEvents::GameStatus::PageFinished:
            if (!outcome_.finishPage()) {
                return;
            }
            finishPage();
            break;
        default:
            break;
    }
    countFinishedBattle();
}

void HomeControllerLayer::winLevel() {
    GameManager* game = GameManager::getInstance();
    const int pageId = game->getCurrPageId();
    const int levelNum = game->getCurrLevelNum();
    // The stored number is the furthest level reached. With 5 stored, winning level 5 moves it on
    // and reports it, while winning level 3 again changes nothing and sends no report.
    if (levelNum >= UserDefaultUtil::getUserLevelID(pageId)) {
        submitFurthestLevel(pageId, levelNum);
    }
    BattleScreens::getInstance().showSuccess(*this);
}

void HomeControllerLayer::submitFurthestLevel(int pageId, int levelNum) {
    // Stores the level that comes next: winning level 7 stores 8.
    UserDefaultUtil::setUserLevelID(pageId, levelNum + 1);
    // The reported point is normally the same next level. For a page already passed in full it is
    // one past the last level, 21 on a page of 20, whichever level was just won.
    const int gamePoint = UserDefaultUtil::getIsAllPassLevel(pageId)
                              ? GameManager::getInstance()->getMaxLevelNum() + 1
                              : levelNum + 1;
    const std::string page = std::to_string(pageId);
    const std::string extra =
        "&gamemodecat=" + page + "&gamepointcat=" + std::to_string(gamePoint) +
        "&category=" + page +
        "&categoryname=" + TolvaCommentUtil::UrlEncode(UserDefaultUtil::getCurrPlayPageCode());
    ServerReports::getInstance().saveUserTop(extra);
}

void HomeControllerLayer::finishPage() {
    GameManager* game = GameManager::getInstance();
    const int pageId = game->getCurrPageId();
    // Sets the progress to the last level itself, not one past it: if winning level 20 of 20 has
    // stored 21, it becomes 20 again. That the page is done is kept in the separate flag below,
    // which submitFurthestLevel asks for.
    UserDefaultUtil::setUserLevelID(pageId, game->getMaxLevelNum());
    UserDefaultUtil::setIsAllPassLevel(pageId, true);
    BattleScreens::getInstance().showAllPass(*this);
}

void HomeControllerLayer::countFinishedBattle() {
    // Raised before it is read, so the count handed to the promotions includes the battle that has
    // just ended.
    UserDefaultUtil::addGameOverOneCount();
    PromotionScreens::getInstance().battleFinished(*this, UserDefaultUtil::getGameOverCount());
}
