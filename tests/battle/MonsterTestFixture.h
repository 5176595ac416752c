/*
 * Gives battle tests a running scene on a virtual clock, together with small made-up pictures,
 * monster kinds and levels. A test calls startBattle first, because it creates the layer and the
 * walkers node that spawn relies on, and then spawns monsters and advances the harness.
 * MonsterEventLog turns dispatched events into plain records stamped with the same clock, so event
 * times can be compared with now(). The singletons are reset before and after a test, so no battle
 * state passes from one test to the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSingletons.h"
#include "battle/GameEvents.h"
#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterLayer.h"
#include "battle/MonsterManager.h"
#include "battle/MonsterMove.h"
#include "engine/assets/SheetDescription.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

// One battle event as a test sees it: when it came and the numbers it carried.
struct RecordedEvent {
    // Kept as a copy, since the event and its data belong to the dispatcher's caller.
    std::string name;
    double time = 0;
    std::vector<float> values;
};

// Listens to battle events and keeps them with the virtual time they arrived at.
class MonsterEventLog {
public:
    // The listener holds a pointer to this log, so the log must stay alive and in place for as
    // long as the event can be sent. The name is captured by value because the argument may be a
    // temporary.
    void listen(const std::string& name) {
        engine::Director::getInstance().getEventDispatcher().addCustomEventListener(
            name, [this, name](engine::EventCustom* event) {
                events.push_back(
                    {name, engine::Director::getInstance().getElapsedTime(), valuesOf(event)});
            });
    }

    // Returns copies in order of arrival, and an empty list if no such event came.
    std::vector<RecordedEvent> named(const std::string& name) const {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& event : events) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::vector<RecordedEvent> events;

private:
    // The data pointer carries no type, so the event's name decides which struct it is cast to; a
    // new event needs its own branch here with the matching struct. Events without data, and names
    // not handled below, give an empty list.
    static std::vector<float> valuesOf(engine::EventCustom* event) {
        const std::string& name = event->getEventName();
        void* data = event->getUserData();
        if (!data) {
            return {};
        }
        if (name == GameEvents::MonsterDead::kName) {
            auto* dead = static_cast<GameEvents::MonsterDead*>(data);
            // Tests read these numbers by position: x, y, then the reward.
            return {dead->position.x, dead->position.y, static_cast<float>(dead->rewardMoney)};
        }
        if (name == GameEvents::LifeChange::kName) {
            return {static_cast<float>(static_cast<GameEvents::LifeChange*>(data)->lifeLost)};
        }
        if (name == GameEvents::MoneyChange::kName) {
            return {static_cast<float>(static_cast<GameEvents::MoneyChange*>(data)->money)};
        }
        if (name == GameEvents::BatchChange::kName) {
            return {static_cast<float>(static_cast<GameEvents::BatchChange*>(data)->batchNum)};
        }
        if (name == GameEvents::PathEntry::kName) {
            auto* entry = static_cast<GameEvents::PathEntry*>(data);
            return {static_cast<float>(entry->batchNum), static_cast<float>(entry->pathType)};
        }
        if (name == GameEvents::GameStatusChange::kName) {
            auto* status = static_cast<GameEvents::GameStatusChange*>(data);
            // The status is converted to int first, so a test compares it as the number of its
            // enum value.
            return {static_cast<float>(static_cast<int>(status->status))};
        }
        return {};
    }
};

// A running battle scene with a monster layer, on the virtual clock, and a small sheet of
// pictures whose sizes the rules can be checked against: monster frames of 28 x 28 points.
class MonsterTestFixture : public ::testing::Test {
public:
    static constexpr const char* kSheetKey = "monster-test-fixture-sheet";
    static constexpr float kMonsterSide = 28;
    static constexpr int kSlimeId = 1;
    static constexpr int kBossId = 2;

protected:
    MonsterTestFixture() {
        // Member objects are built before this body runs, so the harness and its content scale are
        // already in place when the pictures are loaded.
        loadPictures();
        GameSingletons::reset();
    }

    ~MonsterTestFixture() override {
        GameSingletons::reset();
        // Uses the key the sheet was added under, so the pictures of this fixture are dropped from
        // the shared cache and others stay.
        engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheetKey);
    }

    static MonsterInfo kind(int id, int speed, int eatLife = 1, int isBoss = 0) {
        MonsterInfo info;
        info.id = id;
        // The id alone picks the picture; isBoss does not affect it. With an image count of 2 the
        // names match the frames slime_1.png and slime_2.png, or the boss pair, in loadPictures.
        info.monsterImage = id == kBossId ? "boss" : "slime";
        info.monsterImageNum = 2;
        info.monsterSpeed = speed;
        info.eatLife = eatLife;
        info.isBoss = isBoss;
        info.status = 1;
        return info;
    }

    // Lays the level out on a map of the given height and opens a battle scene with its
    // monster layer.
    void startBattle(const LevelInfo& level, float mapHeight = 1000,
                     const LevelMonsterList& waves = {}, const MonsterList& kinds = {}) {
        GameManager* game = GameManager::getInstance();
        game->setCurrLevelInfo(level);
        game->setCurrLevelMonsterList(waves);
        game->setCurrMonsterList(kinds);
        // Works out the path points from the level set above and the map height, so it must come
        // after setCurrLevelInfo. With the default height of 1000, cell (1, 1) lies at (50, 961).
        game->setCurrLevelAllPath(mapHeight);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        monsterLayer = MonsterLayer::create();
        scene->addChild(monsterLayer);
        // Has to be done before a monster is added, as the manager needs the layer of the current
        // scene and not that of an earlier battle.
        MonsterManager::getInstance()->setMonsterLayer(monsterLayer);
        // Movers live in a node of their own, so clearing the monster layer does not remove them
        // and a test can see whether they leave by themselves.
        walkers = engine::Node::create();
        scene->addChild(walkers);
    }

    // A path is a list of row,column cells joined by #, counted from 1: "1,1#1,3" runs two cells
    // to the right. An empty second path means the level has only one.
    static LevelInfo levelWithPath(const std::string& path1, const std::string& path2 = {}) {
        LevelInfo level;
        level.id = 1;
        level.monsterPath1 = path1;
        level.monsterPath2 = path2;
        return level;
    }

    // Spawned as the wave spawner does: listed, then walking from its path's first point.
    MonsterBase* spawn(const MonsterInfo& info, int path = 1, int hp = 100, int reward = 10) {
        // Path and values are set before startMove, which needs the path to place the monster. The
        // walk may be over by the time this returns, so a test that looks at the monster after its
        // arrival holds a RefPtr to it.
        MonsterBase* monster = MonsterBase::create(info);
        monster->setPathEntry(path);
        monster->setMonsterValue(hp, reward);
        MonsterMove* mover = MonsterMove::create();
        walkers->addChild(mover);
        MonsterManager::getInstance()->addMonster(monster);
        mover->startMove(monster);
        return monster;
    }

    bool isListed(const MonsterBase* monster) const {
        // Compares addresses without reading the monster passed in.
        for (const auto& listed : MonsterManager::getInstance()->getMonsterVec()) {
            if (listed.get() == monster) {
                return true;
            }
        }
        return false;
    }

    double now() const { return engine::Director::getInstance().getElapsedTime(); }

    engine::testing::Harness harness;
    // These pointers do not own their nodes: the running scene does, and each startBattle replaces
    // all three.
    engine::Scene* scene = nullptr;
    MonsterLayer* monsterLayer = nullptr;
    engine::Node* walkers = nullptr;

private:
    // Sizes in texture pixels; at the harness's content scale of 2 they are half as many points.
    static void loadPictures() {
        engine::SheetDescription sheet;
        sheet.textureFileName = "fixture.png";
        sheet.size = {64, 64};
        auto frame = [&sheet](const std::string& name, float width, float height) {
            // All frames start at the corner (0, 0) and overlap in the texture, which does no harm
            // because only their sizes matter to the tests.
            sheet.frames.push_back(
                {name, engine::Rect(0, 0, width, height), false, {}, engine::Size(width, height)});
        };
        for (const char* name : {"slime_1.png", "slime_2.png", "boss_1.png", "boss_2.png"}) {
            // A side of 56 pixels becomes 28 points at content scale 2, the size on which the
            // arrival distance of 14 points rests.
            frame(name, 2 * kMonsterSide, 2 * kMonsterSide);
        }
        frame("home_blood_bg.png", 40, 8);
        frame("home_blood_volume.png", 40, 8);
        frame("home_getgold.png", 40, 40);
        frame("home_icelock_bg_1.png", 64, 64);
        frame("home_icelock_bg_2.png", 64, 64);
        for (const char* name : {"home_warning_1.png", "home_warning_2.png",
                                 "home_monster_leftsign.png", "home_monster_rightsign.png",
                                 "home_monster_topsign.png", "home_monster_bottomsign.png"}) {
            frame(name, 32, 32);
        }
        // Four bytes per pixel, all 255. The 64 x 64 size matches the sheet and holds the largest
        // frame above.
        engine::Image image{64, 64, std::vector<uint8_t>(64 * 64 * 4, 255)};
        engine::RefPtr<engine::Texture> texture(engine::Texture::create(image));
        engine::SpriteFrameCache::getInstance().addSpriteFrames(sheet, texture.get(), kSheetKey);
    }
};
