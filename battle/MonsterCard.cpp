/*
 * Builds the text for one monster from its live figures, followed by a line with the tower kinds
 * that cannot attack it, both in the language asked for.
 */
#include "battle/MonsterCard.h"

#include "battle/MonsterBase.h"
#include "battle/TowerKind.h"
#include "battle/TowerRoles.h"
#include "util/LanguageText.h"
#include "util/PlanningTexts.h"

std::vector<int> MonsterCard::resistedTowerKinds(const MonsterInfo& monster) {
    std::vector<int> kinds;
    // Relies on the kinds from kArrow to kVenom being consecutive numbers; a kind outside that
    // range is not listed.
    for (int towerType = TowerKind::kArrow; towerType <= TowerKind::kVenom; ++towerType) {
        if (!TowerKind::mayAttack(towerType, monster)) {
            kinds.push_back(towerType);
        }
    }
    return kinds;
}

std::string MonsterCard::textFor(const MonsterBase& monster, const std::string& language) {
    // The figures are passed by position, so their order has to match the places in the text.
    const MonsterInfo& info = monster.getCurrMonsterInfo();
    std::string text = LanguageText::pickFor(
        language, PlanningTexts::kMonsterFigures,
        {info.monsterName, std::to_string(monster.getMonsterHp()),
         std::to_string(monster.getMonsterHpMax()), std::to_string(monster.getMoveSpeed()),
         std::to_string(monster.getDieRewardMoney())});
    const std::vector<int> resisted = resistedTowerKinds(info);
    if (resisted.empty()) {
        return text + "\n" + LanguageText::pickFor(language, PlanningTexts::kResistsNothing);
    }
    const std::string separator = LanguageText::pickFor(language, PlanningTexts::kNameSeparator);
    std::string names;
    for (int towerType : resisted) {
        // The separator goes in before each name but the first, so a single name stands alone.
        names += (names.empty() ? "" : separator) +
                 LanguageText::pickFor(language, TowerRoles::nameOf(towerType));
    }
    return text + "\n" + LanguageText::pickFor(language, PlanningTexts::kResists, {names});
}
