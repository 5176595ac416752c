// The launch-time database check on any file found as the working copy game.db: open, version
// check, setting aside and copying, then the reads a launch and a battle make. Whatever the file
// held, the game is left with a database that has a version.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzScratch.h"

namespace {

void readWhatALaunchReads() {
    DBDataAccess& data = *DBDataAccess::getInstance();
    const PageList pages = data.getPageList();
    const int pageId = pages.empty() ? 1 : pages.front().id;
    data.getLevelList(pageId);
    data.getLevelInfo(pageId, 1);
    data.getMaxLevelNum(pageId);
    data.getTowerList(1);
    data.getMonsterList();
    data.getLevelMonsterList(pageId, 1);
    data.getAppItemList();
    data.getAdList();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FuzzScratch& scratch = fuzz::FuzzScratch::getInstance();
    scratch.clear();
    std::ofstream(scratch.file("game.db"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    DBUtil& database = *DBUtil::getInstance();
    database.initDB();
    fuzz::require(!database.getDBVersion().empty(), "after the launch check game.db has a version");
    readWhatALaunchReads();
    return 0;
}
