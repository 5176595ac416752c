#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/EventDispatcher.h"
#include "engine/core/Geometry.h"
#include "storage/ContentRow.h"

// A battle as played: what it started from (the versions of the game and its data, the level,
// the seed of the battle's generator, the content rows the battle read and their fingerprint,
// the settings store's entries) and, in tick order, what the player did and what the battle's
// state hash was. A file of the first format carries neither content nor fingerprint. Ticks count
// from the start of the recording; an input of tick T is dispatched before tick T runs, a hash of
// tick T is taken after T ticks have run.
struct ReplayFile {
    static constexpr int kFormatVersion = 2;
    static constexpr int kFirstFormatVersion = 1;

    struct Input {
        enum class Kind { Touch, Key };
        Kind kind = Kind::Touch;
        unsigned long tick = 0;
        engine::EventDispatcher::TouchPhase phase = engine::EventDispatcher::TouchPhase::Began;
        int touchId = 0;
        engine::Vec2 point;  // design points
        char key = 0;
        bool operator==(const Input&) const = default;
    };

    struct Checkpoint {
        unsigned long tick = 0;
        std::uint64_t hash = 0;
        bool operator==(const Checkpoint&) const = default;
    };

    std::string gameVersion;
    std::string dataVersion;
    int level = 0;
    std::uint64_t seed = 0;
    // Set in every file of the current format, none in a file of the first.
    std::optional<std::uint64_t> contentFingerprint;
    std::vector<ContentRow> content;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<Input> inputs;
    std::vector<Checkpoint> checkpoints;
    unsigned long endTick = 0;

    int formatVersion() const { return contentFingerprint ? kFormatVersion : kFirstFormatVersion; }

    bool operator==(const ReplayFile&) const = default;
};
