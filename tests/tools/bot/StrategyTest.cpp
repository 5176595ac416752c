#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/TowerKind.h"
#include "tools/bot/BattleView.h"
#include "tools/bot/BotMove.h"
#include "tools/bot/Strategy.h"
#include "tools/bot/StrategyCatalog.h"

namespace {

constexpr int kArrow = TowerKind::kArrow;
constexpr int kThunder = TowerKind::kThunder;
constexpr int kVenom = TowerKind::kVenom;

// A straight path along y = 0 from x = 0 to x = 1000, its middle at x = 500, and four spots of
// 80 x 80: A right beside the middle, B beside the path near its start, C above the middle but
// out of an arrow's reach, D far out of every reach.
//   prices: arrow 100 (reach 150), turret 160 (150), thunder 200 (300), venom 140 (150)
enum Spot { A, B, C, D };

BattleView fixture(int gold) {
    BattleView view;
    view.gold = gold;
    view.buildPrice = {100, 160, 200, 140};
    view.fireRange = {150, 150, 300, 150};
    view.kindOpen = {true, true, true, true};
    view.paths = {{{0, 0}, {1000, 0}}};
    for (const engine::Vec2 centre : {engine::Vec2{560, 60}, engine::Vec2{100, 60},
                                      engine::Vec2{500, 240}, engine::Vec2{500, 900}}) {
        BattleView::Spot spot;
        spot.rect = engine::Rect(centre.x - 40, centre.y - 40, 80, 80);
        view.spots.push_back(spot);
    }
    return view;
}

BattleView withTower(BattleView view, Spot spot, int kind, int grade, int upgradePrice) {
    BattleView::Spot& place = view.spots[spot];
    place.towerType = kind;
    place.grade = grade;
    place.upgradePrice = upgradePrice;
    return view;
}

BattleView venomLocked(BattleView view) {
    view.kindOpen[kVenom] = false;
    return view;
}

struct DecisionCase {
    const char* name;
    const char* strategy;
    BattleView view;
    BotMove expected;
};

const std::vector<DecisionCase>& decisionCases() {
    static const std::vector<DecisionCase> cases = {
        // Greedy: the cheapest kind on the reaching spot nearest the path's middle.
        {"greedy builds an arrow beside the middle", "greedy", fixture(300),
         BotMove::build(A, kArrow)},
        {"greedy saves up when short of the cheapest", "greedy", fixture(99), BotMove::none()},
        {"greedy takes the next nearest spot that reaches", "greedy",
         withTower(fixture(300), A, kArrow, 1, 80), BotMove::build(B, kArrow)},
        {"greedy upgrades the cheapest once no reaching spot is free", "greedy",
         withTower(withTower(fixture(300), A, kArrow, 1, 120), B, kArrow, 2, 80),
         BotMove::upgrade(B)},
        {"greedy does not upgrade past the top grade", "greedy",
         withTower(withTower(fixture(300), A, kArrow, 3, 0), B, kArrow, 3, 0), BotMove::none()},
        // Upgrade-first: an upgrade while any tower can go higher, saving for it.
        {"upgrade-first builds the first tower on the best spot", "upgrade-first", fixture(300),
         BotMove::build(A, kArrow)},
        {"upgrade-first upgrades before building", "upgrade-first",
         withTower(fixture(300), A, kArrow, 1, 80), BotMove::upgrade(A)},
        {"upgrade-first saves for the upgrade rather than build", "upgrade-first",
         withTower(fixture(100), A, kArrow, 2, 120), BotMove::none()},
        {"upgrade-first builds once every tower is at the top", "upgrade-first",
         withTower(fixture(300), A, kArrow, 3, 0), BotMove::build(B, kArrow)},
        // One kind only: the spots reaching two thirds of the best, then upgrades.
        {"thunder-only reaches from above the middle", "thunder-only", fixture(300),
         BotMove::build(A, kThunder)},
        {"thunder-only saves up for its kind", "thunder-only", fixture(199), BotMove::none()},
        {"venom-only builds nothing while venom is locked", "venom-only",
         venomLocked(fixture(1000)), BotMove::none()},
        {"arrow-only upgrades once the good spots are taken", "arrow-only",
         withTower(withTower(fixture(300), A, kArrow, 1, 80), B, kArrow, 1, 80),
         BotMove::upgrade(A)},
        {"do-nothing does nothing with gold to spare", "do-nothing", fixture(5000),
         BotMove::none()},
    };
    return cases;
}

TEST(StrategyTest, DecisionsOnAStraightPath) {
    for (const DecisionCase& c : decisionCases()) {
        const std::unique_ptr<Strategy> strategy = StrategyCatalog::named(c.strategy);
        ASSERT_NE(strategy, nullptr) << c.strategy;
        const BotMove move = strategy->decide(c.view);
        EXPECT_EQ(move, c.expected) << c.name << ": got kind " << static_cast<int>(move.kind)
                                    << " spot " << move.spot << " tower " << move.towerType;
    }
}

}  // namespace
