// The settings file loader on any file contents. Whatever it keeps must survive a save and a
// reload unchanged, and a value the game stores afterwards (any bytes, under any key) must read
// back exactly after the next launch.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/services/UserDefault.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"
#include "tests/fuzz/support/FuzzScratch.h"

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FuzzScratch& scratch = fuzz::FuzzScratch::getInstance();
    scratch.clear();
    fuzz::FuzzInput input(data, size);
    const std::string key = input.takeShortText(64);
    const std::string value = input.takeShortText(64);
    const std::string path = scratch.file("UserDefault.xml");
    std::ofstream(path, std::ios::binary) << input.takeRest();

    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.open(path);
    fuzz::require(store.flush(), "the settings are saved");
    const std::string saved = contentsOf(path);
    store.open(path);
    fuzz::require(store.flush(), "the reloaded settings are saved");
    fuzz::require(contentsOf(path) == saved, "what was loaded survives a save and a reload");

    store.setStringForKey(key, value);
    fuzz::require(store.flush(), "a stored value is saved");
    store.open(path);
    fuzz::require(store.hasKey(key) && store.getStringForKey(key) == value,
                  "a stored value reads back after a reload");
    return 0;
}
