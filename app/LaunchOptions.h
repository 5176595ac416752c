#pragma once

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

    // Parses the arguments after the program name; on failure `error` says why.
    static std::optional<LaunchOptions> parse(const std::vector<std::string>& args,
                                              std::string& error);
    static std::string usage();
};
