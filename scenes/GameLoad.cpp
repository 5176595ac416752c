/*
 * Shows a background and a logo for a short delay, then loads the battle's sprite sheets and fades
 * over to the battle scene. init schedules toGamePlay once, which does the loading and the scene
 * change; on leaving, only the two pictures shown here are dropped, while the sheets stay cached
 * for the battle.
 */
#include "scenes/GameLoad.h"

#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "scenes/BattleSheets.h"
#include "scenes/GameHome.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr const char* kBackground = "level_bg.png";

}  // namespace

engine::Scene* GameLoad::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameLoad* layer = GameLoad::create()) {
        scene->addChild(layer);
    }
    return scene;
}

GameLoad* GameLoad::create() {
    return engine::createAutoreleased<GameLoad>();
}

GameLoad::~GameLoad() = default;

std::string GameLoad::logoPicture() {
    return "logo_loading_" + TolvaCommentUtil::getLanguageType() + ".png";
}

bool GameLoad::init() {
    if (!Layer::init()) {
        return false;
    }
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    const engine::Vec2 centre(visibleSize_.width / 2, visibleSize_.height / 2);
    // Both pictures share one z-order, so the background has to come first for the logo to lie
    // over it.
    for (const std::string& picture : {std::string(kBackground), logoPicture()}) {
        engine::Sprite* sprite = engine::Sprite::create(picture);
        sprite->setPosition(centre);
        addChild(sprite, 0);
    }
    // Loading is put off instead of being done in init, so that the pictures can appear first.
    scheduleOnce([this](float dt) { toGamePlay(dt); }, kLoadDelay, "toGamePlay");
    return true;
}

void GameLoad::toGamePlay(float /*dt*/) {
    // The sheets must be cached before GameHome::createScene runs, since it is called right here,
    // before the fade begins.
    preLoadSource();
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(kFadeSeconds, GameHome::createScene()));
}

void GameLoad::preLoadSource() {
    // Each sheet names its own texture: an archive, or for bullet2 a plain picture.
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : BattleSheets::kPaths) {
        frames.addSpriteFramesWithFile(sheet);
    }
}

void GameLoad::onEnter() {
    Layer::onEnter();
}

void GameLoad::onExit() {
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    // The keys are the file names init created the sprites with.
    textures.removeTextureForKey(kBackground);
    textures.removeTextureForKey(logoPicture());
    Layer::onExit();
}
