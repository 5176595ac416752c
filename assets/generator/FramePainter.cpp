/*
 * Offers a request to four art families in turn and returns the picture of the one that accepts
 * it. They draw on one canvas made to the request's size.
 */
#include "assets/generator/FramePainter.h"

#include "assets/generator/Canvas.h"
#include "assets/generator/EffectArt.h"
#include "assets/generator/PanelArt.h"
#include "assets/generator/SceneArt.h"
#include "assets/generator/UiArt.h"

namespace assetgen {

FramePainter::FramePainter(TextRenderer& text) : text_(text) {}

bool FramePainter::knows(const std::string& art) {
    return UiArt::knows(art) || PanelArt::knows(art) || EffectArt::knows(art) ||
           SceneArt::knows(art);
}

std::optional<engine::Image> FramePainter::paint(const FrameRequest& request,
                                                 std::string* why) const {
    Canvas canvas(request.size);
    // The || stops at the first painter that returns true. A painter that refuses must leave the
    // canvas untouched, because the next one draws on it.
    bool painted =
        UiArt::paint(canvas, request, text_) || PanelArt::paint(canvas, request, text_) ||
        EffectArt::paint(canvas, request, text_) || SceneArt::paint(canvas, request, text_);
    if (!painted) {
        if (why) {
            *why = "no painter for the art \"" + request.art + "\" of " + request.name;
        }
        return std::nullopt;
    }
    return canvas.takeImage();
}

}  // namespace assetgen
