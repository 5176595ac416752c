/*
 * Turns a seed into a repeatable stream of numbers: next advances the one state, and unit, between
 * and below only reshape what it returns, so the order of calls decides the values.
 */
#include "assets/generator/Random.h"

#include "engine/core/Fnv1a.h"

namespace assetgen {

Random::Random(uint64_t seed) : state_(seed ^ 0x9e3779b97f4a7c15ull) {
    // A zero state would stay zero through every shift and xor, so the seed that cancels to it
    // gets this constant instead.
    if (state_ == 0) {
        state_ = 0x2545f4914f6cdd1dull;
    }
}

uint64_t Random::seedOf(const std::string& text) {
    return engine::Fnv1a::of(text);
}

uint32_t Random::next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545f4914f6cdd1dull) >> 32);
}

float Random::unit() {
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

float Random::between(float low, float high) {
    return low + (high - low) * unit();
}

int Random::below(int limit) {
    return limit <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(limit));
}

}  // namespace assetgen
