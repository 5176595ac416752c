#pragma once

// What a strategy wants done next: nothing (wait or save up), a tower of a kind on a free spot,
// or the next grade of the tower on a spot. Spots are indices into the battle view's spots.
struct BotMove {
    enum class Kind { None, Build, Upgrade };

    Kind kind = Kind::None;
    int spot = -1;
    int towerType = -1;

    static BotMove none() { return {}; }
    static BotMove build(int spot, int towerType) { return {Kind::Build, spot, towerType}; }
    static BotMove upgrade(int spot) { return {Kind::Upgrade, spot, -1}; }

    bool operator==(const BotMove&) const = default;
};
