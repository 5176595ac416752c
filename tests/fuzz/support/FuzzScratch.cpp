/*
 * Sets up the process for fuzzing on the first getInstance call: makes a uniquely named folder,
 * silences the log, and points the engine's resource and writable paths. Targets call it before
 * touching the engine, even when they need no files.
 */
#include "tests/fuzz/support/FuzzScratch.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The environment variable wins, then /dev/shm if it is there, then the system's temporary folder.
std::string scratchParent() {
    if (const char* chosen = std::getenv("HEARTHWARD_FUZZ_SCRATCH")) {
        return chosen;
    }
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return fs::temp_directory_path().string();
}

std::string makeScratchDirectory() {
    // mkdtemp replaces the six X characters in place, so the string must be writable and then
    // holds the real name.
    std::string pattern = scratchParent() + "/hw-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    // The closing slash lets file() append a name directly.
    return pattern + "/";
}

}  // namespace

FuzzScratch& FuzzScratch::getInstance() {
    // Never destroyed: the exit handler below still needs the directory's name.
    static FuzzScratch* instance = new FuzzScratch();
    return *instance;
}

FuzzScratch::FuzzScratch() : directory_(makeScratchDirectory()) {
    engine::setLogSink([](const std::string&) {});
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(HEARTHWARD_RES_DIR);
    files.setWritablePath(directory_);
    // A fuzz run ends by being stopped, not by returning: the folder goes when the process does.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(FuzzScratch::getInstance().directory(), ignored);
    });
}

std::string FuzzScratch::shippedDatabase() {
    return HEARTHWARD_RES_DIR "/game.db";
}

// Empties the folder but keeps it, since the engine's writable path still points there.
void FuzzScratch::clear() const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

}  // namespace fuzz
