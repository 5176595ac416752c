#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// What the bot saw of one battle: how it ended, the life and gold it had as it went, and when
// each wave came. Ticks are 1/60 s steps of the virtual clock from the level's start.
struct BattleRecord {
    enum class Outcome { Won, Lost, Unfinished, Failed };

    struct Sample {
        long tick = 0;
        int life = 0;
        int gold = 0;
        bool operator==(const Sample&) const = default;
    };

    int level = 0;
    std::string strategy;
    Outcome outcome = Outcome::Failed;
    int livesLeft = 0;
    int maxLife = 0;
    int stars = 0;
    long ticks = 0;
    int totalWaves = 0;
    // One per wave reached, in order: the tick it started, with the life and gold at that tick.
    std::vector<Sample> waveStarts;
    // Life and gold once a second of battle, and at its end.
    std::vector<Sample> samples;
    int towersBuilt = 0;
    int towersUpgraded = 0;
    int skillsUsed = 0;
    // Hit points taken from monsters by each tower kind, then by the bombs.
    std::array<long, 5> damage{};
    // The towers standing at the end, as kind and grade.
    struct Tower {
        int kind = 0;
        int grade = 0;
        bool operator==(const Tower&) const = default;
    };
    std::vector<Tower> towers;
    // What the player did before the first wave (index 0) and during each wave reached, in words
    // ("built turret; upgraded arrow to 3; ice"); empty when it did nothing then.
    std::vector<std::string> movesByWave;
    // Why the battle could not be played (Failed only).
    std::string error;

    bool operator==(const BattleRecord&) const = default;

    static const char* outcomeName(Outcome outcome);
    static std::optional<Outcome> outcomeNamed(const std::string& name);

    // A line-based text form, for handing a record from the process that played it to the one
    // writing the report; fromText reads what toText wrote and nothing else.
    std::string toText() const;
    static std::optional<BattleRecord> fromText(const std::string& text);
};
