/*
 * Estimates how far a set of towers would wear down the groups of some waves. The constructor
 * gathers the groups and samples each path once; `ratios` then sets the damage to each group
 * against its hit points, and `score` and `weakestRatio` condense those ratios into one number.
 * The towers are passed in on each call rather than stored, so one estimate can compare many sets.
 */
#include "tools/bot/DefenceEstimate.h"

#include <algorithm>

#include "tools/bot/PathGeometry.h"

namespace {

// Path samples lie a monster's step apart.
constexpr double kSampleLength = 14;
// Monsters of a group enter one after another this many seconds apart.
constexpr double kSpawnSeconds = 1.5;
// The share of a tower's shots that count: shots in flight at a monster killed by another,
// turning to the next target, the last hit's overkill.
constexpr double kShotsThatCount = 0.7;
// A slowed monster stays slowed for a while after it leaves the venom tower's reach.
constexpr double kSlowCarry = 2.0;

// Grades count from 1 and the vector from 0, so grade 1 is index 0. An unknown kind or a grade
// outside the level's list gives null, which the callers treat as a tower that adds nothing.
const BattleView::Grade* gradeOf(const BattleView& view, int kind, int grade) {
    if (kind < 0 || kind >= BattleView::kKinds) {
        return nullptr;
    }
    const auto& grades = view.grades[static_cast<std::size_t>(kind)];
    if (grade < 1 || static_cast<std::size_t>(grade) > grades.size()) {
        return nullptr;
    }
    return &grades[static_cast<std::size_t>(grade - 1)];
}

// An attack of 20 every 500 ms is 40 per second. An interval of 0 gives 0 instead of a division by
// zero.
double damagePerSecond(const BattleView::Grade& grade) {
    return grade.fireIntervalMs > 0 ? grade.attack * 1000.0 / grade.fireIntervalMs : 0.0;
}

}  // namespace

// Only a reference to the view is kept, so the view must outlive the estimate. Waves 0 to 99 on a
// level of 10 become 1 to 10; a range that ends before it starts leaves no groups.
DefenceEstimate::DefenceEstimate(const BattleView& view, int firstWave, int lastWave)
    : view_(view) {
    const int last = std::min(lastWave, static_cast<int>(view.waves.size()));
    for (int wave = std::max(1, firstWave); wave <= last; ++wave) {
        for (const auto& group : view.waves[static_cast<std::size_t>(wave - 1)].groups) {
            groups_.push_back(group);
        }
    }
    for (const auto& path : view.paths) {
        samples_.push_back(PathGeometry::samples({path}));
    }
}

std::vector<DefenceEstimate::Tower> DefenceEstimate::standing(const BattleView& view) {
    std::vector<Tower> towers;
    for (std::size_t i = 0; i < view.spots.size(); ++i) {
        if (!view.spots[i].isFree()) {
            towers.push_back({static_cast<int>(i), view.spots[i].towerType, view.spots[i].grade});
        }
    }
    return towers;
}

// The length of path within the tower's range, in map units: a reach of 10 samples gives 140.
// `path` counts from 0 here, unlike a group's `path`, and `tower.spot` must be a valid index into
// the view's spots.
double DefenceEstimate::pathCover(const Tower& tower, int path) const {
    const BattleView::Grade* grade = gradeOf(view_, tower.kind, tower.grade);
    if (!grade || path < 0 || static_cast<std::size_t>(path) >= view_.paths.size()) {
        return 0;
    }
    const engine::Vec2 centre = view_.spots[static_cast<std::size_t>(tower.spot)].centre();
    return kSampleLength * PathGeometry::reach(centre, static_cast<float>(grade->range),
                                               samples_[static_cast<std::size_t>(path)]);
}

// Damage per second times the path covered, divided by walking speed, is what one passage takes. A
// tower of 40 per second covering 140 units against speed 70 deals 80; a group of 5 adds 240 for
// the time it spends entering, and 0.7 of the 320 leaves 224.
double DefenceEstimate::damageToGroup(const std::vector<Tower>& towers,
                                      const BattleView::MonsterGroup& group) const {
    const int path = std::clamp(group.path - 1, 0, static_cast<int>(view_.paths.size()) - 1);
    double slowShare = 0;
    double slowPercent = 100;
    double dealt = 0;
    int reaching = 0;
    for (const Tower& tower : towers) {
        const BattleView::Grade* grade = gradeOf(view_, tower.kind, tower.grade);
        if (!grade || !group.hurtBy[static_cast<std::size_t>(tower.kind)]) {
            continue;
        }
        const double cover = pathCover(tower, path);
        if (cover <= 0) {
            continue;
        }
        dealt += damagePerSecond(*grade) * cover;
        ++reaching;
        // Both 0 and 100 percent mean the monster keeps its full speed, so neither counts as
        // slowing.
        if (grade->slowPercent > 0 && grade->slowPercent < 100 && cover > 0) {
            const double length =
                kSampleLength *
                static_cast<double>(samples_[static_cast<std::size_t>(path)].size());
            slowShare += length > 0 ? kSlowCarry * cover / length : 0;
            slowPercent = std::min(slowPercent, static_cast<double>(grade->slowPercent));
        }
    }
    const double speed = std::max(1, group.speed);
    // The slowed shares of all towers add up, capped at the whole path, and the strongest slowing
    // applies to that share. A cover of 140 on a path of 1400 gives a share of 0.2; at 50 percent
    // speed the factor is 0.9. As the percentage is at least 1, the factor never reaches 0 and can
    // be divided by.
    const double slowed = 1.0 - std::min(1.0, slowShare) * (1.0 - slowPercent / 100.0);
    // Each tower fires while the group walks through its reach: from the first monster's
    // entry to the last one's exit.
    double firing = dealt / (speed * slowed);
    firing += reaching > 0 ? dealtWhileEntering(towers, group) : 0.0;
    return kShotsThatCount * firing;
}

// Between the first and the last monster's entry lie count - 1 gaps, so 5 monsters add 6 seconds
// of fire from each tower that reaches the path and can hurt them. A single monster adds nothing.
double DefenceEstimate::dealtWhileEntering(const std::vector<Tower>& towers,
                                           const BattleView::MonsterGroup& group) const {
    const int path = std::clamp(group.path - 1, 0, static_cast<int>(view_.paths.size()) - 1);
    double perSecond = 0;
    for (const Tower& tower : towers) {
        const BattleView::Grade* grade = gradeOf(view_, tower.kind, tower.grade);
        if (grade && group.hurtBy[static_cast<std::size_t>(tower.kind)] &&
            pathCover(tower, path) > 0) {
            perSecond += damagePerSecond(*grade);
        }
    }
    return perSecond * kSpawnSeconds * std::max(0, group.count - 1);
}

std::vector<double> DefenceEstimate::ratios(const std::vector<Tower>& towers) const {
    std::vector<double> result;
    result.reserve(groups_.size());
    for (const auto& group : groups_) {
        const double need = static_cast<double>(group.hitPoints) * std::max(1, group.count);
        // A ratio of 1 means just enough damage: 224 against 5 monsters of 100 hit points is
        // 0.448. A group without hit points gets 0.
        result.push_back(need > 0 ? damageToGroup(towers, group) / need : 0.0);
    }
    return result;
}

// A group gives its full stake once its ratio reaches `target`, and more damage adds nothing,
// which favours spreading towers over the groups. With 5 monsters costing 1 life each, a ratio of
// 0.448 and a target of 2, it adds 1.12. `target` must be above 0.
double DefenceEstimate::score(const std::vector<Tower>& towers, double target) const {
    const std::vector<double> each = ratios(towers);
    double total = 0;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        const double stake = groups_[i].count * std::max(1, groups_[i].lifeCost);
        total += stake * std::min(each[i], target) / target;
    }
    return total;
}

double DefenceEstimate::weakestRatio(const std::vector<Tower>& towers) const {
    const std::vector<double> each = ratios(towers);
    // With no groups the result is 0, the same as for an undefended group; `empty()` tells the two
    // apart.
    return each.empty() ? 0.0 : *std::min_element(each.begin(), each.end());
}
