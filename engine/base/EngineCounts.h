#pragma once

#include <cstddef>
#include <string>

namespace engine {

// What the engine holds at one moment: nodes alive, textures and sprite frames cached, event
// listeners registered. Taken between two levels it shows whether a level left anything behind.
struct EngineCounts {
    std::size_t nodes = 0;
    std::size_t textures = 0;
    std::size_t frames = 0;
    std::size_t listeners = 0;

    static EngineCounts take();
    // "nodes N textures N frames N listeners N", one line for logs and scripts.
    std::string describe() const;
    bool operator==(const EngineCounts&) const = default;
};

}  // namespace engine
