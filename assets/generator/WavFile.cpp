/*
 * Builds the whole file in memory: a 44-byte header whose sizes are worked out from the sample
 * count, then the samples in order, two bytes each.
 */
#include "assets/generator/WavFile.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Shifting puts the low byte first on any host, as RIFF needs: 0x01020304 is written 04 03 02 01.
void append32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void append16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void appendTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<uint8_t> WavFile::encode(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    appendTag(out, "RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    append32(out, 36 + dataBytes);
    appendTag(out, "WAVE");
    appendTag(out, "fmt ");
    append32(out, 16);
    append16(out, 1);  // PCM
    append16(out, 1);  // mono
    append32(out, static_cast<uint32_t>(sampleRate));
    append32(out, static_cast<uint32_t>(sampleRate) * 2);
    append16(out, 2);
    append16(out, 16);
    appendTag(out, "data");
    append32(out, dataBytes);
    for (float sample : samples) {
        // Clamping comes before scaling, so that the rounded value fits 16 bits: 1.5 gives 32767
        // and -1 gives -32767.
        auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        append16(out, static_cast<uint16_t>(value));
    }
    return out;
}

}  // namespace assetgen
