#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of the hearthward program.
struct LaunchOptions {
    bool help = false;
    bool headless = false;
    // Seconds of game time to run before exiting; negative: until the window closes.
    double seconds = -1;
    int level = 0;
    std::string screenshot;
    double screenshotAt = 0;
    // How the simulated rewarded video ends: "watch", "skip" or "none" (it never ends). Empty:
    // the player watches or skips it in the window; a headless run has no player, so none.
    std::string video;
    std::string dataDir;
    std::string resDir;
    std::string apiUrl;
    // Writes the battle of --level to this replay file.
    std::string record;
    // Plays this replay file back (its level, seed and settings) and checks its hashes.
    std::string replay;
    // The battle generator's seed; unset: one from the system's entropy.
    std::optional<std::uint64_t> seed;
    // Fixed ticks per drawn frame for the whole run, 1 to kMaxSpeed.
    int speed = 1;
    static constexpr int kMaxSpeed = 3;
    // The longest time a run counts in 1/60 s ticks: 2^53 ticks, each one exact in a double and
    // far inside every integer tick count.
    static constexpr double kMaxSeconds = 9007199254740992.0 / 60;

    // Parses the arguments after the program name; on failure `error` says why.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args,
                                              std::string& error);
    static std::string usage();
};
