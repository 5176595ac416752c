#pragma once

// Starts a battle of the first page straight after the launch, as level selection does: the
// level is stored as the one being played and the loading scene leads into its battle.
class LevelStart {
public:
    static constexpr int kFirstPageId = 1;
    static constexpr const char* kFirstPageCode = "grass";

    // How many levels the first page has in the game data.
    static int firstPageLevelCount();

    // Stores level `levelNum` of the first page as the level being played and runs the loading
    // scene into its battle. False, changing nothing, when the page has no such level.
    static bool startOnFirstPage(int levelNum);
};
