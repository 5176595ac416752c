/*
 * Builds one battle from the stored page and level and keeps it going through restarts, next
 * levels and revives until the scene is left. On creation it notes the director's speed, loads the
 * level's sheet, makes the layers and hangs them in the tree, then opens with a tutorial, a tip or
 * the count-down. The end of the count-down arrives as an event that creates the spawner. Restart
 * and next level throw the layers away and build new ones, while a revive empties the running
 * battle in place. The managers are shared singletons that outlive the layers, so they are cleared
 * and given new layers along with each rebuild.
 */
#include "scenes/GameHome.h"

#include <initializer_list>

#include "battle/BulletLayer.h"
#include "battle/BulletManager.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterBuilder.h"
#include "battle/MonsterLayer.h"
#include "battle/MonsterManager.h"
#include "battle/TolvaSoundUtil.h"
#include "battle/TowerBase.h"
#include "battle/TowerLayer.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionLayer.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "scenes/BattleSheets.h"
#include "scenes/GameLevel.h"
#include "scenes/MapLayer.h"
#include "storage/UserDefaultUtil.h"
#include "ui/CountDownLayer.h"
#include "ui/GuideLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"

namespace {

// Both conditions must hold: the switch is exactly 1 and the type lies in 1 to 6. A level with
// openPrompt 1 and promptType 7 counts as having no tip.
bool hasLevelPrompt(const LevelInfo& level) {
    return level.openPrompt == 1 && level.promptType >= GameHome::kFirstPromptType &&
           level.promptType <= GameHome::kLastPromptType;
}

// Takes a node out of the tree and forgets it in one step. The pointer comes by reference so that
// the member itself becomes null, since the tree held the node and the old value may point at a
// destroyed object. Null is accepted, so a rebuild can run over layers that were never made or
// have already gone.
template <typename T>
void detach(T*& node) {
    if (node) {
        node->removeFromParentAndCleanup(true);
        node = nullptr;
    }
}

}  // namespace

engine::Scene* GameHome::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When no layer could be made, the caller still gets a scene, only an empty one.
    if (GameHome* layer = GameHome::create()) {
        scene->addChild(layer);
    }
    return scene;
}

GameHome* GameHome::create() {
    return engine::createAutoreleased<GameHome>();
}

GameHome::~GameHome() {
    // Handlers are registered in init, so a layer destroyed without ever being entered gets no
    // onExit to remove them; this covers that case.
    unRegisterNotifyEvent();
}

bool GameHome::init() {
    if (!Layer::init()) {
        return false;
    }
    // Read before the HUD exists, because its speed button changes the director's value later on.
    // Restarts and onExit put this number back.
    normalSpeed_ = engine::Director::getInstance().getTicksPerFrame();
    preLoadSource();
    registerNotifyEvent();
    return true;
}

// The page code is read from the stored settings at each call, so loading and removing a sheet
// name the same file only while that setting stays unchanged. With page code "p1" and level 3 the
// path is "themes/map/map_p1/map_p1_3.plist".
std::string GameHome::levelSheetPath(int levelNum) {
    // As level selection does: a stored "../x" must not lead the lookup out of the resources.
    const std::string code = GameLevel::sheetPageCode(UserDefaultUtil::getCurrPlayPageCode());
    return "themes/map/map_" + code + "/map_" + code + "_" + std::to_string(levelNum) + ".plist";
}

void GameHome::loadLevelSource(int levelNum) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(levelSheetPath(levelNum));
}

void GameHome::preLoadSource() {
    const int pageId = UserDefaultUtil::getCurrPlayPageID();
    const int levelNum = UserDefaultUtil::getCurrPlayLevelID();
    // Has to come first: the tip, the guide spot and the later removal of the level's sheet are
    // all read back from the GameManager.
    GameManager::getInstance()->initLevelInfo(pageId, levelNum);
    loadLevelSource(levelNum);
    createLayerUI();
    addLayerUI();

    // Worked out before the flag is set below, so this start still counts as the first one.
    const bool guideOpening =
        pageId == kGuidePageId && levelNum == kGuideLevelNum && !UserDefaultUtil::isHaveShowGuide();
    if (guideOpening) {
        // The tutorial's one chance is the first start, whether or not it could be shown: the
        // next start is an ordinary one, with the level's tip.
        UserDefaultUtil::setHavaShowGuide(true);
    }
    // Only one of the two is tried. A guided start whose tutorial cannot be shown does not fall
    // back to the tip but goes straight to the count-down. If something was shown, the count-down
    // waits for the CountDownGame event.
    if (guideOpening ? showGuide() : showLevelPrompt()) {
        return;
    }
    if (countDownLayer_) {
        countDownLayer_->startCountDown();
    }
}

void GameHome::createLayerUI() {
    GameManager* game = GameManager::getInstance();
    mapLayer_ = MapLayer::create();
    // Without a map the visible screen height stands in for the map's height.
    game->setCurrLevelAllPath(mapLayer_ ? mapLayer_->getLevelMapHeight()
                                        : engine::Director::getInstance().getVisibleSize().height);

    monsterLayer_ = MonsterLayer::create();
    towerOptionLayer_ = TowerOptionLayer::create();
    towerLayer_ = TowerLayer::create();
    bulletLayer_ = BulletLayer::create();
    homeControllerLayer_ = HomeControllerLayer::create();
    countDownLayer_ = CountDownLayer::create();

    // Done on every rebuild, so that the managers stop pointing at the layers removeBattleLayers
    // took away.
    game->setLevelCounters(homeControllerLayer_);
    game->setMapLayer(mapLayer_);
    MonsterManager::getInstance()->setMonsterLayer(monsterLayer_);
    TowerManager::getInstance()->setTowerLayer(towerLayer_);
    BulletManager::getInstance()->setBulletLayer(bulletLayer_);
}

void GameHome::addLayerUI() {
    if (mapLayer_) {
        addChild(mapLayer_);
    }
    // The four pointers have different types, so the list spells out the common base that the loop
    // needs.
    for (engine::Node* layer : std::initializer_list<engine::Node*>{
             towerLayer_, monsterLayer_, bulletLayer_, towerOptionLayer_}) {
        if (!layer) {
            continue;
        }
        // Without a map they still need a holder, or the pointers kept here would dangle.
        if (mapLayer_) {
            mapLayer_->addSubLayer(layer);
        } else {
            addChild(layer);
        }
    }
    // The HUD and the count-down hang on this layer and not in the map, so scrolling the map does
    // not carry them along.
    if (homeControllerLayer_) {
        addChild(homeControllerLayer_);
    }
    if (countDownLayer_) {
        addChild(countDownLayer_);
    }
}

bool GameHome::showLevelPrompt() {
    const LevelInfo level = GameManager::getInstance()->getCurrLevelInfo();
    if (!hasLevelPrompt(level)) {
        return false;
    }
    PromptLayer* prompt = PromptLayer::create(level.promptType);
    // Reported like a level without a tip, so the callers start the count-down instead of waiting
    // behind a tip that never appeared.
    if (!prompt) {
        return false;
    }
    addChild(prompt);
    return true;
}

bool GameHome::showGuide() {
    const engine::Rect spot = GameManager::getInstance()->getGuideTowerRect();
    // A tutorial that cannot point at its spot, or whose touches would fall off the screen,
    // could never be finished.
    if (spot.size.width <= 0 || spot.size.height <= 0 || spot.getMidX() <= 0 ||
        spot.getMidY() <= 0 || !scrollGuideIntoView()) {
        return false;
    }
    GuideLayer* guide = GuideLayer::create();
    if (!guide) {
        return false;
    }
    // The order of 1 puts the tutorial above the HUD and the count-down, which were added without
    // an order of their own.
    addChild(guide, kOverlayZOrder);
    return true;
}

bool GameHome::scrollGuideIntoView() {
    if (!mapLayer_) {
        return false;
    }
    const engine::Rect area =
        GuideLayer::allHitAreas(GameManager::getInstance()->getGuideTowerRect());
    const float viewHeight = engine::Director::getInstance().getVisibleSize().height;
    auto inView = [&area, viewHeight](float offsetY) {
        return area.getMinY() + offsetY >= 0 && area.getMaxY() + offsetY <= viewHeight;
    };
    if (inView(mapLayer_->getScrollViewOffset().y)) {
        return true;
    }
    // Moves the middle of the area to the middle of the screen. With a view height of 640 and an
    // area from 700 to 900, the offset becomes 320 - 800 = -480 and the area shows from 220 to
    // 420.
    mapLayer_->setScrollViewOffset({0, viewHeight / 2 - area.getMidY()});
    // Checks the offset the map ended up with, not the one asked for. An area taller than the
    // screen fails here whatever the offset.
    return inView(mapLayer_->getScrollViewOffset().y);
}

void GameHome::registerNotifyEvent() {
    // A repeated call must not connect the handlers again, or each event would be answered twice.
    if (!listeners_.empty()) {
        return;
    }
    listeners_.on(this, &GameHome::startBuildMonster);
    listeners_.on(this, &GameHome::countDownGame);
    listeners_.on(this, &GameHome::reStartGame);
    listeners_.on(this, &GameHome::nextLevelStartGame);
    listeners_.on(this, &GameHome::reLiveGame);
}

void GameHome::unRegisterNotifyEvent() {
    listeners_.removeAll();
}

void GameHome::unLoadSource() {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : BattleSheets::kPaths) {
        cache.removeSpriteFramesFromFile(sheet);
    }
    // The manager's number follows nextLevelStartGame: after moving from level 3 to 4 it is 4, and
    // the sheet of 3 was already removed during that change.
    unLoadLevelSource(GameManager::getInstance()->getCurrLevelNum());
}

void GameHome::unLoadLevelSource(int levelNum) {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(levelSheetPath(levelNum));
    // The map still shows the picture: it goes once the map does.
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void GameHome::clearAllManager() {
    MonsterManager::getInstance()->clearManager();
    TowerManager::getInstance()->clearManager();
    BulletManager::getInstance()->clearManager();
}

void GameHome::startBuildMonster(const GameEvents::MonsterBuild& /*event*/) {
    // A second spawner would release every wave twice.
    if (monsterBuilder_) {
        return;
    }
    // Only the count-down's end sends this, after the count-down layer removed itself.
    countDownLayer_ = nullptr;
    monsterBuilder_ = MonsterBuilder::create();
    if (monsterBuilder_) {
        addChild(monsterBuilder_);
    }
    // This is the scheduler's time scale, a separate setting from the ticks per frame kept in
    // normalSpeed_.
    engine::Director::getInstance().getScheduler().setTimeScale(1.0f);
}

void GameHome::countDownGame(const GameEvents::CountDownGame& /*event*/) {
    // The pointer is null once spawning has begun, so a late event cannot start another
    // count-down.
    if (countDownLayer_) {
        countDownLayer_->startCountDown();
    }
}

void GameHome::reStartGame(const GameEvents::RestartGame& /*event*/) {
    doReStartGame(false);
}

// The layers living in the map go before the map itself. Removing the map first could destroy them
// with it and leave their pointers dangling for the detach calls that follow.
void GameHome::removeBattleLayers() {
    detach(monsterBuilder_);
    detach(homeControllerLayer_);
    detach(bulletLayer_);
    detach(towerLayer_);
    detach(towerOptionLayer_);
    detach(monsterLayer_);
    detach(mapLayer_);
    // A count-down that has not ended yet would start a second spawner.
    detach(countDownLayer_);
}

// These flags live in singletons and survive the layers, so a skill in use when the battle ended
// would otherwise still count as in use in the next one. A revive needs the same reset although it
// keeps its layers.
void GameHome::clearSkillState() {
    GameManager* game = GameManager::getInstance();
    game->setIsInUseBomb(false);
    game->setIsInUseBombAndTouch(false);
    game->setIsInUseIce(false);
    game->setIsInUseBigBomb(false);
    MonsterManager::getInstance()->setIsOpenCheckGameEnd(false);
}

// Rebuilds the battle for whatever level the GameManager holds: a plain restart leaves that level
// alone, and the next-level handler changes it beforehand. The managers are cleared before
// createLayerUI, which hands them the new layers.
void GameHome::doReStartGame(bool withPrompt) {
    removeBattleLayers();
    // The new HUD takes the speed it is made at for the battle's normal one.
    engine::Director::getInstance().setTicksPerFrame(normalSpeed_);
    clearSkillState();
    clearAllManager();
    createLayerUI();
    addLayerUI();
    if (withPrompt && showLevelPrompt()) {
        return;
    }
    if (countDownLayer_) {
        countDownLayer_->startCountDown();
    }
}

void GameHome::nextLevelStartGame(const GameEvents::NextLevelStartGame& /*event*/) {
    GameManager* game = GameManager::getInstance();
    // Kept before initLevelInfo overwrites it. Going from 3 to 4, the sheet of 3 is removed, that
    // of 4 is loaded, and 4 is stored so that a battle scene made later opens there too.
    const int levelNum = game->getCurrLevelNum();
    game->initLevelInfo(game->getCurrPageId(), levelNum + 1);
    unLoadLevelSource(levelNum);
    loadLevelSource(levelNum + 1);
    UserDefaultUtil::setCurrPlayLevelID(levelNum + 1);
    doReStartGame(true);
}

void GameHome::reLiveGame(const GameEvents::ReliveGame& /*event*/) {
    // A revive may come late (a video's result after the player chose the defeat): only the
    // offer on screen can be taken up.
    if (!monsterBuilder_ || !homeControllerLayer_ ||
        homeControllerLayer_->getOutcome() != HomeControllerLayer::Outcome::ReliveOffered) {
        return;
    }
    MonsterManager* monsters = MonsterManager::getInstance();
    // Marked while the manager still lists them, so that anything else still holding a monster can
    // tell that it is out of the battle.
    for (const auto& monster : monsters->getMonsterVec()) {
        monster->setIsDead(true);
    }
    clearSkillState();
    monsters->clearManager();

    if (monsterLayer_) {
        // This empties the layer completely, so what createWaringSprite makes has to be made
        // again.
        monsterLayer_->removeAllChildren();
        monsterLayer_->createWaringSprite();
    }
    BulletManager::getInstance()->clearManager();
    if (bulletLayer_) {
        bulletLayer_->removeAllChildren();
    }
    // Towers survive a revive, but a target kept from before would be one of the monsters just
    // removed.
    for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
        tower->clearTarget();
    }
    // The spawner is kept and told to go on from the batch the HUD counts; that number is read
    // before doRelive changes the HUD.
    monsterBuilder_->reBuilderWithBatchNum(homeControllerLayer_->getCurrBatch());
    homeControllerLayer_->doRelive();
}

void GameHome::onEnter() {
    Layer::onEnter();
    TolvaSoundUtil::playMusic(kMusicBattle);
}

// The handlers go first, so that no event is answered by a battle being taken down. The layers
// need no detaching here, since they leave as children of this node.
void GameHome::onExit() {
    unRegisterNotifyEvent();
    engine::Director::getInstance().setTicksPerFrame(normalSpeed_);
    unLoadSource();
    clearAllManager();
    TolvaSoundUtil::playMusic(kMusicMenu);
    Layer::onExit();
}
