/*
 * Turns tower, monster and wave records into the figures and finished text of the build and
 * upgrade cards. Figures come first: a record becomes a Figures value, two records and the level's
 * grade limit become an Upgrade, and the waves become the list of monster kinds a tower type is
 * checked against. The text functions then format those results in the language they are given.
 * Nothing is stored between calls, so each result depends on the arguments and the shared text
 * tables alone.
 */
#include "battle/TowerCard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/TowerKind.h"
#include "battle/TowerRoles.h"
#include "util/LanguageText.h"
#include "util/PlanningTexts.h"

namespace {

// Adds nothing for an id below 1, an id already in `found`, or an id that has no record in
// `kinds`, so callers can pass wave entries unchecked.
void addKind(int id, const MonsterList& kinds, std::vector<MonsterInfo>& found) {
    if (id < 1) {
        return;
    }
    // One test serves both searches: first over `found` to drop repeats, then over `kinds` to
    // fetch the record.
    const auto listed = [id](const MonsterInfo& kind) { return kind.id == id; };
    if (std::any_of(found.begin(), found.end(), listed)) {
        return;
    }
    const auto record = std::find_if(kinds.begin(), kinds.end(), listed);
    if (record != kinds.end()) {
        found.push_back(*record);
    }
}

std::string joinNames(const std::vector<MonsterInfo>& kinds, const std::string& language) {
    const std::string separator = LanguageText::pickFor(language, PlanningTexts::kNameSeparator);
    std::string names;
    for (const MonsterInfo& kind : kinds) {
        // The separator goes in front of a name once there is text before it, so none trails at
        // the end and a single name stands alone.
        names += (names.empty() ? "" : separator) + kind.monsterName;
    }
    return names;
}

}  // namespace

TowerCard::Figures TowerCard::figuresOf(const TowerInfo& info) {
    Figures figures;
    figures.damage = info.attackValue;
    // The interval counts in milliseconds: 800 gives 1000.0 / 800 = 1.25 shots a second. Zero or a
    // negative interval gives 0 instead of a division by zero.
    figures.shotsPerSecond = info.fireSpaceTimer > 0 ? 1000.0 / info.fireSpaceTimer : 0;
    figures.range = info.fireRange;
    figures.cost = info.buildSpend;
    return figures;
}

std::vector<MonsterInfo> TowerCard::kindsInWaves(const LevelMonsterList& waves,
                                                 const MonsterList& kinds) {
    std::vector<MonsterInfo> found;
    for (const LevelMonster& entry : waves) {
        // An entry can bring two kinds. A slot with no monsters is passed over even if it names a
        // kind, and the first slot goes before the second, which settles the order of the list.
        if (entry.monsterNum > 0) {
            addKind(entry.monsterId, kinds, found);
        }
        if (entry.monster2Num > 0) {
            addKind(entry.monster2Id, kinds, found);
        }
    }
    return found;
}

std::vector<MonsterInfo> TowerCard::unhittableKinds(int towerType,
                                                    const std::vector<MonsterInfo>& levelKinds) {
    std::vector<MonsterInfo> unhittable;
    // Keeps the order of `levelKinds`. For an unknown tower type mayAttack refuses every monster,
    // so the whole list comes back.
    std::copy_if(
        levelKinds.begin(), levelKinds.end(), std::back_inserter(unhittable),
        [towerType](const MonsterInfo& kind) { return !TowerKind::mayAttack(towerType, kind); });
    return unhittable;
}

TowerCard::Upgrade TowerCard::upgradeOf(const TowerInfo& current, const TowerInfo& nextGrade,
                                        int levelTopGrade) {
    Upgrade upgrade;
    upgrade.now = figuresOf(current);
    upgrade.grade = current.towerGrade;
    upgrade.topGrade = TowerInfo::kTopGrade;
    upgrade.refund = current.cancelGiveback;
    // The lower of the two limits decides: at grade 2 in a level that allows 2, 2 < 2 fails and
    // there is no next grade, even if the table holds one. `topGrade` above still reports the
    // general limit, not the level's.
    const bool allowed = current.towerGrade < std::min(TowerInfo::kTopGrade, levelTopGrade);
    if (allowed && nextGrade.id > 0) {
        upgrade.next = figuresOf(nextGrade);
    }
    return upgrade;
}

double TowerCard::shownRate(double shotsPerSecond) {
    // 1.25 becomes 12.5, rounds to 13 and comes back as 1.3. Formatting alone could print 1.2,
    // because an exact tie may round to the even digit.
    return std::round(shotsPerSecond * 10) / 10;
}

std::string TowerCard::rateText(double shotsPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", shownRate(shotsPerSecond));
    return text;
}

std::string TowerCard::differenceText(double difference, bool withDecimal) {
    // Rounding comes before the test for zero, so -0.04 turns into a plain "0" and not "-0.0".
    const double shown = withDecimal ? std::round(difference * 10) / 10 : std::round(difference);
    if (shown == 0) {
        return "0";
    }
    char text[32];
    std::snprintf(text, sizeof text, withDecimal ? "%+.1f" : "%+.0f", shown);
    return text;
}

std::string TowerCard::buildCardText(int towerType, const TowerInfo& info,
                                     const std::vector<MonsterInfo>& unhittable,
                                     const std::string& language) {
    const Figures figures = figuresOf(info);
    const std::string damage = std::to_string(figures.damage);
    const std::string rate = rateText(figures.shotsPerSecond);
    const std::string range = std::to_string(figures.range);
    const std::string cost = std::to_string(figures.cost);
    const std::string names = joinNames(unhittable, language);
    // An empty `unhittable` selects the line that says the tower hits all, which also happens when
    // the level's waves yield no kinds.
    return LanguageText::pickFor(language, TowerRoles::nameOf(towerType)) + " - " +
           LanguageText::pickFor(language, TowerRoles::roleOf(towerType)) + "\n" +
           LanguageText::pickFor(language, PlanningTexts::kTowerFigures,
                                 {damage, rate, range, cost}) +
           "\n" +
           (unhittable.empty()
                ? LanguageText::pickFor(language, PlanningTexts::kHitsAll)
                : LanguageText::pickFor(language, PlanningTexts::kCannotHit, {names}));
}

// Three change lines if there is a next grade, otherwise one line with the present figures; the
// grade above and the refund below appear in both forms.
std::string TowerCard::upgradeCardText(const Upgrade& upgrade, const std::string& language) {
    const Figures& now = upgrade.now;
    std::string text =
        LanguageText::pickFor(language, PlanningTexts::kGrade,
                              {std::to_string(upgrade.grade), std::to_string(upgrade.topGrade)});
    text += "\n";
    if (upgrade.next) {
        const Figures& next = *upgrade.next;
        const std::string damage[] = {std::to_string(now.damage), std::to_string(next.damage),
                                      differenceText(next.damage - now.damage, false)};
        // The difference of the figures as shown, so that the three always agree.
        const double shownRateChange =
            shownRate(next.shotsPerSecond) - shownRate(now.shotsPerSecond);
        // From 1.04 to 1.16 the card reads 1.0, 1.2 and +0.2; the raw difference of 0.12 would
        // have read +0.1.
        const std::string rate[] = {rateText(now.shotsPerSecond), rateText(next.shotsPerSecond),
                                    differenceText(shownRateChange, true)};
        const std::string range[] = {std::to_string(now.range), std::to_string(next.range),
                                     differenceText(next.range - now.range, false)};
        text += LanguageText::pickFor(language, PlanningTexts::kUpgradeDamage,
                                      {damage[0], damage[1], damage[2]}) +
                "\n" +
                LanguageText::pickFor(language, PlanningTexts::kUpgradeRate,
                                      {rate[0], rate[1], rate[2]}) +
                "\n" +
                LanguageText::pickFor(language, PlanningTexts::kUpgradeRange,
                                      {range[0], range[1], range[2]});
    } else {
        const std::string damage = std::to_string(now.damage);
        const std::string rate = rateText(now.shotsPerSecond);
        const std::string range = std::to_string(now.range);
        text +=
            LanguageText::pickFor(language, PlanningTexts::kTopGradeFigures, {damage, rate, range});
    }
    return text + "\n" +
           LanguageText::pickFor(language, PlanningTexts::kSaleRefund,
                                 {std::to_string(upgrade.refund)});
}
