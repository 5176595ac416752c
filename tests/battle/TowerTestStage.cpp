/*
 * Sets up a small but real battle for tests, using the game's own singletons and layers with
 * one-pixel pictures in place of art. The constructor fills `level` and `towers` with defaults,
 * which a test may change until start() hands them to GameManager, builds the layer tree and runs
 * the scene. spawnMonster() and the gold calls go through pointers that start() sets, so they must
 * come after it. The destructor takes down what the stage left in global state.
 */
#include "tests/battle/TowerTestStage.h"

#include "app/GameSingletons.h"
#include "battle/BulletLayer.h"
#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerLayer.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionLayer.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "scenes/MapLayer.h"
#include "ui/HomeControllerLayer.h"

namespace {}  // namespace

TowerTestStage::TowerTestStage() {
    // Singletons outlive a stage, so anything an earlier test left in them has to go before this
    // one is set up.
    GameSingletons::reset();
    addDefaultFrames();
    level.id = 1;
    level.pageId = 1;
    level.levelNum = 1;
    level.initMoney = 0;
    level.totalLife = 10;
    level.monsterTotalbatch = 1;
    level.towerGradeMax = 5;
    level.openTowerVenom = 1;
    level.towerPath = "3=3#5=5";
    // The index is the tower type, and start() relies on it: 0 goes to the arrow list, 1 to
    // turret, 2 to thunder, 3 to venom. Grades are pushed in order, so grade g sits at index g -
    // 1.
    for (int type = 0; type < 4; ++type) {
        for (int grade = 1; grade <= 5; ++grade) {
            towers[static_cast<std::size_t>(type)].push_back(towerInfo(type, grade));
        }
    }
}

TowerTestStage::~TowerTestStage() {
    // The listeners capture `this`, so they go first, before teardown can send an event into a
    // dying stage. GameManager's plain pointer to the HUD is likewise cleared before the HUD is
    // released.
    listeners_.removeAll();
    GameManager::getInstance()->setLevelCounters(nullptr);
    hud_ = nullptr;
    engine::Director::getInstance().reset();
    GameSingletons::reset();
    auto& cache = engine::SpriteFrameCache::getInstance();
    // Only names this stage added are removed.
    for (const std::string& name : frameNames_) {
        cache.removeSpriteFrameByName(name);
    }
}

TowerInfo TowerTestStage::towerInfo(int towerType, int grade) {
    TowerInfo info;
    // Unique while grades stay below 10: type 2 at grade 3 gets 23.
    info.id = towerType * 10 + grade;
    info.towerType = towerType;
    info.towerGrade = grade;
    info.towerImage = "tower_" + std::to_string(towerType) + "_" + std::to_string(grade);
    info.towerImageNum = 2;
    // The build price depends on the type alone (100 to 130), while the prices and attack below
    // grow with the grade: grade 3 upgrades for 150, gives back 120 and hits for 30.
    info.buildSpend = 100 + 10 * towerType;
    info.updateSpend = 50 * grade;
    info.cancelGiveback = 40 * grade;
    info.fireSpaceTimer = 1000;
    info.fireRange = 100;
    info.attackValue = 10 * grade;
    info.bulletImage = "bullet_" + std::to_string(towerType);
    info.bulletImageNum = 1;
    info.bulletHitimage = "hit_" + std::to_string(towerType);
    info.bulletHitimageNum = 2;
    info.bulletSpeed = 400;
    info.status = 1;
    return info;
}

MonsterInfo TowerTestStage::monsterKind() {
    MonsterInfo kind;
    kind.id = 1;
    kind.monsterImage = "monster_test";
    // Must match the frames addDefaultFrames() caches for this image, here just
    // monster_test_1.png.
    kind.monsterImageNum = 1;
    kind.monsterSpeed = 70;
    kind.eatLife = 1;
    kind.arrowAttack = 1;
    kind.thunderAttack = 1;
    kind.turretAttack = 1;
    kind.venomAttack = 1;
    kind.bulletOffsety = 0.5f;
    kind.status = 1;
    return kind;
}

void TowerTestStage::addFrame(const std::string& name, float width, float height) {
    engine::Image pixel{1, 1, {255, 255, 255, 255}};
    auto* texture = engine::Texture::create(pixel);
    const float pixelsPerPoint = engine::Director::getInstance().getContentScaleFactor();
    // The texture rectangle stays one pixel; the wanted size travels as the frame's original size,
    // which is in pixels. At a scale factor of 2, a width of 196 points is passed as 392.
    auto* frame = engine::SpriteFrame::create(texture, {0, 0, 1, 1}, false, {},
                                              {width * pixelsPerPoint, height * pixelsPerPoint});
    engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, name);
    frameNames_.push_back(name);
}

void TowerTestStage::addDefaultFrames() {
    addFrame("home_build_bg.png", 196, 196);
    addFrame("home_tower_add_1.png", 40, 40);
    addFrame("home_tower_add_2.png", 40, 40);
    for (const char* button : {"home_archer", "home_turret", "home_thunder", "home_venom",
                               "home_upgrade", "home_sellout"}) {
        // The empty suffix gives the plain picture, so each button gets three: home_archer.png,
        // home_archer_on.png and home_archer_disabled.png.
        for (const char* state : {"", "_on", "_disabled"}) {
            addFrame(std::string(button) + state + ".png", 60, 50);
        }
    }
    addFrame("home_upgrade_lock_en.png", 60, 50);
    addFrame("home_upgrade_disabled_max_en.png", 60, 50);
    addFrame("home_tower_range.png", 200, 200);
    addFrame("home_prohibit.png", 50, 50);
    addFrame("home_tower_target.png", 168, 100);
    addFrame("home_tower_up_1.png", 30, 20);
    addFrame("home_tower_up_2.png", 30, 20);
    for (int type = 0; type < 4; ++type) {
        for (int grade = 1; grade <= 5; ++grade) {
            // Taking the name from towerInfo() keeps pictures and data in step: type 0 at grade 1
            // yields tower_0_1_1.png and tower_0_1_2.png. Bullet and hit pictures are shared by
            // all grades of a type.
            const TowerInfo info = towerInfo(type, grade);
            addFrame(info.towerImage + "_1.png", 112, 112);
            addFrame(info.towerImage + "_2.png", 112, 112);
        }
        addFrame("bullet_" + std::to_string(type) + "_1.png", 10, 40);
        addFrame("hit_" + std::to_string(type) + "_1.png", 20, 20);
        addFrame("hit_" + std::to_string(type) + "_2.png", 20, 20);
    }
    addFrame("monster_test_1.png", 40, 60);
}

void TowerTestStage::listenToBattleEvents() {
    listeners_.on<GameEvents::MoneyChange>(
        [this](const GameEvents::MoneyChange& change) { moneyChanges.push_back(change.money); });
    listeners_.on<GameEvents::UseSkill>(
        [this](const GameEvents::UseSkill& skill) { skillsUsed.push_back(skill); });
}

void TowerTestStage::start() {
    auto* game = GameManager::getInstance();
    game->setCurrLevelInfo(level);
    game->setCurrArrowTowerList(towers[0]);
    game->setCurrTurretTowerList(towers[1]);
    game->setCurrThunderTowerList(towers[2]);
    game->setCurrVenomTowerList(towers[3]);

    scene_ = engine::Scene::create();
    mapLayer_ = MapLayer::create();
    game->setMapLayer(mapLayer_);
    // Needs the map's height, so the map layer has to exist by now.
    game->setCurrLevelAllPath(mapLayer_->getLevelMapHeight());

    towerLayer_ = TowerLayer::create();
    monsterLayer_ = engine::Layer::create();
    bulletLayer_ = BulletLayer::create();
    optionLayer_ = TowerOptionLayer::create();
    TowerManager::getInstance()->setTowerLayer(towerLayer_);
    BulletManager::getInstance()->setBulletLayer(bulletLayer_);
    // Kept off the scene: its buttons would take taps meant for the map.
    hud_ = HomeControllerLayer::create();
    // GameManager gets a plain pointer. With no parent node to hold the HUD, `hud_` is what keeps
    // it alive.
    game->setLevelCounters(hud_.get());

    scene_->addChild(mapLayer_);
    mapLayer_->addSubLayer(towerLayer_);
    mapLayer_->addSubLayer(monsterLayer_);
    mapLayer_->addSubLayer(bulletLayer_);
    mapLayer_->addSubLayer(optionLayer_);
    // Subscribed late, so events sent earlier in start() are not recorded.
    listenToBattleEvents();
    engine::Director::getInstance().runWithScene(scene_);
    harness_.step();
}

MonsterBase* TowerTestStage::spawnMonster(const engine::Vec2& position, int hp,
                                          const MonsterInfo& kind) {
    auto* monster = MonsterBase::create(kind);
    monster->setMonsterValue(hp, 5);
    monster->setPosition(position);
    // The monster is both a child of the layer and registered with the manager; the two calls are
    // separate, and battle code that looks monsters up through the manager needs the second.
    monsterLayer_->addChild(monster);
    MonsterManager::getInstance()->addMonster(monster);
    return monster;
}

TowerBase* TowerTestStage::placeTower(const TowerInfo& info, const engine::Vec2& position) {
    auto* tower = TowerBase::create(info);
    tower->setPosition(position);
    // Unlike spawnMonster(), this adds no child itself: the manager was given the tower layer in
    // start().
    TowerManager::getInstance()->addTower(tower);
    return tower;
}

void TowerTestStage::setMoney(int money) {
    hud_->setCurrMoney(money);
}

int TowerTestStage::money() const {
    return hud_->getCurrMoney();
}

std::vector<std::string> TowerTestStage::playedSounds() {
    std::vector<std::string> files;
    // Paths are copied, repeats included, so the result outlives clearSounds().
    for (const auto& effect : harness_.audio().playedEffects) {
        files.push_back(effect.path);
    }
    return files;
}

int TowerTestStage::countPlayed(const std::string& file) {
    int count = 0;
    for (const auto& effect : harness_.audio().playedEffects) {
        // The whole path must match; a file that was not played counts 0.
        count += effect.path == file ? 1 : 0;
    }
    return count;
}

void TowerTestStage::clearSounds() {
    // Empties the harness's own list, so playedSounds() and countPlayed() both start afresh, while
    // `moneyChanges` and `skillsUsed` keep their entries.
    harness_.audio().playedEffects.clear();
}
