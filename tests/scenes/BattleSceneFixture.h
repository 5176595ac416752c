#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "battle/FrameNaming.h"
#include "battle/GameManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "battle/TowerOptionBuild.h"
#include "battle/TowerOptionLayer.h"
#include "battle/TowerOptionUpgrade.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "scenes/GameHome.h"
#include "scenes/MapLayer.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleUiFixture.h"
#include "tools/bot/MapTouches.h"
#include "ui/HomeControllerLayer.h"
#include "util/NumberText.h"
#include "util/TolvaCommentUtil.h"

// The battle scene on the shipped database: the database is copied into the harness's resource
// root and installed as at launch, the progress store is seeded, and the sheets the loading
// screen would load are replaced by fixtures of known sizes (the map picture as tall as the
// level's grid needs, the menus' background 196 points square, towers 84 points wide).
class BattleSceneFixture : public BattleUiFixture {
protected:
    static constexpr int kPageId = 1;
    static constexpr const char* kPageCode = "grass";

    void SetUp() override {
        BattleUiFixture::SetUp();
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db",
                                   harness_.resourceRoot() + "game.db");
        DBUtil::getInstance()->initDB();
        UserDefaultUtil::init();
        loadBattleSheets();
    }

    // Plays `levelNum` of the first page in a new battle scene.
    GameHome* startBattle(int levelNum) {
        UserDefaultUtil::setCurrPlayPageID(kPageId);
        UserDefaultUtil::setCurrPlayPageCode(kPageCode);
        UserDefaultUtil::setCurrPlayLevelID(levelNum);
        writeMapSheet(levelNum);
        engine::Scene* scene = GameHome::createScene();
        engine::Director::getInstance().replaceScene(scene);
        harness_.step(1);
        return findGameHome();
    }

    // Leaves the battle for an empty scene, as the game leaves one before it starts the next, and
    // loads the sheets the battle removed when it left.
    void leaveBattle() {
        engine::Director::getInstance().replaceScene(engine::Scene::create());
        harness_.step(1);
        loadBattleSheets();
    }

    static GameHome* findGameHome() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        for (const auto& child : scene->getChildren()) {
            if (auto* home = dynamic_cast<GameHome*>(child.get())) {
                return home;
            }
        }
        return nullptr;
    }

    template <typename T>
    static T* findChild(engine::Node* parent) {
        for (const auto& child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child.get())) {
                return found;
            }
        }
        return nullptr;
    }

    // Changes the shipped level in the working copy, e.g. "open_prompt = 1, prompt_type = 7".
    static void updateLevel(int levelNum, const std::string& assignments) {
        EXPECT_TRUE(DBUtil::getInstance()->updateData(
            "UPDATE t_tf_level SET " + assignments + " WHERE page_id = " + std::to_string(kPageId) +
            " AND level_num = " + std::to_string(levelNum)))
            << assignments;
    }

    // The height of the level's map picture, which the level's parameters give.
    static float mapHeightFor(const LevelInfo& level) {
        const std::string height =
            TolvaCommentUtil::getConfigParamWithKey("map_height", level.configParams);
        return NumberText::toFloat(height);
    }

    void writeMapSheet(int levelNum) {
        const LevelInfo level = DBDataAccess::getInstance()->getLevelInfo(kPageId, levelNum);
        SheetFixture::write(harness_, GameHome::levelSheetPath(levelNum),
                            {{level.levelBgimage, {1024, mapHeightFor(level)}}});
    }

    void tapMapPoint(const engine::Vec2& mapPoint) { MapTouches::tapMapPoint(mapPoint); }

    static void tapButton(engine::testing::Harness& harness, engine::MenuItemSprite* button) {
        const engine::Size& size = button->getContentSize();
        harness.tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    // Taps the spot, then the kind's button in the build menu; the tower built, or null.
    TowerBase* buildTower(const engine::Rect& spot, int towerType) {
        TowerOptionLayer* options = findGameHome()->getTowerOptionLayer();
        tapMapPoint({spot.getMidX(), spot.getMidY()});
        if (!options->getBuildMenu()->isMenuOpen()) {
            return nullptr;
        }
        tapButton(harness_, options->getBuildMenu()->getTowerButton(towerType));
        return TowerManager::getInstance()->getTowerInSpot(spot);
    }

    // Taps the tower, then the upgrade button; whether its grade went up.
    bool upgradeTower(TowerBase* tower) {
        const int grade = tower->getCurrTowerInfo().towerGrade;
        TowerOptionLayer* options = findGameHome()->getTowerOptionLayer();
        const engine::Rect box = tower->getBoundingBox();
        tapMapPoint({box.getMidX(), box.getMidY()});
        if (!options->getUpgradeMenu()->isMenuOpen()) {
            return false;
        }
        tapButton(harness_, options->getUpgradeMenu()->getUpgradeButton());
        return tower->getCurrTowerInfo().towerGrade > grade;
    }

    // Builds the next kind in turn (arrow, turret, thunder, venom) on the first free spot, when
    // the gold pays for it.
    void buildOnTheFirstFreeSpot() {
        const int money = hud()->getCurrMoney();
        const int kind = static_cast<int>(TowerManager::getInstance()->getTowerVec().size() % 4);
        if (money < GameManager::getInstance()->getTowerInfo(kind, 1).buildSpend) {
            return;
        }
        for (const engine::Rect& spot : GameManager::getInstance()->getTowerRectVec()) {
            if (!TowerManager::getInstance()->getTowerInSpot(spot)) {
                buildTower(spot, kind);
                return;
            }
        }
    }

    static HomeControllerLayer* hud() { return findGameHome()->getHomeControllerLayer(); }

    // The game's own screens over the HUD, drawn from the generated sheets, in place of the
    // recording ones.
    static void useTheGamesScreens() {
        engine::FileUtils::getInstance().addSearchPath(HEARTHWARD_RES_DIR);
        GameApplication().preLoadSource();
        GameApplication().installScreens();
    }

    // Keeps clear of the HUD's bars and buttons at the top and bottom of the screen.

    void loadBattleSheets() {
        std::vector<SheetFixture::Frame> frames = {
            {"home_build_bg.png", {196, 196}},    {"home_tower_add_1.png", {60, 60}},
            {"home_tower_add_2.png", {60, 60}},   {"home_tower_range.png", {200, 200}},
            {"home_prohibit.png", {50, 50}},      {"home_tower_target.png", {84, 84}},
            {"home_extra_num.png", {40, 40}},     {"home_extra_add.png", {40, 40}},
            {"home_timer_bg.png", {200, 200}},    {"home_bar_lefttop.png", {300, 70}},
            {"home_bar_righttop.png", {200, 70}}, {"home_bar_leftbottom.png", {330, 100}},
        };
        for (const char* button : {"home_archer", "home_turret", "home_thunder", "home_venom",
                                   "home_upgrade", "home_sellout"}) {
            for (const char* state : {".png", "_on.png", "_disabled.png"}) {
                frames.push_back({std::string(button) + state, {64, 64}});
            }
        }
        for (const char* button :
             {"home_pause", "home_setting", "home_ice", "home_bomb", "home_nbomb",
              "home_bomb_cancel", "home_speed_1", "home_speed_2", "home_speed_3"}) {
            frames.push_back({std::string(button) + ".png", {90, 90}});
            frames.push_back({std::string(button) + "_on.png", {90, 90}});
        }
        for (int type = 0; type <= 3; ++type) {
            for (const TowerInfo& tower : DBDataAccess::getInstance()->getTowerList(type)) {
                for (const std::string& name :
                     FrameNaming::frameNames(tower.towerImage, tower.towerImageNum)) {
                    frames.push_back({name, {84, 100}});
                }
            }
        }
        SheetFixture::load(harness_, "themes/home/home_1.plist", frames);
    }
};
