#pragma once

#include <string>
#include <vector>

// Where the game's resources (game.db, pictures, sounds, the font) are, found from where the
// program itself is: installed, they sit in ../share/games/hearthward beside the program's
// folder (the program in /usr/games); in the build tree, in res/ beside the program.
class ResourceRoot {
public:
    // The file whose presence makes a folder a resource root.
    static constexpr const char* kMarker = "game.db";

    // The folders looked in, in order, for the program at `executablePath`; each ends in '/'.
    static std::vector<std::string> candidatesFor(const std::string& executablePath);

    // The first candidate holding the marker, or empty when none does.
    static std::string find(const std::string& executablePath);

    // True when `directory` holds the marker.
    static bool holdsResources(const std::string& directory);

    // The running program's own path (from /proc/self/exe), else `fallback`.
    static std::string executablePath(const std::string& fallback);
};
