#pragma once

#include <string>
#include <vector>

#include "app/LevelStart.h"
#include "host/desktop/DesktopHost.h"

struct LaunchOptions;

// Runs the game process from its command line: the desktop host, the launch, the level asked
// for, and the frame loop in a window or on the virtual clock (headless).
class GameRunner {
public:
    struct Defaults {
        // Empty when no resource root was found; `lookedIn` says where it was looked for.
        std::string resourceRoot;
        std::vector<std::string> lookedIn;
    };
    static constexpr int kFirstPageId = LevelStart::kFirstPageId;
    static constexpr const char* kFirstPageCode = LevelStart::kFirstPageCode;

    // Returns the process exit status: 0, 1 when the run failed (no resources among them), 2 for a
    // bad command line or a
    // replay file that does not parse, 3 for a replay that diverged or is of another game or
    // data version.
    static int run(const std::vector<std::string>& args, const Defaults& defaults);

    // The desktop host's services for this run: the window's clipboard for sharing, and the
    // rewarded video ending as the command line asks.
    static host::DesktopHost::Environment desktopEnvironment(const LaunchOptions& options);

    // $XDG_DATA_HOME/hearthward/, else $HOME/.local/share/hearthward/.
    static std::string defaultDataDir();

    // Stores level `levelNum` of the first page as the level being played and runs the loading
    // scene into its battle. False, changing nothing, when the page has no such level.
    static bool startLevel(int levelNum);
};
