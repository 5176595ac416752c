/*
 * Builds the full list of strategies afresh on each call, and answers name queries by searching
 * such a list. The names come from the strategy objects themselves, so adding one to the list also
 * makes it listed and findable by name.
 */
#include "tools/bot/StrategyCatalog.h"

#include "battle/TowerKind.h"
#include "tools/bot/AdaptiveStrategy.h"
#include "tools/bot/DoNothingStrategy.h"
#include "tools/bot/GreedyStrategy.h"
#include "tools/bot/MixedStrategy.h"
#include "tools/bot/NoviceStrategy.h"
#include "tools/bot/OneKindStrategy.h"
#include "tools/bot/UpgradeFirstStrategy.h"

std::vector<std::unique_ptr<Strategy>> StrategyCatalog::all() {
    std::vector<std::unique_ptr<Strategy>> strategies;
    strategies.push_back(std::make_unique<GreedyStrategy>());
    strategies.push_back(std::make_unique<UpgradeFirstStrategy>());
    constexpr int kKinds[] = {TowerKind::kArrow, TowerKind::kTurret, TowerKind::kThunder,
                              TowerKind::kVenom};
    for (int kind : kKinds) {
        strategies.push_back(std::make_unique<OneKindStrategy>(kind));
    }
    // Starting second after first gives each unordered pair once and no kind paired with itself:
    // four kinds make 3 + 2 + 1 = 6 mixes.
    for (std::size_t first = 0; first < std::size(kKinds); ++first) {
        for (std::size_t second = first + 1; second < std::size(kKinds); ++second) {
            strategies.push_back(std::make_unique<MixedStrategy>(kKinds[first], kKinds[second]));
        }
    }
    for (int seed = 1; seed <= kNoviceSeeds; ++seed) {
        strategies.push_back(std::make_unique<NoviceStrategy>(seed));
    }
    strategies.push_back(std::make_unique<AdaptiveStrategy>(true));
    strategies.push_back(std::make_unique<AdaptiveStrategy>(false));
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
    // The loop keeps the temporary list alive while it runs. The match is moved out to the caller,
    // and the remaining strategies are destroyed with the list on return.
    for (auto& strategy : all()) {
        if (strategy->name() == name) {
            return std::move(strategy);
        }
    }
    return nullptr;
}
