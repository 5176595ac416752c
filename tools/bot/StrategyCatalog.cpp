/*
 * Builds the full set of strategies afresh on each call; the names and the lookup are both derived
 * from that set, so adding a strategy to it is enough for all three.
 */
#include "tools/bot/StrategyCatalog.h"

#include "battle/TowerKind.h"
#include "tools/bot/DoNothingStrategy.h"
#include "tools/bot/GreedyStrategy.h"
#include "tools/bot/OneKindStrategy.h"
#include "tools/bot/UpgradeFirstStrategy.h"

std::vector<std::unique_ptr<Strategy>> StrategyCatalog::all() {
    std::vector<std::unique_ptr<Strategy>> strategies;
    strategies.push_back(std::make_unique<GreedyStrategy>());
    strategies.push_back(std::make_unique<UpgradeFirstStrategy>());
    // One strategy object per kind, told apart by the name made from the kind.
    for (int kind :
         {TowerKind::kArrow, TowerKind::kTurret, TowerKind::kThunder, TowerKind::kVenom}) {
        strategies.push_back(std::make_unique<OneKindStrategy>(kind));
    }
    strategies.push_back(std::make_unique<DoNothingStrategy>());
    return strategies;
}

std::vector<std::string> StrategyCatalog::names() {
    std::vector<std::string> result;
    for (const auto& strategy : all()) {
        result.push_back(strategy->name());
    }
    return result;
}

std::unique_ptr<Strategy> StrategyCatalog::named(const std::string& name) {
    // The temporary list lives until the loop ends; the match is moved out to the caller and the
    // rest are destroyed.
    for (auto& strategy : all()) {
        if (strategy->name() == name) {
            return std::move(strategy);
        }
    }
    return nullptr;
}
