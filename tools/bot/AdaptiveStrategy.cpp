/*
 * Picks one move for each view of a battle. decide() asks skillMove() first and falls back on
 * towerMove(), which builds a DefenceEstimate for the current wave and the next. Every possible
 * build or upgrade is scored as if it were already made, ranked by gain per gold and only then
 * held against the gold in hand. Nothing is remembered between calls: the answer depends on the
 * view and on useSkills_ alone.
 */
#include "tools/bot/AdaptiveStrategy.h"

#include <algorithm>

#include "tools/bot/SpotChoice.h"

namespace {

// A monster this close to the base with this much health left would get through.
constexpr float kNearTheBase = 0.18f;
// A share of the monster's full hit points: of 200, one with 30 left still counts as a threat and
// one with 20 does not.
constexpr float kHealthToGetThrough = 0.12f;
// Each kind is tried on its few best free spots.
constexpr std::size_t kSpotsTried = 3;
// The waves read beyond the one on the plate.
constexpr int kWavesAhead = 1;
// A move the gold allows now is taken over saving for a better one when it is worth this share
// of it per gold.
constexpr double kGoodEnoughNow = 0.6;

struct Candidate {
    BotMove move;
    int price = 0;
    double gainPerGold = 0;
};

// Returns indexes into view.spots, best reach first. The list is empty when no free spot reaches
// anything, and the kind is then not offered at all.
std::vector<int> bestFreeSpots(const BattleView& view, int kind) {
    const std::vector<int> reach = SpotChoice::reachOf(
        view, static_cast<float>(view.fireRange[static_cast<std::size_t>(kind)]));
    std::vector<int> spots;
    for (std::size_t i = 0; i < view.spots.size(); ++i) {
        if (view.spots[i].isFree() && reach[i] > 0) {
            spots.push_back(static_cast<int>(i));
        }
    }
    // Stable, so that spots of equal reach stay in index order and the same view gives the same
    // choice.
    std::stable_sort(spots.begin(), spots.end(), [&reach](int a, int b) {
        return reach[static_cast<std::size_t>(a)] > reach[static_cast<std::size_t>(b)];
    });
    // The min keeps resize from growing a shorter list, which would fill it with spot 0.
    spots.resize(std::min(spots.size(), kSpotsTried));
    return spots;
}

// Prices are not compared with the gold here, so that towerMove() can see a better move worth
// saving for.
std::vector<Candidate> candidates(const BattleView& view, const DefenceEstimate& estimate) {
    const std::vector<DefenceEstimate::Tower> towers = DefenceEstimate::standing(view);
    const double now = estimate.score(towers, AdaptiveStrategy::kEnough);
    std::vector<Candidate> found;
    // A move that adds nothing is dropped, and the price test also keeps the division from meeting
    // zero. A gain of 3 for 60 gold is kept as 0.05 per gold.
    const auto consider = [&](const BotMove& move, int price,
                              const std::vector<DefenceEstimate::Tower>& after) {
        const double gain = estimate.score(after, AdaptiveStrategy::kEnough) - now;
        if (price > 0 && gain > 0) {
            found.push_back({move, price, gain / price});
        }
    };
    for (int kind = 0; kind < BattleView::kKinds; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        if (!view.kindOpen[k] || view.buildPrice[k] <= 0) {
            continue;
        }
        for (int spot : bestFreeSpots(view, kind)) {
            std::vector<DefenceEstimate::Tower> after = towers;
            after.push_back({spot, kind, 1});
            consider(BotMove::build(spot, kind), view.buildPrice[k], after);
        }
    }
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const BattleView::Spot& spot = view.spots[static_cast<std::size_t>(towers[i].spot)];
        if (spot.upgradePrice <= 0) {
            continue;
        }
        // Each upgrade is tried on its own copy, so one candidate's change never leaks into the
        // next one's score.
        std::vector<DefenceEstimate::Tower> after = towers;
        ++after[i].grade;
        consider(BotMove::upgrade(towers[i].spot), spot.upgradePrice, after);
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.gainPerGold > b.gainPerGold;
    });
    return found;
}

}  // namespace

std::string AdaptiveStrategy::name() const {
    return useSkills_ ? "adaptive" : "adaptive-no-skills";
}

std::string AdaptiveStrategy::description() const {
    // to_string gives "1.500000", of which the first three characters, "1.5", are shown.
    std::string text =
        "reads the wave on the plate and the next; builds or upgrades what adds most against "
        "them per gold (a kind counts only against what it can hurt), keeps its gold once every "
        "coming monster would be taken " +
        std::to_string(kEnough).substr(0, 3) + " times over";
    return useSkills_ ? text +
                            "; spends a new player's skill charges on monsters about to "
                            "break through"
                      : text + "; no skill";
}

BotMove AdaptiveStrategy::decide(const BattleView& view) const {
    if (useSkills_) {
        const BotMove skill = skillMove(view);
        if (skill.kind != BotMove::Kind::None) {
            return skill;
        }
    }
    return towerMove(view);
}

// Adds up the life that healthy monsters near the base would cost, then tries the strongest skill
// first. A skill without charges falls through to the next: with 5 life at stake and no big bomb,
// the ice is used.
BotMove AdaptiveStrategy::skillMove(const BattleView& view) const {
    if (view.skillBusy) {
        return BotMove::none();
    }
    int lifeAtStake = 0;
    const BattleView::Monster* nearest = nullptr;
    for (const BattleView::Monster& monster : view.monsters) {
        const bool healthy = monster.maxHitPoints > 0 &&
                             monster.hitPoints > kHealthToGetThrough * monster.maxHitPoints;
        if (monster.pathLeft > kNearTheBase || !healthy) {
            continue;
        }
        // A monster whose life cost is zero or less still counts as one.
        lifeAtStake += std::max(1, monster.lifeCost);
        if (!nearest || monster.pathLeft < nearest->pathLeft) {
            nearest = &monster;
        }
    }
    const auto& charges = view.skillCharges;
    if (lifeAtStake >= 4 && charges[BattleView::kBigBomb] > 0) {
        return BotMove::bigBomb();
    }
    if (lifeAtStake >= 2 && charges[BattleView::kIce] > 0) {
        return BotMove::ice();
    }
    // A single monster early in the level is let through: the charges are few.
    const bool lateInTheLevel = 3 * view.wave >= 2 * static_cast<int>(view.waves.size());
    // In a level of 15 waves the late part begins at wave 10, where 3 * 10 reaches 2 * 15. Two or
    // more life at stake gets here only when there is no ice charge left.
    if (nearest && charges[BattleView::kBomb] > 0 && (lifeAtStake >= 2 || lateInTheLevel)) {
        return BotMove::bomb(nearest->position);
    }
    return BotMove::none();
}

// Before the first wave view.wave may be 0; it is raised to 1, so that waves 1 and 2 are read.
BotMove AdaptiveStrategy::towerMove(const BattleView& view) const {
    const int wave = std::max(1, view.wave);
    const DefenceEstimate estimate(view, wave, wave + kWavesAhead);
    if (estimate.empty() || estimate.weakestRatio(DefenceEstimate::standing(view)) >= kEnough) {
        return BotMove::none();
    }
    const std::vector<Candidate> found = candidates(view, estimate);
    if (found.empty()) {
        return BotMove::none();
    }
    // The list is sorted, so the first candidate under the share ends the search. If the best
    // gives 0.05 per gold but is too dear, an affordable one at 0.04 is taken and one at 0.02 is
    // not, as the limit is 0.03; the gold is then saved.
    for (const Candidate& candidate : found) {
        if (candidate.gainPerGold < kGoodEnoughNow * found.front().gainPerGold) {
            break;
        }
        if (candidate.price <= view.gold) {
            return candidate.move;
        }
    }
    return BotMove::none();
}
