#pragma once

#include <array>
#include <set>
#include <string>
#include <utility>

#include "engine/base/EventListenerGroup.h"
#include "tools/bot/BattleRecord.h"
#include "tools/bot/BattleView.h"
#include "tools/bot/BotMove.h"

class BotSession;
class HomeControllerLayer;
class Strategy;

// Plays one level of the first page in a launched session by a strategy's moves, made as taps on
// the map and the tower menus; the level's tip is dismissed with its button and the revive offer
// is declined, which loses the battle. The tutorial is taken as seen, so every strategy starts
// level 1 from an empty map.
class BattlePlayer {
public:
    struct Limits {
        // Half an hour of battle, far beyond any shipped level.
        long maxTicks = 30L * 60 * 60;
        int ticksPerDecision = 30;
        int ticksPerSample = 60;
        // A strategy may make several moves at one decision, when it has the gold.
        int movesPerDecision = 8;
    };

    BattlePlayer(BotSession& session, const Strategy& strategy, Limits limits);
    BattlePlayer(BotSession& session, const Strategy& strategy)
        : BattlePlayer(session, strategy, Limits{}) {}
    ~BattlePlayer();
    BattlePlayer(const BattlePlayer&) = delete;
    BattlePlayer& operator=(const BattlePlayer&) = delete;

    BattleRecord play(int levelNum);

    // What is on the screen of the battle being played, spots the bot could not build on left
    // out.
    BattleView view() const;

private:
    bool reachBattle();
    void listenForWaves();
    void noteWaveStart(int wave);
    void sample();
    bool answerScreens();
    void decide();
    bool makeMove(const BotMove& move, const BattleView& view);
    bool buildTower(const engine::Rect& spot, int towerType);
    bool upgradeTower(const engine::Rect& spot);
    bool useSkill(const BotMove& move);
    void noteMove(const std::string& words);
    void viewWaves(BattleView& view) const;
    void viewMonsters(BattleView& view) const;
    void viewSkills(BattleView& view) const;
    void finish();
    void noteStandingTowers();
    BattleRecord failed(const std::string& why);

    BotSession& session_;
    const Strategy& strategy_;
    Limits limits_;
    BattleRecord record_;
    long startTick_ = 0;
    std::array<long, 5> damageAtStart_{};
    engine::EventListenerGroup listeners_;
    // Spots where a build tap did not open the build menu, by their corner.
    std::set<std::pair<float, float>> refusedSpots_;
};
