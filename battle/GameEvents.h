#pragma once

#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/core/Geometry.h"

// The battle's custom events, one payload struct per event, each naming its event. Sent with
// GameEvents::send and heard through an engine::EventListenerGroup (`on<MoneyChange>(...)`), at
// the fixed priority 1; each layer removes only the listeners it added. The payload lives for
// the length of the dispatch.
namespace GameEvents {

template <typename Event>
void send(const Event& event) {
    engine::Director::getInstance().getEventDispatcher().send(event);
}

// The count-down has ended: spawning starts.
struct MonsterBuild {
    static constexpr const char* kName = "event_monster_build";
};

// The tutorial or a level tip has ended: the count-down starts.
struct CountDownGame {
    static constexpr const char* kName = "event_home_countdowngame";
};

struct RestartGame {
    static constexpr const char* kName = "event_home_restartgame";
};

struct ReliveGame {
    static constexpr const char* kName = "event_home_reliveGame";
};

struct NextLevelStartGame {
    static constexpr const char* kName = "event_nextLevel_startGame";
};

// The new wave number.
struct BatchChange {
    static constexpr const char* kName = "event_batch_change";
    int batchNum = 0;
};

struct MonsterLastWave {
    static constexpr const char* kName = "event_monster_lastwave";
};

// Path type 1, 2, or 3 for both.
struct PathEntry {
    static constexpr const char* kName = "event_monster_pathentry";
    int batchNum = 0;
    int pathType = 0;
};

// Where the monster died (raised by half its height) and its reward.
struct MonsterDead {
    static constexpr const char* kName = "event_monster_dead";
    engine::Vec2 position;
    int rewardMoney = 0;
};

struct MonsterPass {
    static constexpr const char* kName = "event_monster_pass";
};

// The life lost.
struct LifeChange {
    static constexpr const char* kName = "event_life_change";
    int lifeLost = 0;
};

// The signed change of gold.
struct MoneyChange {
    static constexpr const char* kName = "event_money_change";
    int money = 0;
};

enum class GameStatus : int {
    GaveUp = 0,  // the player gave up on the revive screen
    AllWavesCleared = 1,
    PageFinished = 2,  // the page's last level was won and the next level was asked for
};
struct GameStatusChange {
    static constexpr const char* kName = "event_gamestatus_change";
    GameStatus status = GameStatus::AllWavesCleared;
};

enum class SkillType : int {
    Ice = 1,
    ArmBomb = 2,
    DropBomb = 3,  // at `point`, in map coordinates
    BigBomb = 4,
};
struct UseSkill {
    static constexpr const char* kName = "event_monster_useskill";
    SkillType type = SkillType::Ice;
    engine::Vec2 point;
};

// A skill's charge count changed.
struct SkillNumChange {
    static constexpr const char* kName = "event_skillnum_change";
};

// The tutorial's highlighted rectangle and step 1 to 4.
struct TowerGuide {
    static constexpr const char* kName = "event_tower_guide";
    engine::Rect rect;
    int step = 0;
};

// The next wave waits for the map to clear and may be called now for `bonus` gold; sent by the
// spawner whenever either changes.
struct NextWaveWaiting {
    static constexpr const char* kName = "event_nextwave_waiting";
    bool waiting = false;
    int bonus = 0;
};

// The player calls the waiting wave now.
struct CallNextWave {
    static constexpr const char* kName = "event_nextwave_call";
};

}  // namespace GameEvents
