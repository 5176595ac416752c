#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/LevelMonster.h"
#include "storage/MonsterInfo.h"
#include "storage/TowerInfo.h"

// What the build and upgrade menus tell about a tower kind, worked out from the tower and
// monster tables alone so the cards always agree with the battle's own rules.
class TowerCard {
public:
    struct Figures {
        int damage = 0;
        // 0 for a kind that never fires (no interval).
        double shotsPerSecond = 0;
        int range = 0;
        int cost = 0;
        bool operator==(const Figures&) const = default;
    };
    struct Upgrade {
        Figures now;
        // Empty at the top grade (or where the level or the table stops the kind).
        std::optional<Figures> next;
        int grade = 0;
        int topGrade = 0;
        int refund = 0;
    };

    // The figures of one grade; the cost is what building it takes.
    static Figures figuresOf(const TowerInfo& info);
    // The monster kinds the level's waves bring, each once, in the order they first come.
    static std::vector<MonsterInfo> kindsInWaves(const LevelMonsterList& waves,
                                                 const MonsterList& kinds);
    // Those of `levelKinds` that a tower of `towerType` cannot attack.
    static std::vector<MonsterInfo> unhittableKinds(int towerType,
                                                    const std::vector<MonsterInfo>& levelKinds);
    // `nextGrade` is the table's record for the grade above (id 0 if there is none);
    // `levelTopGrade` the highest grade the level allows.
    static Upgrade upgradeOf(const TowerInfo& current, const TowerInfo& nextGrade,
                             int levelTopGrade);

    // Shots a second rounded to one decimal, half away from zero, as the cards show it.
    static double shownRate(double shotsPerSecond);
    static std::string rateText(double shotsPerSecond);
    // A signed difference: "+3", "-0.5", "0".
    static std::string differenceText(double difference, bool withDecimal);

    static std::string buildCardText(int towerType, const TowerInfo& info,
                                     const std::vector<MonsterInfo>& unhittable,
                                     const std::string& language);
    static std::string upgradeCardText(const Upgrade& upgrade, const std::string& language);
};
