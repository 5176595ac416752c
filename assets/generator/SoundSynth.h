#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// The game's sound effects and music, synthesised from named recipes. The same recipe and number
// always give the same samples (mono, Pcm::kSampleRate).
class SoundSynth {
public:
    struct Sound {
        std::vector<float> samples;
        int kilobitsPerSecond = 64;
    };

    // Nothing for an unknown recipe. `number` varies the numbered sounds (death cries, tunes).
    static std::optional<Sound> render(const std::string& recipe, int number);
    static bool knows(const std::string& recipe);

private:
    static std::optional<std::vector<float>> effect(const std::string& recipe, int number);
};

}  // namespace assetgen
