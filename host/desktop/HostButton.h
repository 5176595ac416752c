#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class MenuItemSprite;
class Node;
}  // namespace engine

namespace host {

// The host's own buttons: a plain box with a caption, lighter while pressed. The host has no
// pictures of its own, so its screens are drawn from colours and text.
class HostButton {
public:
    static constexpr const char* kFontFile = "fonts/simhei.ttf";

    static engine::MenuItemSprite* create(const std::string& caption, const engine::Size& size,
                                          engine::MenuItem::Callback callback);
    // A box of one colour with a centred caption, `size` large, anchored at its corner.
    static engine::Node* captionBox(const std::string& caption, const engine::Size& size,
                                    const engine::Color4B& background, float fontSize);
};

}  // namespace host
