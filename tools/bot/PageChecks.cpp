/*
 * Turns the battles of a balance report into a list of pass or fail verdicts with the figures
 * behind them. all() runs the checks, and each looks up records by level and strategy name, so the
 * name constants and the helpers that test prefixes and suffixes decide which battles count. A
 * lookup may yield null, which won() treats as not won. The checks share no state but the report,
 * which is held by reference and must outlive this object.
 */
#include "tools/bot/PageChecks.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

#include "battle/TowerKind.h"
#include "tools/bot/OneKindStrategy.h"

namespace {

using Outcome = BattleRecord::Outcome;

// These bounds feed both the tests and the rule texts built from them, so changing one here keeps
// the verdict and its wording in step.
constexpr int kFirstLateLevel = 5;
constexpr int kLastLevel = 12;
constexpr int kWaysToWin = 3;
constexpr int kMostThreeStarsForOneKind = 4;
constexpr int kLevelsEachKindBuilt = 3;
constexpr int kPressureFrom = 7;
constexpr int kPressuredLevels = 4;
constexpr int kSkillsNeededFrom = 9;
constexpr int kNoviceLevels = 3;

std::string fixed(double value, int digits) {
    std::ostringstream out;
    // The classic locale keeps a point as the decimal mark whatever the global locale is.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

bool won(const BattleRecord* record) {
    // The null test comes first, so callers can write won(record) && record->stars and never
    // dereference a missing record.
    return record && record->outcome == Outcome::Won;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text.empty() ? "none" : text;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size test must come first: without it the unsigned subtraction would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool PageChecks::isReference(const std::string& strategy) {
    return strategy == kReference || strategy == kReferenceWithoutSkills;
}

bool PageChecks::isNovice(const std::string& strategy) {
    // rfind with position 0 can match at the very start only, so this is a prefix test that
    // doesn't search the rest of the name.
    return strategy.rfind(kNovicePrefix, 0) == 0;
}

bool PageChecks::isOneKind(const std::string& strategy) {
    return endsWith(strategy, kOneKindSuffix);
}

// Both ends are included, and the result holds just the levels the report has: asking for 5-12 of
// a report on levels 1-6 gives 5 and 6. Callers that must not pass on an empty range test for that
// themselves.
std::vector<int> PageChecks::levelsBetween(int first, int last) const {
    std::vector<int> levels;
    for (int level : report_.levels()) {
        if (level >= first && level <= last) {
            levels.push_back(level);
        }
    }
    return levels;
}

std::vector<PageChecks::Check> PageChecks::all() const {
    // The order here is the order in which callers receive the verdicts.
    return {everyKindInTheReferenceBuilds(), severalWaysToWinEachLevel(), noOneKindWinsItAll(),
            referenceThreeStarsEverything(), referenceFeelsThePressure(), referenceNeedsItsSkills(),
            novicesWinTheFirstLevels(),      novicesFallBehind(),         medianNeverStepsDown(),
            referenceLossNeverStepsDown()};
}

// Strategies without a battle on the level are skipped rather than counted as zero. No value at
// all gives nullopt, which medianNeverStepsDown() passes over.
std::optional<double> PageChecks::medianDifficulty(int level) const {
    std::vector<double> values;
    for (const std::string& strategy : report_.strategies()) {
        const BattleRecord* record = report_.find(level, strategy);
        if (record && strategy != BalanceReport::kIdleStrategy) {
            values.push_back(BalanceReport::difficultyOf(*record));
        }
    }
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // An even count takes the mean of the two middle values: 0.2, 0.3, 0.5 and 0.9 give 0.4. An
    // odd count takes the middle one itself.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<double> PageChecks::referenceLifeLost(int level) const {
    const BattleRecord* record = report_.find(level, kReference);
    // A lost battle gives no share, so a caller can tell it from a win without losses, which gives
    // 0. The test on maxLife also keeps the division below from dividing by zero.
    if (!won(record) || record->maxLife <= 0) {
        return std::nullopt;
    }
    // With 15 of 20 lives left this is 1 - 0.75 = 0.25. The cast keeps the division from being
    // done in integers.
    return 1.0 - static_cast<double>(record->livesLeft) / record->maxLife;
}

// Counts levels, not towers: five towers of one kind on a level add 1 for that kind. A build from
// a lost battle adds nothing.
PageChecks::Check PageChecks::everyKindInTheReferenceBuilds() const {
    Check check{"every tower kind stands in " + std::string(kReference) +
                    "'s winning build on at least " + std::to_string(kLevelsEachKindBuilt) +
                    " levels",
                true, ""};
    std::vector<std::string> parts;
    for (int kind = 0; kind < TowerKind::kCount; ++kind) {
        int levels = 0;
        for (int level : report_.levels()) {
            const BattleRecord* record = report_.find(level, kReference);
            // won() has to stand before any_of, since record may be null.
            const bool built =
                won(record) &&
                std::any_of(record->towers.begin(), record->towers.end(),
                            [kind](const auto& tower) { return tower.kind == kind; });
            levels += built ? 1 : 0;
        }
        // One kind below the bound fails the check, but the loop goes on so that the figures cover
        // all kinds.
        check.passed = check.passed && levels >= kLevelsEachKindBuilt;
        parts.push_back(std::string(OneKindStrategy::kindName(kind)) + " " +
                        std::to_string(levels));
    }
    check.figures = "levels: " + joined(parts);
    return check;
}

PageChecks::Check PageChecks::severalWaysToWinEachLevel() const {
    Check check{"on every level " + std::to_string(kFirstLateLevel) + "-" +
                    std::to_string(kLastLevel) + " at least " + std::to_string(kWaysToWin) +
                    " strategies other than " + kReference + " win (at least one star)",
                true, ""};
    const std::vector<int> levels = levelsBetween(kFirstLateLevel, kLastLevel);
    std::vector<std::string> parts;
    for (int level : levels) {
        int ways = 0;
        for (const std::string& strategy : report_.strategies()) {
            const BattleRecord* record = report_.find(level, strategy);
            // Both reference strategies are left out, with and without skills, so the second can't
            // pass as a separate way to win. The whole condition is evaluated before the ?:,
            // giving 1 or 0.
            ways += !isReference(strategy) && won(record) && record->stars >= 1 ? 1 : 0;
        }
        check.passed = check.passed && ways >= kWaysToWin;
        parts.push_back("level " + std::to_string(level) + ": " + std::to_string(ways));
    }
    // Without late levels the loop never runs and passed would stay true, so an empty range is
    // failed here.
    check.passed = check.passed && !levels.empty();
    check.figures = "winning strategies by level: " + joined(parts);
    return check;
}

PageChecks::Check PageChecks::noOneKindWinsItAll() const {
    Check check{"no single-kind strategy wins more than " +
                    std::to_string(kMostThreeStarsForOneKind) + " of levels " +
                    std::to_string(kFirstLateLevel) + "-" + std::to_string(kLastLevel) +
                    " with three stars",
                true, ""};
    std::vector<std::string> parts;
    for (const std::string& strategy : report_.strategies()) {
        // The name alone decides: "arrow-only" is counted, while a mixed name such as
        // "arrow+turret" is not.
        if (!isOneKind(strategy)) {
            continue;
        }
        int threeStarred = 0;
        for (int level : levelsBetween(kFirstLateLevel, kLastLevel)) {
            const BattleRecord* record = report_.find(level, strategy);
            threeStarred += won(record) && record->stars >= 3 ? 1 : 0;
        }
        // The bound applies to each strategy by itself: two strategies with 4 three-star wins
        // apiece pass, one with 5 fails.
        check.passed = check.passed && threeStarred <= kMostThreeStarsForOneKind;
        parts.push_back(strategy + " " + std::to_string(threeStarred));
    }
    check.figures = "three-starred levels: " + joined(parts);
    return check;
}

// Collects the levels that fall short, so the verdict is simply that this list is empty and the
// report has levels. A level won with one star is listed as "level 7 (1 stars)".
PageChecks::Check PageChecks::referenceThreeStarsEverything() const {
    Check check{std::string(kReference) + " wins every level with three stars", true, ""};
    std::vector<std::string> short_;
    int threeStarred = 0;
    for (int level : report_.levels()) {
        const BattleRecord* record = report_.find(level, kReference);
        if (won(record) && record->stars >= 3) {
            ++threeStarred;
        } else {
            short_.push_back(
                "level " + std::to_string(level) +
                (won(record) ? " (" + std::to_string(record->stars) + " stars)" : " (lost)"));
        }
    }
    check.passed = short_.empty() && !report_.levels().empty();
    check.figures = std::to_string(threeStarred) + " of " +
                    std::to_string(report_.levels().size()) +
                    " three-starred; short: " + joined(short_);
    return check;
}

PageChecks::Check PageChecks::referenceFeelsThePressure() const {
    // The verdict starts false and is set from the collected levels at the end, so too few levels
    // in the report fail the check.
    Check check{"from level " + std::to_string(kPressureFrom) + " on " + kReference +
                    " loses some life on at least " + std::to_string(kPressuredLevels) + " levels",
                false, ""};
    std::vector<std::string> parts;
    for (int level : levelsBetween(kPressureFrom, kLastLevel)) {
        const BattleRecord* record = report_.find(level, kReference);
        // The outcome isn't asked for: a lost battle counts as pressure too if lives are gone. A
        // level with 20 lives and 17 left is listed as "8 (-3)".
        if (record && record->livesLeft < record->maxLife) {
            parts.push_back(std::to_string(level) + " (-" +
                            std::to_string(record->maxLife - record->livesLeft) + ")");
        }
    }
    check.passed = static_cast<int>(parts.size()) >= kPressuredLevels;
    check.figures = "levels with life lost: " + joined(parts);
    return check;
}

PageChecks::Check PageChecks::referenceNeedsItsSkills() const {
    Check check{"without its skills " + std::string(kReference) + " loses at least one of levels " +
                    std::to_string(kSkillsNeededFrom) + "-" + std::to_string(kLastLevel),
                false, ""};
    std::vector<std::string> lost;
    for (int level : levelsBetween(kSkillsNeededFrom, kLastLevel)) {
        const BattleRecord* record = report_.find(level, kReferenceWithoutSkills);
        // A level without a battle proves nothing, so the record must exist before not having won
        // counts as a loss.
        if (record && !won(record)) {
            lost.push_back(std::to_string(level));
        }
    }
    check.passed = !lost.empty();
    check.figures = std::string(kReferenceWithoutSkills) + " lost levels: " + joined(lost);
    return check;
}

// Each seed is a strategy of its own in the report, so the votes on a level are counted over all
// strategy names with the novice prefix.
PageChecks::Check PageChecks::novicesWinTheFirstLevels() const {
    Check check{
        "the novices win each of levels 1-" + std::to_string(kNoviceLevels) + " for most seeds",
        true, ""};
    const std::vector<int> levels = levelsBetween(1, kNoviceLevels);
    std::vector<std::string> parts;
    for (int level : levels) {
        int seeds = 0;
        int wins = 0;
        for (const std::string& strategy : report_.strategies()) {
            const BattleRecord* record = report_.find(level, strategy);
            if (isNovice(strategy) && record) {
                ++seeds;
                wins += won(record) ? 1 : 0;
            }
        }
        // A strict majority in whole numbers: 3 wins of 5 pass as 6 > 5, while 2 of 4 fail as 4 >
        // 4. A level no novice played fails through seeds > 0.
        check.passed = check.passed && seeds > 0 && 2 * wins > seeds;
        parts.push_back("level " + std::to_string(level) + ": " + std::to_string(wins) + "/" +
                        std::to_string(seeds));
    }
    check.passed = check.passed && !levels.empty();
    check.figures = "seeds won: " + joined(parts);
    return check;
}

PageChecks::Check PageChecks::novicesFallBehind() const {
    Check check{
        "the novices' results fall as the page goes on (mean stars, a loss counting 0, "
        "over levels 1-4, 5-8 and 9-12)",
        true, ""};
    std::vector<std::string> parts;
    std::optional<double> before;
    // first takes the values 1, 5 and 9, giving the three bands.
    for (int first = 1; first <= kLastLevel; first += 4) {
        double stars = 0;
        int battles = 0;
        for (int level : levelsBetween(first, first + 3)) {
            for (const std::string& strategy : report_.strategies()) {
                const BattleRecord* record = report_.find(level, strategy);
                if (isNovice(strategy) && record) {
                    // Stars are counted for a win only, while the battle below is counted either
                    // way, so losses pull the mean down: wins with 3 and 1 stars and two losses
                    // give 4 / 4 = 1.
                    stars += won(record) ? record->stars : 0;
                    ++battles;
                }
            }
        }
        // A band without novice battles fails the check and is skipped before the division; the
        // next band is then compared with the last one that had battles.
        if (battles == 0) {
            check.passed = false;
            continue;
        }
        const double mean = stars / battles;
        // The fall must be strict, so two bands with equal means fail. The first band has nothing
        // before it and can't fail here.
        check.passed = check.passed && (!before || mean < *before);
        before = mean;
        parts.push_back("levels " + std::to_string(first) + "-" + std::to_string(first + 3) + ": " +
                        fixed(mean, 2));
    }
    check.figures = joined(parts);
    return check;
}

// Compares each level with the nearest earlier one that has a median. Equal neighbours are
// allowed, but the last must lie above the first: 0.2, 0.3, 0.3 passes, 0.3, 0.3, 0.3 does not.
PageChecks::Check PageChecks::medianNeverStepsDown() const {
    Check check{
        "the median strategy's difficulty never steps down from a level to the next, "
        "and the last level is harder than the first",
        true, ""};
    std::vector<std::string> parts;
    std::optional<double> before;
    std::optional<double> first;
    for (int level : report_.levels()) {
        const std::optional<double> median = medianDifficulty(level);
        if (!median) {
            continue;
        }
        check.passed = check.passed && (!before || *median >= *before);
        // Set once, by the first level with a median, and kept for the comparison after the loop.
        first = first ? first : median;
        before = median;
        parts.push_back(std::to_string(level) + ": " + fixed(*median, 3));
    }
    // With no medians the optionals are empty and the check fails before they are dereferenced.
    // With a single one both hold the same value, which fails too.
    check.passed = check.passed && first && before && *before > *first;
    check.figures = "median by level: " + joined(parts);
    return check;
}

PageChecks::Check PageChecks::referenceLossNeverStepsDown() const {
    Check check{"the share of life " + std::string(kReference) +
                    " loses never steps down from a level to the next",
                true, ""};
    std::vector<std::string> parts;
    std::optional<double> before;
    for (int level : report_.levels()) {
        const std::optional<double> lost = referenceLifeLost(level);
        // A level not won has no share to compare, so it fails the check, and before keeps the
        // share of the last level won.
        if (!lost) {
            check.passed = false;
            parts.push_back(std::to_string(level) + ": not won");
            continue;
        }
        // The small tolerance keeps rounding in the division from turning two equal shares into a
        // step down.
        check.passed = check.passed && (!before || *lost >= *before - 1e-9);
        before = lost;
        parts.push_back(std::to_string(level) + ": " + fixed(*lost, 3));
    }
    check.figures = "life lost by level: " + joined(parts);
    return check;
}
