// The sprite sheet reader on any text: it either refuses the text or yields a sheet that the
// writer puts back into a text reading as the same sheet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/SpriteSheetPlist.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzScratch::getInstance();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto sheet = engine::SpriteSheetPlist::parse(text);
    if (!sheet) {
        return 0;
    }
    const auto again = engine::SpriteSheetPlist::parse(engine::SpriteSheetPlist::write(*sheet));
    fuzz::require(again.has_value(), "a sheet that was read is written as a readable text");
    fuzz::require(*again == *sheet, "a written sheet reads back as the same sheet");
    return 0;
}
