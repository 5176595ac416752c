/*
 * Hands hand-built battle views to the strategies that StrategyCatalog finds by name, and compares
 * the BotMove each decides on with an expected one. fixture() makes the plain view, and the small
 * helpers take a view by value, change that copy and return it, so calls nest without touching one
 * another's data. Most checks are rows of one table walked by a single test. The novice test
 * instead asks the same object more than once and compares seeds with each other, because the
 * second move of a given seed is not fixed in advance.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/TowerKind.h"
#include "tools/bot/BattleView.h"
#include "tools/bot/BotMove.h"
#include "tools/bot/Strategy.h"
#include "tools/bot/StrategyCatalog.h"

namespace {

// These values index the view's per-kind arrays, so the arrays written out below must list arrow,
// turret, thunder and venom in that order.
constexpr int kArrow = TowerKind::kArrow;
constexpr int kTurret = TowerKind::kTurret;
constexpr int kThunder = TowerKind::kThunder;
constexpr int kVenom = TowerKind::kVenom;

// A straight path along y = 0 from x = 0 to x = 1000, its middle at x = 500, and four spots of
// 80 x 80: A right beside the middle, B beside the path near its start, C above the middle but
// out of an arrow's reach, D far out of every reach.
//   prices: arrow 100 (reach 150), turret 160 (150), thunder 200 (300), venom 140 (150)
enum Spot { A, B, C, D };

// The spots are pushed in the order of the Spot enumerators, because the enumerators serve as
// indices into view.spots and as the expected spot of a move. The distances follow from the
// centres: A lies about 85 from the middle (60 across, 60 up), and B about 404 from it but 60 from
// the path. C is 240 above the path, beyond 150 yet within 300, and D is 900 above it.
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
        // The rectangle is given by its lower corner, half of 80 short of the centre on both axes:
        // the centre 560, 60 gives the corner 520, 20.
        spot.rect = engine::Rect(centre.x - 40, centre.y - 40, 80, 80);
        view.spots.push_back(spot);
    }
    return view;
}

// Places a tower without charging for it, so the gold of the fixture is still what the strategy
// can spend. The table writes a tower at the top as grade 3 with an upgrade price of 0.
BattleView withTower(BattleView view, Spot spot, int kind, int grade, int upgradePrice) {
    BattleView::Spot& place = view.spots[spot];
    place.towerType = kind;
    place.grade = grade;
    place.upgradePrice = upgradePrice;
    return view;
}

// The menus' figures of one grade of each kind, and a wave of `count` monsters that only the
// kinds in `hurtBy` can hurt.
BattleView withWave(BattleView view, int count, int hitPoints,
                    std::array<bool, BattleView::kKinds> hurtBy) {
    // The grades are derived from prices and reaches already in the view, so this helper has to
    // wrap a view that fixture() has filled. For an arrow the two rows come to price 100 with
    // reach 150 and price 100 with reach 170, the third figure doubling from 20 to 40.
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        view.grades[k] = {{view.buildPrice[k], view.fireRange[k], 20, 1000, 0, 0},
                          {view.buildPrice[k], view.fireRange[k] + 20, 40, 1000, 0, 0}};
    }
    BattleView::Wave wave;
    wave.groups.push_back({6, count, hitPoints, 50, 1, 1, hurtBy});
    // Assignment, not an append: wrapping a view twice would leave just the outer wave.
    view.waves = {wave};
    return view;
}

// The position and the share of the path left are passed separately and nothing here checks one
// against the other. On the path of length 1000 they must satisfy pathLeft = 1 - x / 1000, as in
// 950 with 0.05, 900 with 0.1 and 300 with 0.7.
BattleView::Monster monsterAt(float x, float pathLeft, int lifeCost) {
    return {{x, 0}, 80, 100, lifeCost, pathLeft, {true, true, true, true}};
}

// Gives one charge of each skill as well, so a case that expects no skill has to be explained by
// the monsters, the strategy or skillBusy and not by an empty stock.
BattleView withMonsters(BattleView view, std::vector<BattleView::Monster> monsters) {
    view.monsters = std::move(monsters);
    view.skillCharges = {1, 1, 1};
    view.wave = 1;
    return view;
}

BattleView busy(BattleView view) {
    view.skillBusy = true;
    return view;
}

constexpr std::array<bool, BattleView::kKinds> kThunderOnly = {false, false, true, false};

BattleView venomLocked(BattleView view) {
    view.kindOpen[kVenom] = false;
    return view;
}

// The view is held by value, so a row keeps its own battle after the temporaries that built it are
// gone.
struct DecisionCase {
    const char* name;
    const char* strategy;
    BattleView view;
    BotMove expected;
};

const std::vector<DecisionCase>& decisionCases() {
    // Built once, on the first call, and then shared by reference. Small changes to gold or towers
    // select the branch under test: 99 gold is one short of the cheapest price, so greedy waits,
    // while 150 would pay for an arrow but not for the 200 of a thunder tower, which arrow+thunder
    // waits for. A tower on A pushes the next arrow to B, since C is out of its reach. Rows for
    // the adaptive strategies need withWave, which supplies the wave and the grades.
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
        // Two kinds in turn.
        {"arrow+turret starts with an arrow", "arrow+turret", fixture(300),
         BotMove::build(A, kArrow)},
        {"arrow+turret follows an arrow with a turret", "arrow+turret",
         withTower(fixture(300), A, kArrow, 1, 80), BotMove::build(B, kTurret)},
        {"turret+venom builds turrets alone while venom is locked", "turret+venom",
         venomLocked(withTower(fixture(300), A, kTurret, 1, 120)), BotMove::build(B, kTurret)},
        {"arrow+thunder saves up for the thunder tower", "arrow+thunder",
         withTower(fixture(150), A, kArrow, 1, 80), BotMove::none()},
        // The reference player: what is coming decides the kind, the spot and the saving.
        {"adaptive builds the only kind that hurts the coming wave, where it reaches most",
         "adaptive", withWave(fixture(300), 5, 90, kThunderOnly), BotMove::build(A, kThunder)},
        {"adaptive saves for that kind rather than build a cheaper useless one", "adaptive",
         withWave(fixture(199), 5, 90, kThunderOnly), BotMove::none()},
        {"adaptive keeps its gold once the wave would be taken well over", "adaptive",
         withWave(withTower(fixture(5000), A, kThunder, 1, 200), 1, 10, kThunderOnly),
         BotMove::none()},
        {"adaptive upgrades the best-placed tower rather than build one further off", "adaptive",
         withWave(withTower(withTower(fixture(5000), A, kThunder, 1, 200), B, kArrow, 1, 80), 12,
                  400, kThunderOnly),
         BotMove::upgrade(A)},
        {"adaptive bombs a lone monster about to reach the base", "adaptive",
         withMonsters(withWave(fixture(0), 5, 90, kThunderOnly), {monsterAt(950, 0.05f, 1)}),
         BotMove::bomb({950, 0})},
        {"adaptive freezes two monsters at the base", "adaptive",
         withMonsters(withWave(fixture(0), 5, 90, kThunderOnly),
                      {monsterAt(950, 0.05f, 1), monsterAt(900, 0.1f, 1)}),
         BotMove::ice()},
        {"adaptive big-bombs a crowd at the base", "adaptive",
         withMonsters(withWave(fixture(0), 5, 90, kThunderOnly),
                      {monsterAt(950, 0.05f, 2), monsterAt(900, 0.1f, 2)}),
         BotMove::bigBomb()},
        {"adaptive leaves monsters far from the base to the towers", "adaptive",
         withMonsters(withWave(fixture(0), 5, 90, kThunderOnly), {monsterAt(300, 0.7f, 3)}),
         BotMove::none()},
        {"adaptive starts no skill while one is at work", "adaptive",
         busy(withMonsters(withWave(fixture(0), 5, 90, kThunderOnly), {monsterAt(950, 0.05f, 1)})),
         BotMove::none()},
        {"adaptive-no-skills builds where adaptive would bomb", "adaptive-no-skills",
         withMonsters(withWave(fixture(300), 5, 90, kThunderOnly), {monsterAt(950, 0.05f, 1)}),
         BotMove::build(A, kThunder)},
    };
    return cases;
}

TEST(StrategyTest, DecisionsOnAStraightPath) {
    for (const DecisionCase& c : decisionCases()) {
        // A new strategy is made for each row, so nothing one remembers can leak into the next
        // decision and rows may be reordered freely.
        const std::unique_ptr<Strategy> strategy = StrategyCatalog::named(c.strategy);
        // An unknown name ends the whole test, as there is nothing to call; a wrong move below is
        // reported and the remaining rows still run.
        ASSERT_NE(strategy, nullptr) << c.strategy;
        const BotMove move = strategy->decide(c.view);
        EXPECT_EQ(move, c.expected) << c.name << ": got kind " << static_cast<int>(move.kind)
                                    << " spot " << move.spot << " tower " << move.towerType;
    }
}

// A novice's draws follow its seed: the same view gets the same move, the first tower is the
// cheapest kind on a spot that reaches the path, and the seeds between them try other kinds and
// spots once one tower stands.
TEST(StrategyTest, NovicesDrawKindsAndSpotsFromTheirSeeds) {
    // With 1000 gold even the dearest kind, at 200, is affordable, so money does not narrow the
    // draw.
    const BattleView empty = fixture(1000);
    const BattleView oneTower = withTower(fixture(1000), A, kArrow, 1, 80);
    std::set<std::pair<int, int>> secondMoves;
    for (int seed = 1; seed <= StrategyCatalog::kNoviceSeeds; ++seed) {
        const std::unique_ptr<Strategy> novice =
            StrategyCatalog::named("novice-" + std::to_string(seed));
        ASSERT_NE(novice, nullptr) << seed;
        const BotMove first = novice->decide(empty);
        EXPECT_EQ(first.kind, BotMove::Kind::Build) << seed;
        EXPECT_EQ(first.towerType, kArrow) << seed;
        // The first tower is an arrow with reach 150, which leaves A and B; C at 240 and D at 900
        // are too far.
        EXPECT_TRUE(first.spot == A || first.spot == B) << seed << ": spot " << first.spot;
        const BotMove second = novice->decide(oneTower);
        // Asking again on the same object must repeat the move. A novice that advanced a random
        // sequence with each call could fail here.
        EXPECT_EQ(novice->decide(oneTower), second) << seed;
        EXPECT_EQ(second.kind, BotMove::Kind::Build) << seed;
        EXPECT_NE(second.spot, A) << seed;
        // A is already taken and D reaches nothing, but C stays allowed, because a thunder tower
        // reaches the path from there.
        EXPECT_NE(second.spot, D) << seed;
        secondMoves.insert({second.spot, second.towerType});
    }
    // The set drops duplicates, so this fails just when all seeds agree on one pair of spot and
    // kind. Several seeds may share a move.
    EXPECT_GT(secondMoves.size(), 1u);
}

}  // namespace
