/*
 * Plays the count-down before a battle's first wave. init() resumes the director and blocks
 * touches, but nothing is shown until startCountDown() adds the background and schedules the five
 * steps. Each number step clears the background and puts a fresh circle and picture on it. The
 * last step takes the layer out of the scene and then sends MonsterBuild.
 */
#include "ui/CountDownLayer.h"

#include <string>

#include "battle/GameEvents.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Spawn.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Sprite.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kTimerSound = 8;
constexpr int kReadyGoSound = 7;
constexpr float kPopSeconds = 0.3f;
constexpr float kCircleSeconds = 3.0f;
// Three full turns in kCircleSeconds, which is one turn a second. Each number gets a new circle,
// so a circle makes about one turn before it is replaced, and half a turn during "go".
constexpr float kCircleTurn = -1080.0f;

std::string numberFrameName(int num) {
    // kGoNum is 4, so it takes this branch; "go" is a word and needs a picture for each language,
    // while the digits 3 to 1 share theirs.
    if (num > 3) {
        return "home_timer_go_" + TolvaCommentUtil::getLanguageType() + ".png";
    }
    return "home_timer_" + std::to_string(num) + ".png";
}

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

}  // namespace

CountDownLayer* CountDownLayer::create() {
    return engine::createAutoreleased<CountDownLayer>();
}

bool CountDownLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Director& director = engine::Director::getInstance();
    visibleSize_ = director.getVisibleSize();
    // A restart or the next level arrives here from a result or pause screen that paused the
    // director, and the count-down's callbacks only run while it runs.
    director.resume();
    registerNoTouch();
    return true;
}

void CountDownLayer::registerNoTouch() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, which the swallowing depends on; a touch refused here would
    // pass on to the battle.
    listener->onTouchBegan = [](engine::Touch*) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, this);
}

void CountDownLayer::startCountDown() {
    timerBg_ = engine::Sprite::createWithSpriteFrameName("home_timer_bg.png");
    timerBg_->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    // Invisible at scale 0 until runNum(3) grows it to full size.
    timerBg_->setScale(0);
    addChild(timerBg_);

    // The delays all count from this call, not from one another: 0, 1, 2, 3 and 3.5 seconds. "Go"
    // therefore stays for half a second, and changing one delay does not move the others.
    scheduleOnce([this](float dt) { runNum3(dt); }, 0, "runNum3");
    scheduleOnce([this](float dt) { runNum2(dt); }, kNum2Delay, "runNum2");
    scheduleOnce([this](float dt) { runNum1(dt); }, kNum1Delay, "runNum1");
    scheduleOnce([this](float dt) { runGo(dt); }, kGoDelay, "runGo");
    scheduleOnce([this](float dt) { startGame(dt); }, kStartGameDelay, "startGame");
}

void CountDownLayer::runNum3(float /*dt*/) {
    // The sound is started just for the 3; the steps for 2 and 1 play none of their own.
    TolvaSoundUtil::playSound(kTimerSound);
    runNum(3);
}

void CountDownLayer::runNum2(float /*dt*/) {
    runNum(2);
}

void CountDownLayer::runNum1(float /*dt*/) {
    runNum(1);
}

void CountDownLayer::runGo(float /*dt*/) {
    TolvaSoundUtil::playSound(kReadyGoSound);
    runNum(kGoNum);
}

void CountDownLayer::startGame(float /*dt*/) {
    if (timerBg_) {
        removeChild(timerBg_);
        // The pointer must not outlive the sprite: getTimerBg() hands it out, and runNum() tests
        // it before drawing.
        timerBg_ = nullptr;
    }
    // This layer stays valid until the callback returns, so the event goes out after it left.
    removeFromParentAndCleanup(true);
    GameEvents::send(GameEvents::MonsterBuild{});
}

void CountDownLayer::runNum(int num) {
    if (!timerBg_) {
        return;
    }
    // Drops the previous number together with its circle. This has to come before runCircle(), or
    // the new circle would be removed too.
    timerBg_->removeAllChildren();
    runCircle();

    auto* number = engine::Sprite::createWithSpriteFrameName(numberFrameName(num));
    number->setPosition(centreOf(timerBg_));
    timerBg_->addChild(number);

    if (num == 3) {
        // The background is scaled up with the first number alone; by the later ones it already
        // has its full size.
        timerBg_->runAction(engine::ScaleTo::create(kPopSeconds, 1.0f));
        number->runAction(engine::ScaleBy::create(kPopSeconds, 1.2f));
    } else if (num == kGoNum) {
        // Both actions start together, but the full turn is over after 0.1 seconds while the
        // growth goes on to 0.3.
        number->runAction(engine::Spawn::create(engine::ScaleBy::create(kPopSeconds, 1.3f),
                                                engine::RotateBy::create(0.1f, 360.0f)));
    } else {
        number->runAction(engine::ScaleBy::create(kPopSeconds, 1.2f));
    }
}

void CountDownLayer::runCircle() {
    auto* circle = engine::Sprite::createWithSpriteFrameName("home_timer_circle.png");
    circle->setPosition(centreOf(timerBg_));
    timerBg_->addChild(circle);
    circle->runAction(engine::RotateBy::create(kCircleSeconds, kCircleTurn));
}
