#pragma once

// The game's process-wide state put back as a fresh process has it, for whatever runs next in
// the same process: the next test, benchmark round or bot battle. The battle's registries and
// its manager are made anew on their next use, and the screens, navigation, promotions and
// reports are the recording ones again until a launch installs the game's own.
class GameSingletons {
public:
    static void reset();
};
