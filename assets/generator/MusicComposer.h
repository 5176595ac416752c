#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Seamless looping tunes: a chord progression with bass, pads, a melody walking over the scale
// and, in battle, drums. Everything follows from the style's numbers, so a tune never changes
// between builds.
class MusicComposer {
public:
    struct Style {
        int tempo = 100;  // beats per minute
        int root = -9;    // semitones from A4
        bool minor = false;
        int bars = 16;
        bool drums = false;
        uint32_t seed = 1;
        std::vector<int> progression;  // scale degrees from 0, one chord a bar
    };

    static std::vector<float> menuTune();
    // Six battle tunes, numbered from 1.
    static std::vector<float> battleTune(int number);
    static std::vector<float> compose(const Style& style);
};

}  // namespace assetgen
