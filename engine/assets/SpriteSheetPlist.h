#pragma once

#include <optional>
#include <string>

#include "engine/assets/SheetDescription.h"

namespace engine {

// The XML property list of a sprite sheet. The top dictionary holds "frames" (frame name to a
// dictionary of "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated" <true/> or <false/> and
// "sourceSize" "{w,h}") and "metadata" ("textureFileName" and "size" "{w,h}"). Numbers are read
// and written in the classic "C" format whatever the process locale. A frame with a number that is
// not finite is dropped with a log line; the rest of the sheet is kept.
class SpriteSheetPlist {
public:
    // Nothing when the text is not such a list; `why` then says what was wrong.
    static std::optional<SheetDescription> parse(const std::string& xml,
                                                 std::string* why = nullptr);
    static std::string write(const SheetDescription& sheet);
};

}  // namespace engine
