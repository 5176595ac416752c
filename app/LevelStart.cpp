/*
 * Checks a level number against the game data, stores it as the current one and switches to the
 * loading scene.
 */
#include "app/LevelStart.h"

#include "engine/base/Director.h"
#include "scenes/GameLoad.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"

int LevelStart::firstPageLevelCount() {
    return DBDataAccess::getInstance()->getMaxLevelNum(kFirstPageId);
}

bool LevelStart::startOnFirstPage(int levelNum) {
    // Tested before anything is stored, so a refusal leaves the current level alone.
    if (levelNum < 1 || levelNum > firstPageLevelCount()) {
        return false;
    }
    // Stored before the scene is created.
    UserDefaultUtil::setCurrPlayPageID(kFirstPageId);
    UserDefaultUtil::setCurrPlayPageCode(kFirstPageCode);
    UserDefaultUtil::setCurrPlayLevelID(levelNum);
    engine::Director::getInstance().replaceScene(GameLoad::createScene());
    return true;
}
