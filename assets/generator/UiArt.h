#pragma once

#include <string>

#include "assets/generator/Canvas.h"
#include "assets/generator/FrameRequest.h"
#include "assets/generator/TextRenderer.h"

namespace assetgen {

// Buttons, plates, bars, badges, signs and markers of the interface.
class UiArt {
public:
    static bool knows(const std::string& art);
    // False for an art it does not know.
    static bool paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text);
};

}  // namespace assetgen
