#pragma once

#include <string>

class InfoCard;
class BattleTally;
namespace engine {
class Node;
}  // namespace engine

// The result screens' short account of the battle (kills, gold earned and spent, life lost,
// time) and how stars are earned, on a card under the screen's panel.
class BattleSummaryCard {
public:
    static constexpr float kWidth = 520;

    static std::string textFor(const BattleTally& tally, const std::string& language);
    // A card for the battle being played, centred under `panel` on `screen`.
    static InfoCard* addUnder(engine::Node& screen, const engine::Node& panel);
};
