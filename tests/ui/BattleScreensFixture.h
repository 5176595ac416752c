#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/JniTestHelper.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListenerGroup.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "host/HostBridge.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleUiFixture.h"
#include "ui/BattleScreensOnHud.h"
#include "ui/HomeControllerLayer.h"
#include "ui/MessageBoxUtil.h"
#include "ui/PopWinLayer.h"
#include "util/Config.h"
#include "util/VideoUtil.h"

// The HUD of a level in play (level 5 of a 12-level page, 10 lives, 20 waves) with the game's own
// screens laid over it, drawn from the generated sheets, on the shipped database. The battle
// scene's answer to a revive is played by the fixture (the HUD gets its life back), so what the
// screens decide can be watched by tapping their buttons. Videos are played by a host that only
// counts them; the test reports their ends.
class BattleScreensFixture : public BattleUiFixture {
protected:
    static constexpr int kPageId = 1;
    static constexpr int kLevelNum = 5;
    static constexpr int kMaxLevelNum = 12;
    static constexpr int kTotalLife = 10;
    static constexpr int kWaves = 20;

    void SetUp() override {
        BattleUiFixture::SetUp();
        engine::FileUtils::getInstance().addSearchPath(HEARTHWARD_RES_DIR);
        GameApplication().preLoadSource();
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db",
                                   harness_.resourceRoot() + "game.db");
        DBUtil::getInstance()->initDB();
        UserDefaultUtil::init();
        UserDefaultUtil::setCurrPlayPageID(kPageId);
        UserDefaultUtil::setCurrPlayPageCode("grass");
        host::HostBridge::getInstance().clear();
        VideoUtil::destoryInstance();
        JniTestHelper::registerNatives();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("themes/home/home_1.plist");
        setLevel(kLevelNum);
        showHud();
    }

    void TearDown() override {
        sceneAnswers_.removeAll();
        VideoUtil::destoryInstance();
        MessageBoxUtil::destoryInstance();
        host::HostBridge::getInstance().clear();
        BattleUiFixture::TearDown();
    }

    static void setLevel(int levelNum) {
        LevelInfo level;
        level.pageId = kPageId;
        level.levelNum = levelNum;
        level.initMoney = 250;
        level.totalLife = kTotalLife;
        level.monsterTotalbatch = kWaves;
        GameManager* game = GameManager::getInstance();
        game->setCurrLevelInfo(level);
        game->setCurrPageId(kPageId);
        game->setCurrLevelNum(levelNum);
        game->setMaxLevelNum(kMaxLevelNum);
    }

    // A new HUD for a new battle, the game's screens laid over it, the old HUD gone.
    HomeControllerLayer* showHud() {
        if (hud_) {
            hud_->removeFromParent();
        }
        installRecordingServices();
        GameApplication().installScreens();
        engine::Director::getInstance().resume();
        hud_ = HomeControllerLayer::create();
        GameManager::getInstance()->setLevelCounters(hud_);
        scene_->addChild(hud_);
        sceneAnswers_.removeAll();
        sceneAnswers_.on<GameEvents::ReliveGame>([this](const GameEvents::ReliveGame&) {
            ++relives_;
            hud_->doRelive();
        });
        relives_ = 0;
        return hud_;
    }

    // The HUD's screen of kind T, if one is open.
    template <typename T>
    T* screen() const {
        return findChild<T>(hud_);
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

    // The text of the message box open over `screen`, or empty.
    static std::string messageOn(engine::Node* screen) {
        PopWinLayer* box = screen ? findChild<PopWinLayer>(screen) : nullptr;
        return box && box->getContentLabel() ? box->getContentLabel()->getString() : std::string();
    }

    void tap(engine::MenuItemSprite* button) {
        ASSERT_NE(button, nullptr);
        const engine::Size& size = button->getContentSize();
        harness_.tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    // The life runs out: the HUD offers the revive.
    static void loseAllLife() { GameEvents::send(GameEvents::LifeChange{kTotalLife * 10}); }
    static void sendStatus(GameEvents::GameStatus status) {
        GameEvents::send(GameEvents::GameStatusChange{status});
    }
    void winWithLife(int life) {
        hud_->setCurrLife(life);
        sendStatus(GameEvents::GameStatus::AllWavesCleared);
    }

    void offerVideos() {
        host::HostBridge::getInstance().registerMethod("AppActivity", "playVungle", "()V",
                                                       [this](const host::HostArgs&) {
                                                           ++videosAsked_;
                                                           return std::string();
                                                       });
    }
    static void reportVideo(const char* result) {
        host::HostBridge::getInstance().callNative(JniTestHelper::kClassName,
                                                   JniTestHelper::kVideoResult, result);
    }

    int clicks() { return effectsPlayed(SOUND_FILE_ONCLICK); }
    static bool directorPaused() { return engine::Director::getInstance().isPaused(); }

    HomeControllerLayer* hud_ = nullptr;  // a child of the scene
    engine::EventListenerGroup sceneAnswers_;
    int relives_ = 0;
    int videosAsked_ = 0;
};
