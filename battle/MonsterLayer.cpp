/*
 * Shows what happens around the monsters and carries out the player's skills. Game events reach
 * the listeners set up in init, which add sprites to this layer; each passing effect ends its own
 * action sequence by removing its sprite, while the warning picture stays. Skills keep their state
 * in GameManager flags, set at the start and cleared by the matching end method, so an effect must
 * run to its end. Strikes reach monsters through a snapshot of the registry and hurt them with
 * doBeHurt; a death comes back as an event that pays the reward.
 */
#include "battle/MonsterLayer.h"

#include <functional>
#include <string>

#include "battle/BeHurtInfo.h"
#include "battle/FrameNaming.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterBuilder.h"
#include "battle/MonsterManager.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Repeat.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Label.h"
#include "engine/scene/OutlinedLabel.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "util/GameFont.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kSoundIce = 3;
constexpr int kSoundBomb = 5;
constexpr int kSoundBigBomb = 6;
constexpr int kSoundLastWave = 10;
constexpr int kSoundMonsterPass = 22;
constexpr int kSoundVibrate = 23;

constexpr float kSignShift = 16.8f;
constexpr float kSignDrop = 8.4f;
constexpr float kSignPulseScale = 1.2f;
constexpr float kSignPulseStep = 1.0f / 3.0f;
constexpr unsigned kFirstWavePulses = 6;
constexpr float kFadeSeconds = 0.4f;
constexpr float kRise = 42;
constexpr float kGoldRiseSeconds = 0.6f;
constexpr float kGoldStaySeconds = 0.4f;
constexpr float kGoldFontSize = 20;
constexpr float kBannerFrameDelay = 1.0f / 3.0f;
constexpr float kBannerRiseSeconds = 0.4f;
constexpr float kBannerStaySeconds = 0.2f;
constexpr float kBombDrop = 21;
constexpr int kBombFrames = 9;
constexpr int kBigBombFrames = 6;
// Splits a bomb's damage into what one strike takes. Integer division drops the remainder: 50
// becomes 12 a strike.
constexpr int kStrikeShares = 4;

// Taken before a loop over the monsters and held for its length: a hit may kill a monster,
// and its death may change the registry.
std::vector<engine::RefPtr<MonsterBase>> monsterSnapshot() {
    return MonsterManager::getInstance()->getMonsterVec();
}

// The delay comes before the strike, so the first hit lands one interval after the start and the
// n-th after n intervals.
engine::Sequence* strikesEvery(float interval, const std::function<void()>& strike) {
    std::vector<engine::Action*> steps;
    for (int i = 0; i < MonsterLayer::kBombStrikes; ++i) {
        steps.push_back(engine::DelayTime::create(interval));
        steps.push_back(engine::CallFunc::create(strike));
    }
    return engine::Sequence::createWithActions(steps);
}

void skillNumChanged() {
    GameEvents::send(GameEvents::SkillNumChange{});
}

}  // namespace

MonsterLayer::MonsterLayer() = default;

// Repeats the work of onExit for a layer that is destroyed without having left a scene, so that
// neither the listeners nor the registry keep pointing at it.
MonsterLayer::~MonsterLayer() {
    unRegisterNotifyEvent();
    unlinkFromRegistry();
}

MonsterLayer* MonsterLayer::create() {
    return engine::createAutoreleased<MonsterLayer>();
}

bool MonsterLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    registerNotifyEvent();
    doShowMonsterPathEntry();
    createWaringSprite();
    return true;
}

void MonsterLayer::onExit() {
    unRegisterNotifyEvent();
    unlinkFromRegistry();
    Layer::onExit();
}

void MonsterLayer::unlinkFromRegistry() {
    MonsterManager::getInstance()->unlinkMonsterLayer(this);
}

// A second set of listeners would pay each reward twice, so a filled group is left as it is.
void MonsterLayer::registerNotifyEvent() {
    if (!listeners_.empty()) {
        return;
    }
    listeners_.on(this, &MonsterLayer::monsterDeadEvent);
    listeners_.on(this, &MonsterLayer::monsterPassEvent);
    listeners_.on(this, &MonsterLayer::showMonsterPathEntryEvent);
    listeners_.on(this, &MonsterLayer::lastWaveMonsterEvent);
    listeners_.on(this, &MonsterLayer::useSkillEvent);
}

void MonsterLayer::unRegisterNotifyEvent() {
    listeners_.removeAll();
}

void MonsterLayer::monsterDeadEvent(const GameEvents::MonsterDead& dead) {
    GameEvents::send(GameEvents::MoneyChange{dead.rewardMoney});
    showGoldPopup(dead.position, dead.rewardMoney);
}

// The popup takes 1.4 s: 0.6 rising by 42 points, 0.4 standing still and 0.4 fading. The number is
// a child of the coin picture, placed by fractions of its size, so it moves along with it. The
// money itself was already paid by the caller.
void MonsterLayer::showGoldPopup(const engine::Vec2& point, int reward) {
    auto* gold = engine::Sprite::createWithSpriteFrameName("home_getgold.png");
    gold->setPosition(point);
    addChild(gold);
    engine::Label* label = engine::OutlinedLabel::create(std::to_string(reward),
                                                         GameFont::kBattleNumbers, kGoldFontSize);
    const engine::Size& size = gold->getContentSize();
    label->setPosition(size.width * 0.6f, size.height * 0.45f);
    gold->addChild(label);
    gold->runAction(engine::Sequence::create(engine::MoveBy::create(kGoldRiseSeconds, {0, kRise}),
                                             engine::DelayTime::create(kGoldStaySeconds),
                                             engine::FadeOut::create(kFadeSeconds),
                                             engine::CallFunc::create([gold, label] {
                                                 gold->removeChild(label, true);
                                                 gold->removeFromParent();
                                             })));
}

void MonsterLayer::monsterPassEvent(const GameEvents::MonsterPass& /*pass*/) {
    doWaringAnimation(0.1f);
}

// The sounds play even when the warning picture is gone. The frames end on the first picture
// again, which is the one shown at rest.
void MonsterLayer::doWaringAnimation(float frameSeconds) {
    TolvaSoundUtil::playSound(kSoundVibrate);
    TolvaSoundUtil::playSound(kSoundMonsterPass);
    if (engine::Sprite* warning = getWaringSprite()) {
        warning->runAction(engine::FrameAnimation::animate(
            {"home_warning_1.png", "home_warning_2.png", "home_warning_1.png"}, frameSeconds));
    }
}

void MonsterLayer::createWaringSprite() {
    if (engine::Sprite* old = getWaringSprite()) {
        removeChild(old, true);
    }
    waringSprite_ = engine::Sprite::createWithSpriteFrameName("home_warning_1.png");
    waringSprite_->setPosition(GameManager::getInstance()->getMonsterPathWarningVec());
    addChild(waringSprite_.get());
}

// The held pointer may outlast the sprite's place on the layer, so the parent is checked too; a
// sprite that was taken off counts as none.
engine::Sprite* MonsterLayer::getWaringSprite() const {
    return waringSprite_ && waringSprite_->getParent() == this ? waringSprite_.get() : nullptr;
}

void MonsterLayer::showMonsterPathEntryEvent(const GameEvents::PathEntry& entry) {
    showMonsterPathEntry(entry.batchNum, entry.pathType);
}

// The builder starts in wave 1 and does not announce it in its normal course, so its signs are put
// up here, from the first entry.
void MonsterLayer::doShowMonsterPathEntry() {
    LevelMonsterList waves = GameManager::getInstance()->getCurrLevelMonsterList();
    if (!waves.empty() && waves.front().id > 0) {
        showMonsterPathEntry(1, MonsterBuilder::getPathTypeOf(waves.front()));
    }
}

void MonsterLayer::showMonsterPathEntry(int batchNum, int pathType) {
    for (int path = 1; path <= 2; ++path) {
        if (pathType == 3 || pathType == path) {
            showPathEntrySign(path, batchNum);
        }
    }
}

// The side is chosen by comparing the entry with the start point, x before y, so y decides only
// when both x are equal. The sign is then moved off the entry: entry (100, 200) with start (40,
// 200) takes the left sign at (116.8, 191.6). With equal points the left sign stays on the entry
// itself.
void MonsterLayer::showPathEntrySign(int path, int batchNum) {
    GameManager* game = GameManager::getInstance();
    engine::Vec2 entry =
        path == 1 ? game->getMonsterPath1EntryVec() : game->getMonsterPath2EntryVec();
    engine::Vec2 start =
        path == 1 ? game->getMonsterPath1StartVec() : game->getMonsterPath2StartVec();
    std::string frame = "home_monster_leftsign.png";
    engine::Vec2 place = entry;
    if (entry.x > start.x) {
        place = entry + engine::Vec2(kSignShift, -kSignDrop);
    } else if (entry.x < start.x) {
        frame = "home_monster_rightsign.png";
        place = entry + engine::Vec2(-kSignShift, -kSignDrop);
    } else if (entry.y < start.y) {
        frame = "home_monster_topsign.png";
        place = entry + engine::Vec2(0, -kSignShift);
    } else if (entry.y > start.y) {
        frame = "home_monster_bottomsign.png";
        place = entry + engine::Vec2(0, kSignShift);
    }
    auto* sign = engine::Sprite::createWithSpriteFrameName(frame);
    sign->setPosition(place);
    addChild(sign);
    // One pulse lasts 1 s in three equal parts: grow, hold, shrink. The first wave's sign pulses
    // for 6 s, beyond the builder's 4 s before its first tick; later ones pulse once.
    auto* pulse = engine::Sequence::create(engine::ScaleTo::create(kSignPulseStep, kSignPulseScale),
                                           engine::DelayTime::create(kSignPulseStep),
                                           engine::ScaleTo::create(kSignPulseStep, 1.0f));
    sign->runAction(engine::Sequence::create(
        engine::Repeat::create(pulse, batchNum == 1 ? kFirstWavePulses : 1),
        engine::FadeOut::create(kFadeSeconds),
        engine::CallFunc::create([sign] { sign->removeFromParent(); })));
}

// Children of this layer are placed in map coordinates, so the scroll offset is taken off. With a
// visible size of 800 by 480 and an offset of (0, -100), the centre is (400, 340).
engine::Vec2 MonsterLayer::screenCentreOnMap() const {
    return engine::Vec2(visibleSize_.width / 2, visibleSize_.height / 2) -
           GameManager::getInstance()->getMapScrollOffset();
}

// The language is part of the frame names, so each language needs its own three pictures. They
// take 1 s, and the rise, stay and fade another 1 s, after which the banner removes itself.
void MonsterLayer::lastWaveMonsterEvent(const GameEvents::MonsterLastWave& /*lastWave*/) {
    TolvaSoundUtil::playSound(kSoundLastWave);
    std::string suffix = "_" + TolvaCommentUtil::getLanguageType() + ".png";
    auto* banner = engine::Sprite::create();
    banner->setPosition(screenCentreOnMap());
    addChild(banner);
    banner->runAction(engine::Sequence::create(
        engine::FrameAnimation::animate(FrameNaming::numberedNames("home_lastwave_", 1, 3, suffix),
                                        kBannerFrameDelay),
        engine::MoveBy::create(kBannerRiseSeconds, {0, kRise}),
        engine::DelayTime::create(kBannerStaySeconds), engine::FadeOut::create(kFadeSeconds),
        engine::CallFunc::create([banner] { banner->removeFromParent(); })));
}

void MonsterLayer::useSkillEvent(const GameEvents::UseSkill& skill) {
    switch (skill.type) {
        case GameEvents::SkillType::Ice:
            useIceSkill();
            break;
        case GameEvents::SkillType::ArmBomb:
            readyBombSkill();
            break;
        case GameEvents::SkillType::DropBomb:
            useBombSkill(skill.point);
            break;
        case GameEvents::SkillType::BigBomb:
            useBigBombSkill();
            break;
    }
}

// Freezes the battle for the level's lock time; while the flag is set, the builder's ticks do
// nothing. This skill is spent at the start, unlike the bombs, and the stored number changes
// before the event goes out, so that listeners can read the new one.
void MonsterLayer::useIceSkill() {
    GameManager* game = GameManager::getInstance();
    TolvaSoundUtil::playSound(kSoundIce);
    game->setIsInUseIce(true);
    UserDefaultUtil::addIceSkillNum(-1);
    skillNumChanged();

    auto* overlay = engine::Sprite::createWithSpriteFrameName("home_icelock_bg_1.png");
    float mapHeight = game->getLevelMapHeight();
    float pictureHeight = overlay->getContentSize().height;
    // Stretches the picture to the map's height; one without height is left unscaled, as it would
    // divide by zero.
    if (pictureHeight > 0) {
        overlay->setScaleY(mapHeight / pictureHeight);
    }
    overlay->setPosition(visibleSize_.width / 2, mapHeight / 2);
    addChild(overlay);
    for (const auto& monster : monsterSnapshot()) {
        // The tag marks a monster as already covered, so a second mark is not stacked on it.
        if (!monster->getChildByTag(kIceMarkTag)) {
            monster->addChild(engine::Sprite::createWithSpriteFrameName("home_monster_icelock.png"),
                              0, kIceMarkTag);
        }
    }
    // The lock ends through this action alone. The overlay has to stay on the layer until then, or
    // the flag would remain set and no more monsters would come.
    overlay->runAction(engine::Sequence::create(
        engine::FrameAnimation::animate(FrameNaming::animationFrameNames("home_icelock_bg", 2),
                                        kIceFrameDelay),
        engine::DelayTime::create(game->getCurrLevelIceLockTimer() - kIceFrameDelay),
        engine::CallFunc::create([this, overlay] { endIce(overlay); })));
}

// Takes a new snapshot, since monsters may have left the registry during the lock. The overlay
// goes last because its own action is what calls this.
void MonsterLayer::endIce(engine::Sprite* overlay) {
    for (const auto& monster : monsterSnapshot()) {
        monster->removeChildByTag(kIceMarkTag);
    }
    GameManager::getInstance()->setIsInUseIce(false);
    overlay->stopAllActions();
    overlay->removeFromParent();
}

bool MonsterLayer::getIsBombExploding() const {
    return bombExplosion_ && bombExplosion_->getParent() == this;
}

// Only arms the bomb; nothing is spent yet. During an explosion it is refused, as it would clear
// the touch flag that the falling bomb has set.
void MonsterLayer::readyBombSkill() {
    if (getIsBombExploding()) {
        return;
    }
    GameManager::getInstance()->setIsInUseBomb(true);
    GameManager::getInstance()->setIsInUseBombAndTouch(false);
}

// Needs an armed bomb and no explosion in progress. bombExplosion_ is set before the action
// starts, so a second drop is turned away until endBomb. The picture is anchored at its bottom
// centre and stands 21 points below the touched point.
void MonsterLayer::useBombSkill(const engine::Vec2& point) {
    GameManager* game = GameManager::getInstance();
    if (getIsBombExploding() || !game->getIsInUseBomb()) {
        return;
    }
    game->setIsInUseBombAndTouch(true);
    TolvaSoundUtil::playSound(kSoundBomb);

    auto* explosion = engine::Sprite::create();
    explosion->setAnchorPoint({0.5f, 0});
    explosion->setPosition(point.x, point.y - kBombDrop);
    addChild(explosion);
    bombExplosion_ = explosion;

    // The range is half the side of a square, not a radius: point (300, 200) with range 80 covers
    // x from 220 to 380 and y from 120 to 280.
    auto range = static_cast<float>(game->getCurrLevelBombHurtRange());
    engine::Rect area(point.x - range, point.y - range, 2 * range, 2 * range);
    int damage = game->getCurrLevelBombHurtHp() / kStrikeShares;
    // Frames and strikes run side by side, and endBomb waits for the longer of the two. The
    // strikes hold copies of area and damage, since they come after this method has returned.
    explosion->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::FrameAnimation::animate(
                FrameNaming::animationFrameNames("home_bomb_skill", kBombFrames), kBombFrameDelay),
            strikesEvery(kBombStrikeInterval, [this, area, damage] { strikeBomb(area, damage); })),
        engine::CallFunc::create([this, explosion] { endBomb(explosion); })));
}

// The monsters are looked up anew at each strike, so one that walks in is hit and one that has
// walked out is spared. Touching the area with the picture's box is enough. Dead monsters stay
// listed during their death animation and are passed over.
void MonsterLayer::strikeBomb(const engine::Rect& area, int damage) {
    for (const auto& monster : monsterSnapshot()) {
        if (!monster->getIsDead() && monster->getBoundingBox().intersectsRect(area)) {
            monster->doBeHurt(BeHurtInfo{damage, 0, 0, 0});
        }
    }
}

// The bomb is spent here, after the explosion, and not when it is armed or dropped. Clearing both
// flags and bombExplosion_ lets the next one be armed.
void MonsterLayer::endBomb(engine::Sprite* explosion) {
    GameManager::getInstance()->setIsInUseBomb(false);
    GameManager::getInstance()->setIsInUseBombAndTouch(false);
    UserDefaultUtil::addBombSkillNum(-1);
    skillNumChanged();
    explosion->removeFromParent();
    bombExplosion_ = nullptr;
}

void MonsterLayer::useBigBombSkill() {
    GameManager* game = GameManager::getInstance();
    TolvaSoundUtil::playSound(kSoundBigBomb);
    game->setIsInUseBigBomb(true);

    auto* explosion = engine::Sprite::create();
    // Only the picture depends on the scroll position; the strikes do not use it.
    explosion->setPosition(screenCentreOnMap());
    addChild(explosion);

    int damage = game->getCurrLevelBigBombHurtHp() / kStrikeShares;
    explosion->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::FrameAnimation::animate(
                FrameNaming::animationFrameNames("home_bigbomb_skill", kBigBombFrames),
                kBigBombFrameDelay),
            strikesEvery(kBigBombStrikeInterval, [this, damage] { strikeBigBomb(damage); })),
        engine::CallFunc::create([this, explosion] { endBigBomb(explosion); })));
}

// Has no area test: each living monster in the registry is hit, on screen or not.
void MonsterLayer::strikeBigBomb(int damage) {
    for (const auto& monster : monsterSnapshot()) {
        if (!monster->getIsDead()) {
            monster->doBeHurt(BeHurtInfo{damage, 0, 0, 0});
        }
    }
}

// Spends the big bomb once its strikes and frames are over, storing the new number before
// listeners are told.
void MonsterLayer::endBigBomb(engine::Sprite* explosion) {
    GameManager::getInstance()->setIsInUseBigBomb(false);
    UserDefaultUtil::addBigBombSkillNum(-1);
    skillNumChanged();
    explosion->stopAllActions();
    explosion->removeFromParent();
}
