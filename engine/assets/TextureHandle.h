#pragma once

namespace engine {

// What a renderer attaches to a texture (a GPU texture, for one); the texture owns it and drops
// it with itself.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
};

}  // namespace engine
