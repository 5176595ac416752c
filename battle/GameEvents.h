#pragma once

#include "engine/core/Geometry.h"

// The battle's custom events. Every listener is added with fixed priority 1 and removed by event
// name when its layer leaves. The sender owns the payload for the length of the dispatch.
namespace GameEvents {

inline constexpr const char* kMonsterBuild = "event_monster_build";
inline constexpr const char* kCountDownGame = "event_home_countdowngame";
inline constexpr const char* kRestartGame = "event_home_restartgame";
inline constexpr const char* kReliveGame = "event_home_reliveGame";
inline constexpr const char* kNextLevelStartGame = "event_nextLevel_startGame";
inline constexpr const char* kBatchChange = "event_batch_change";
inline constexpr const char* kMonsterLastWave = "event_monster_lastwave";
inline constexpr const char* kMonsterPathEntry = "event_monster_pathentry";
inline constexpr const char* kMonsterDead = "event_monster_dead";
inline constexpr const char* kMonsterPass = "event_monster_pass";
inline constexpr const char* kLifeChange = "event_life_change";
inline constexpr const char* kMoneyChange = "event_money_change";
inline constexpr const char* kGameStatusChange = "event_gamestatus_change";
inline constexpr const char* kMonsterUseSkill = "event_monster_useskill";
inline constexpr const char* kSkillNumChange = "event_skillnum_change";
inline constexpr const char* kTowerGuide = "event_tower_guide";

// "event_batch_change": the new wave number.
struct BatchChange {
    int batchNum = 0;
};

// "event_monster_pathentry": path type 1, 2, or 3 for both.
struct PathEntry {
    int batchNum = 0;
    int pathType = 0;
};

// "event_monster_dead": where the monster died (raised by half its height) and its reward.
struct MonsterDead {
    engine::Vec2 position;
    int rewardMoney = 0;
};

// "event_life_change": the life lost.
struct LifeChange {
    int lifeLost = 0;
};

// "event_money_change": the signed change of gold.
struct MoneyChange {
    int money = 0;
};

// "event_gamestatus_change".
enum class GameStatus : int {
    GaveUp = 0,  // the player gave up on the revive screen
    AllWavesCleared = 1,
    PageFinished = 2,  // the page's last level was won and the next level was asked for
};
struct GameStatusChange {
    GameStatus status = GameStatus::AllWavesCleared;
};

// "event_monster_useskill".
enum class SkillType : int {
    Ice = 1,
    ArmBomb = 2,
    DropBomb = 3,  // at `point`, in map coordinates
    BigBomb = 4,
};
struct UseSkill {
    SkillType type = SkillType::Ice;
    engine::Vec2 point;
};

// "event_tower_guide": the tutorial's highlighted rectangle and step 1 to 4.
struct TowerGuide {
    engine::Rect rect;
    int step = 0;
};

}  // namespace GameEvents
