#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "battle/GameManager.h"
#include "battle/MonsterBase.h"
#include "battle/MonsterManager.h"
#include "battle/TowerBase.h"
#include "battle/TowerManager.h"
#include "engine/core/Geometry.h"
#include "scenes/GameHome.h"
#include "tests/scenes/BattleSceneFixture.h"
#include "ui/CountDownLayer.h"
#include "ui/HomeControllerLayer.h"
#include "ui/PromptLayer.h"

namespace {

// What a battle's rules decide, as far as a player could see it.
struct BattleState {
    struct Monster {
        engine::Vec2 position;
        int hp = 0;
        bool dead = false;
        bool operator==(const Monster&) const = default;
    };
    struct Tower {
        engine::Vec2 position;
        int type = 0;
        int grade = 0;
        bool operator==(const Tower&) const = default;
    };
    int gold = 0;
    int life = 0;
    int batch = 0;
    std::vector<Monster> monsters;
    std::vector<Tower> towers;
    bool operator==(const BattleState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BattleState& state) {
    out << "gold " << state.gold << ", life " << state.life << ", wave " << state.batch << "; "
        << state.monsters.size() << " monsters:";
    for (const auto& monster : state.monsters) {
        out << " (" << monster.position.x << ", " << monster.position.y << ") hp " << monster.hp
            << (monster.dead ? " dead" : "") << ";";
    }
    out << " " << state.towers.size() << " towers:";
    for (const auto& tower : state.towers) {
        out << " kind " << tower.type << " grade " << tower.grade << " at (" << tower.position.x
            << ", " << tower.position.y << ");";
    }
    return out;
}

// The same scripted battle, drawn on every frame and not drawn at all, must come out the same:
// drawing is a view of the battle, never a part of its rules.
class DrawingDeterminismTest : public BattleSceneFixture {
protected:
    static constexpr int kLevel = 2;
    static constexpr double kTickSeconds = 0.5;
    static constexpr double kBattleSeconds = 90;

    BattleState playScriptedBattle(bool drawing) {
        harness_.backend().setDrawing(drawing);
        GameHome* home = startBattle(kLevel);
        if (PromptLayer* prompt = findChild<PromptLayer>(home)) {
            tapButton(harness_, prompt->getOkButton());
        }
        harness_.advance(CountDownLayer::kStartGameDelay + kTickSeconds);
        for (double t = 0; t < kBattleSeconds; t += kTickSeconds) {
            harness_.advance(kTickSeconds);
            buildOnTheFirstFreeSpot();
        }
        return stateNow();
    }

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

    static BattleState stateNow() {
        BattleState state;
        state.gold = hud()->getCurrMoney();
        state.life = hud()->getCurrLife();
        state.batch = hud()->getCurrBatch();
        for (const auto& monster : MonsterManager::getInstance()->getMonsterVec()) {
            state.monsters.push_back(
                {monster->getPosition(), monster->getMonsterHp(), monster->getIsDead()});
        }
        for (const auto& tower : TowerManager::getInstance()->getTowerVec()) {
            state.towers.push_back({tower->getPosition(), tower->getCurrTowerInfo().towerType,
                                    tower->getCurrTowerInfo().towerGrade});
        }
        return state;
    }
};

TEST_F(DrawingDeterminismTest, ABattleEndsInTheSameStateWhetherItsFramesAreDrawnOrNot) {
    const BattleState drawn = playScriptedBattle(true);
    const BattleState undrawn = playScriptedBattle(false);

    // A battle that did something: monsters on the paths and towers hitting them.
    ASSERT_FALSE(drawn.monsters.empty());
    ASSERT_FALSE(drawn.towers.empty());
    EXPECT_EQ(drawn, undrawn);
}

}  // namespace
