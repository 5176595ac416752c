#pragma once

#include "engine/core/Geometry.h"

// What a strategy wants done next: nothing (wait or save up), a tower of a kind on a free spot,
// the next grade of the tower on a spot, or a skill (the bomb dropped on a point of the map).
// Spots are indices into the battle view's spots.
struct BotMove {
    enum class Kind { None, Build, Upgrade, Ice, Bomb, BigBomb };

    Kind kind = Kind::None;
    int spot = -1;
    int towerType = -1;
    engine::Vec2 point;

    static BotMove none() { return {}; }
    static BotMove build(int spot, int towerType) { return {Kind::Build, spot, towerType, {}}; }
    static BotMove upgrade(int spot) { return {Kind::Upgrade, spot, -1, {}}; }
    static BotMove ice() { return {Kind::Ice, -1, -1, {}}; }
    static BotMove bomb(const engine::Vec2& point) { return {Kind::Bomb, -1, -1, point}; }
    static BotMove bigBomb() { return {Kind::BigBomb, -1, -1, {}}; }

    bool isSkill() const {
        return kind == Kind::Ice || kind == Kind::Bomb || kind == Kind::BigBomb;
    }
    bool operator==(const BotMove&) const = default;
};
