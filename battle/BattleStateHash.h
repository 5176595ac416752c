#pragma once

#include <cstdint>

#include "engine/core/Fnv1a.h"
#include "engine/core/Geometry.h"

// A fingerprint of the battle being played: gold, life, wave and outcome, every listed monster
// (kind, position, hit points, path and how far along it), every tower (kind, grade, position)
// and every bullet in flight (kind, position), in registry order. Positions are rounded to
// 1/64 point first, so the fingerprint follows the battle rather than the last bits of a float,
// and it is the same on every platform (FNV-1a over fixed-width integers).
class BattleStateHash {
public:
    static constexpr float kPositionSteps = 64;

    // `outcome` is the HUD's view of how the battle stands (playing, revive offered, won, lost),
    // which the battle itself does not keep.
    static std::uint64_t compute(int outcome);

    BattleStateHash() = default;
    void add(std::int64_t value);
    void add(engine::Vec2 point);
    std::uint64_t value() const { return digest_.value(); }

private:
    engine::Fnv1a digest_;
};
