#pragma once

#include <string>
#include <vector>

// Runs the game process from its command line: the desktop host, the launch, and the frame loop
// on the virtual clock (headless) or in a window.
class GameRunner {
  public:
    struct Defaults {
        std::string resourceRoot;
    };
    // Returns the process exit status: 0, or 2 for a bad command line.
    static int run(const std::vector<std::string>& args, const Defaults& defaults);

    // $XDG_DATA_HOME/hearthward/, else $HOME/.local/share/hearthward/.
    static std::string defaultDataDir();
};
