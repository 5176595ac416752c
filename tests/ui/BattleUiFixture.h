#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/ui/SheetFixture.h"

// A running, empty scene on the virtual clock, with the battle's process-wide state reset
// before and after, and a record of the custom events a test listens to.
class BattleUiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetBattleState();
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        resetBattleState();
    }

    static void resetBattleState() {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        MonsterManager::getInstance()->clearManager();
        MonsterManager::getInstance()->setIsOpenCheckGameEnd(false);
        MonsterManager::getInstance()->setMonsterLayer(nullptr);
        TowerManager::getInstance()->clearManager();
        TowerManager::getInstance()->setTowerLayer(nullptr);
        BulletManager::getInstance()->clearManager();
        BulletManager::getInstance()->setBulletLayer(nullptr);
        GameManager* game = GameManager::getInstance();
        game->setLevelCounters(nullptr);
        game->setMapLayer(nullptr);
        game->setIsInUseIce(false);
        game->setIsInUseBomb(false);
        game->setIsInUseBombAndTouch(false);
        game->setIsInUseBigBomb(false);
        game->setCurrLevelInfo({});
        game->setGuideTowerRect({});
    }

    // Remembers, in order, the names of the events sent, and the payloads of the tower guide.
    void recordEvents(const std::vector<std::string>& names) {
        auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
        for (const std::string& name : names) {
            dispatcher.addCustomEventListener(name, [this](engine::EventCustom* event) {
                events_.push_back(event->getEventName());
            });
        }
    }

    std::vector<std::string> takeEvents() { return std::exchange(events_, {}); }

    // A layer drawn under the one being tested; touchesBelow_ counts the touches it is offered.
    void addLayerBelow(int zOrder) {
        auto* below = engine::Layer::create();
        scene_->addChild(below, zOrder);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*) {
            ++touchesBelow_;
            return true;
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, below);
    }

    int effectsPlayed(const std::string& path) {
        int count = 0;
        for (const auto& effect : harness_.audio().playedEffects) {
            count += effect.path == path ? 1 : 0;
        }
        return count;
    }

    engine::testing::Harness harness_;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> events_;
    int touchesBelow_ = 0;
};
