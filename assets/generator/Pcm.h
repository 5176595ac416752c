#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// A mono sound being synthesised: sounds are mixed into it at given times. Every voice fades in
// and out over a few milliseconds so that nothing clicks. A looping buffer wraps whatever runs
// past its end back to its start.
class Pcm {
public:
    static constexpr int kSampleRate = 44100;

    enum class Wave { Sine, Triangle, Square, Saw };

    struct Envelope {
        float attack = 0.005f;  // seconds to full level
        float decay = 0;        // exponential fall per second after the attack
        float release = 0.01f;  // seconds of fade at the end
    };

    explicit Pcm(float seconds, bool looping = false);

    // A tone whose pitch glides exponentially from `fromHz` to `toHz`, with a little vibrato
    // when `vibrato` is above 0.
    void tone(float start, float duration, float fromHz, float toHz, Wave wave, float amplitude,
              const Envelope& envelope, float vibrato = 0);
    // Noise shaped by a low-pass and a high-pass filter (0 leaves a filter out).
    void noise(float start, float duration, float amplitude, const Envelope& envelope,
               float lowpassHz, float highpassHz, uint32_t seed);
    // A plucked string.
    void pluck(float start, float duration, float hz, float amplitude, uint32_t seed);
    // A buzzing voice through two vowel resonances, for creature sounds.
    void voice(float start, float duration, float fromHz, float toHz, float formant1,
               float formant2, float amplitude, const Envelope& envelope);

    void normalise(float peak);
    std::vector<float> take() { return std::move(samples_); }
    const std::vector<float>& samples() const { return samples_; }

private:
    float envelopeAt(const Envelope& envelope, float t, float duration) const;
    void mix(long index, float value);
    std::vector<float> render(float duration, float fromHz, float toHz, Wave wave,
                              float vibrato) const;

    std::vector<float> samples_;
    bool looping_;
};

}  // namespace assetgen
