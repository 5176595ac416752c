#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// A mono 16-bit PCM ".wav" image of float samples (clipped to -1 ... 1).
class WavFile {
public:
    static std::vector<uint8_t> encode(const std::vector<float>& samples, int sampleRate);
};

}  // namespace assetgen
