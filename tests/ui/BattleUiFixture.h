#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSingletons.h"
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
#include "net/RecordingServerReports.h"
#include "tests/ui/SheetFixture.h"
#include "ui/RecordingBattleScreens.h"
#include "ui/RecordingPromotionScreens.h"
#include "ui/ScreenNavigation.h"

// A running, empty scene on the virtual clock, with the battle's process-wide state reset
// before and after, recording screens, reports and promotions, and a record of the custom events
// a test listens to.
class BattleUiFixture : public ::testing::Test {
protected:
    using Screen = RecordingBattleScreens::Screen;
    using ScreenRequest = RecordingBattleScreens::Request;
    using ServerRequest = RecordingServerReports::Request;

    void SetUp() override {
        // Clearing comes first, because an earlier test in the same process may have left
        // managers, layers or level data behind.
        resetBattleState();
        installRecordingServices();
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        resetBattleState();
    }

    void installRecordingServices() {
        auto screens = std::make_unique<RecordingBattleScreens>();
        // The raw pointer is taken before the move, which leaves the unique_ptr null. Calling this
        // function again installs new, empty recorders, and references to the old request lists
        // are then no longer valid.
        screens_ = screens.get();
        BattleScreens::setInstance(std::move(screens));
        auto reports = std::make_unique<RecordingServerReports>();
        reports_ = reports.get();
        ServerReports::setInstance(std::move(reports));
        auto promotions = std::make_unique<RecordingPromotionScreens>();
        promotions_ = promotions.get();
        PromotionScreens::setInstance(std::move(promotions));
    }

    // Every screen asked for, every report sent, every finished-battle count handed over.
    const std::vector<ScreenRequest>& screenRequests() const { return screens_->requests; }
    const std::vector<ServerRequest>& serverRequests() const { return reports_->requests; }
    const std::vector<int>& promotionRequests() const { return promotions_->finishedBattleCounts; }

    static void resetBattleState() {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        GameSingletons::reset();
    }

    // Remembers, in order, the names of the events sent, and the payloads of the tower guide.
    void recordEvents(const std::vector<std::string>& names) {
        auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
        for (const std::string& name : names) {
            // One listener is added per name, so a name given twice, or in two calls, is recorded
            // twice for each event.
            dispatcher.addCustomEventListener(name, [this](engine::EventCustom* event) {
                // All listeners append to the same list, which keeps the order across different
                // names.
                events_.push_back(event->getEventName());
            });
        }
    }

    // Hands over the events and leaves the list empty, so a second call returns only what was sent
    // in between.
    std::vector<std::string> takeEvents() { return std::exchange(events_, {}); }

    // A layer drawn under the one being tested; touchesBelow_ counts the touches it is offered.
    void addLayerBelow(int zOrder) {
        // `zOrder` must be lower than that of the tested layer, or this one is offered the touch
        // first. A count of 0 then means the layer above kept the touch to itself.
        auto* below = engine::Layer::create();
        scene_->addChild(below, zOrder);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*) {
            ++touchesBelow_;
            // The touch is claimed, as a real layer below might do.
            return true;
        };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, below);
    }

    int effectsPlayed(const std::string& path) {
        int count = 0;
        for (const auto& effect : harness_.audio().playedEffects) {
            // The path must match exactly. Effects are counted from the start of the harness's
            // record, so a test interested in one action should compare the counts before and
            // after it.
            count += effect.path == path ? 1 : 0;
        }
        return count;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::testing::Harness harness_;
    // Borrowed from the director, which runs the scene; not to be used after TearDown.
    engine::Scene* scene_ = nullptr;
    // Owned by their service slots, installed for the length of a test.
    RecordingBattleScreens* screens_ = nullptr;
    RecordingServerReports* reports_ = nullptr;
    RecordingPromotionScreens* promotions_ = nullptr;
    std::vector<std::string> events_;
    int touchesBelow_ = 0;
};
