#pragma once

#include <string>

#include "assets/generator/Canvas.h"
#include "assets/generator/FrameRequest.h"
#include "assets/generator/TextRenderer.h"

namespace assetgen {

// The backgrounds of the popups and result screens. Each leaves room for the buttons and labels
// that the screen places on it, at the places the screen's layout gives them.
class PanelArt {
public:
    static bool knows(const std::string& art);
    // False for an art it does not know.
    static bool paint(Canvas& canvas, const FrameRequest& request, TextRenderer& text);
};

}  // namespace assetgen
