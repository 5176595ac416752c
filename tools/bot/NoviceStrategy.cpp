/*
 * Plays at random yet repeatably, keeping no state between calls. Each decide() seeds a fresh
 * generator from the strategy's seed and the grades standing, draws a kind, then a spot, and falls
 * back to an upgrade. While the grades stay the same the draws repeat, which is how it saves up
 * for one choice.
 */
#include "tools/bot/NoviceStrategy.h"

#include <vector>

#include "tools/bot/SpotChoice.h"
#include "util/SeededRandom.h"

namespace {

std::vector<int> openKinds(const BattleView& view) {
    std::vector<int> kinds;
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        // A kind without a positive price is left out, so the random draw can't land on it.
        if (view.kindOpen[static_cast<std::size_t>(kind)] &&
            view.buildPrice[static_cast<std::size_t>(kind)] > 0) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

template <typename Keep>
std::vector<int> spotsWhere(const BattleView& view, Keep keep) {
    std::vector<int> spots;
    for (std::size_t i = 0; i < view.spots.size(); ++i) {
        if (keep(i)) {
            spots.push_back(static_cast<int>(i));
        }
    }
    return spots;
}

int standingGrades(const BattleView& view) {
    int grades = 0;
    for (const BattleView::Spot& spot : view.spots) {
        grades += spot.isFree() ? 0 : spot.grade;
    }
    return grades;
}

}  // namespace

std::string NoviceStrategy::name() const {
    return "novice-" + std::to_string(seed_);
}

std::string NoviceStrategy::description() const {
    return "a new player (seed " + std::to_string(seed_) +
           "): the cheapest tower first, then random kinds on random spots near a path, then "
           "random upgrades; no skill";
}

std::uint64_t NoviceStrategy::drawSeed(const BattleView& view) const {
    constexpr std::uint64_t kSeedStride = 1000003;
    // Seed 2 with 3 grades standing gives 2 * 1000003 + 3 = 2000009. The wide stride keeps
    // neighbouring seeds from sharing values as their grades grow.
    return static_cast<std::uint64_t>(seed_) * kSeedStride +
           static_cast<std::uint64_t>(standingGrades(view));
}

BotMove NoviceStrategy::decide(const BattleView& view) const {
    const std::vector<int> kinds = openKinds(view);
    if (kinds.empty()) {
        return BotMove::none();
    }
    SeededRandom random(drawSeed(view));
    const bool first = standingGrades(view) == 0;
    const int kind =
        first ? SpotChoice::cheapestOpenKind(view)
              : kinds[static_cast<std::size_t>(random.nextBelow(static_cast<int>(kinds.size())))];
    const std::vector<int> reach = SpotChoice::reachOf(
        view, static_cast<float>(view.fireRange[static_cast<std::size_t>(kind)]));
    // Reach is measured with the drawn kind's range, so a short-ranged kind may find no spot here
    // and lead to an upgrade while other spots are still free.
    const std::vector<int> free =
        spotsWhere(view, [&](std::size_t i) { return view.spots[i].isFree() && reach[i] > 0; });
    if (!free.empty()) {
        const int spot =
            free[static_cast<std::size_t>(random.nextBelow(static_cast<int>(free.size())))];
        // Too little gold means waiting, not a cheaper choice; a fresh draw comes once the sum of
        // grades changes.
        return view.gold >= view.buildPrice[static_cast<std::size_t>(kind)]
                   ? BotMove::build(spot, kind)
                   : BotMove::none();
    }
    const std::vector<int> upgradable = spotsWhere(view, [&](std::size_t i) {
        return !view.spots[i].isFree() && view.spots[i].upgradePrice > 0;
    });
    if (upgradable.empty()) {
        return BotMove::none();
    }
    const int spot =
        upgradable[static_cast<std::size_t>(random.nextBelow(static_cast<int>(upgradable.size())))];
    return view.gold >= view.spots[static_cast<std::size_t>(spot)].upgradePrice
               ? BotMove::upgrade(spot)
               : BotMove::none();
}
