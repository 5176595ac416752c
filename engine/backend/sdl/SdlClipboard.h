#pragma once

#include <string>

namespace engine {

// The desktop's clipboard. It needs an open window system (a backend); without one nothing is
// copied.
class SdlClipboard {
public:
    // Whether the text is on the clipboard now.
    static bool setText(const std::string& text);
    // Empty when the clipboard holds no text or cannot be read.
    static std::string getText();
};

}  // namespace engine
