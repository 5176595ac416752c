/*
 * Synthesises sound by adding layers of generated samples into one buffer. Each layer method makes
 * a raw signal, from render for pitched sounds or from Noise, shapes it with envelopeAt and adds
 * it through mix, which wraps or drops positions outside the buffer. Overlapping layers can add up
 * to any level, so normalise belongs after the last of them.
 */
#include "assets/generator/Pcm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// xorshift32: reproducible noise from a seed.
class Noise {
public:
    // A state of zero would stay zero through every shift and xor, so seed 0 is replaced by a
    // fixed value.
    explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction centres it on zero.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

float waveAt(Pcm::Wave wave, float phase) {
    // Only the fraction of the phase matters, so callers can let it grow: 3.25 is a quarter of the
    // way through a cycle.
    float cycle = phase - std::floor(phase);
    switch (wave) {
        case Pcm::Wave::Sine:
            return std::sin(kTwoPi * cycle);
        case Pcm::Wave::Triangle:
            // The triangle starts at its top: cycle 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return 4.0f * std::abs(cycle - 0.5f) - 1.0f;
        case Pcm::Wave::Square:
            // Slightly rounded so it does not sound harsh.
            return std::tanh(6.0f * std::sin(kTwoPi * cycle));
        case Pcm::Wave::Saw:
            return 2.0f * cycle - 1.0f;
    }
    return 0;
}

// A resonant band-pass (RBJ biquad, constant peak gain).
class BandPass {
public:
    // The frequency must lie between zero and half the sample rate, and q must be above zero. A
    // larger q gives a narrower band.
    BandPass(float hz, float q) {
        float w = kTwoPi * hz / static_cast<float>(Pcm::kSampleRate);
        float alpha = std::sin(w) / (2.0f * q);
        float a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0f * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    float process(float x) {
        // This filter has no term for x1_, which is kept just to become x2_ on the next call. The
        // history means that each signal needs its own filter, fed in order.
        float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace

Pcm::Pcm(float seconds, bool looping)
    : samples_(static_cast<std::size_t>(std::max(1.0f, seconds * kSampleRate)), 0.0f),
      looping_(looping) {}

float Pcm::envelopeAt(const Envelope& envelope, float t, float duration) const {
    // The level climbs in a straight line during the attack and then falls exponentially: with
    // decay 5, it is down to about 0.37 after 0.2 seconds. The release multiplies this by a line
    // that reaches zero at the end of the duration, so the sound does not stop with a click.
    float level = envelope.attack > 0 ? std::min(1.0f, t / envelope.attack) : 1.0f;
    if (t > envelope.attack) {
        level *= std::exp(-envelope.decay * (t - envelope.attack));
    }
    float left = duration - t;
    if (envelope.release > 0 && left < envelope.release) {
        level *= std::max(0.0f, left / envelope.release);
    }
    return level;
}

void Pcm::mix(long index, float value) {
    auto length = static_cast<long>(samples_.size());
    if (looping_) {
        // The remainder of a negative index is negative in C++, hence the second step: with length
        // 100, -3 becomes 97. In a loop, a tail past the end thus sounds at the beginning.
        index = ((index % length) + length) % length;
    } else if (index < 0 || index >= length) {
        return;
    }
    samples_[static_cast<std::size_t>(index)] += value;
}

std::vector<float> Pcm::render(float duration, float fromHz, float toHz, Wave wave,
                               float vibrato) const {
    auto count = static_cast<std::size_t>(duration * kSampleRate);
    std::vector<float> out(count);
    float phase = 0;
    // The pitch glides by equal ratios in equal times, as the ear hears it: from 200 to 800 Hz it
    // passes 400 halfway. If either end is not positive, the ratio is 0 and the pitch stays at
    // fromHz.
    float ratio = fromHz > 0 && toHz > 0 ? std::log(toHz / fromHz) : 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float hz = fromHz * std::exp(ratio * t / std::max(duration, 0.0001f));
        if (vibrato > 0) {
            // The vibrato swings 5.5 times a second and takes a quarter of a second to reach full
            // depth; 0.02 means 2% up and down.
            hz *= 1.0f + vibrato * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t * 4.0f);
        }
        out[i] = waveAt(wave, phase);
        // Adding up the phase step by step keeps the wave continuous while hz changes.
        phase += hz / kSampleRate;
    }
    return out;
}

void Pcm::tone(float start, float duration, float fromHz, float toHz, Wave wave, float amplitude,
               const Envelope& envelope, float vibrato) {
    std::vector<float> shape = render(duration, fromHz, toHz, wave, vibrato);
    auto first = static_cast<long>(start * kSampleRate);
    for (std::size_t i = 0; i < shape.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        mix(first + static_cast<long>(i), shape[i] * amplitude * envelopeAt(envelope, t, duration));
    }
}

void Pcm::noise(float start, float duration, float amplitude, const Envelope& envelope,
                float lowpassHz, float highpassHz, uint32_t seed) {
    Noise source(seed);
    auto first = static_cast<long>(start * kSampleRate);
    auto count = static_cast<long>(duration * kSampleRate);
    float low = 0;
    float slow = 0;
    // These are one-pole smoothing factors. Without a low-pass limit the factor is 1 and low
    // equals the raw noise. For the high-pass, slow follows the deep part of the signal, which is
    // then subtracted.
    float lowCoefficient =
        lowpassHz > 0 ? 1.0f - std::exp(-kTwoPi * lowpassHz / kSampleRate) : 1.0f;
    float highCoefficient =
        highpassHz > 0 ? 1.0f - std::exp(-kTwoPi * highpassHz / kSampleRate) : 0.0f;
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        low += lowCoefficient * (source.next() - low);
        slow += highCoefficient * (low - slow);
        float shaped = highpassHz > 0 ? low - slow : low;
        mix(first + i, shaped * amplitude * envelopeAt(envelope, t, duration));
    }
}

void Pcm::pluck(float start, float duration, float hz, float amplitude, uint32_t seed) {
    // Karplus-Strong: a burst of noise circulating in a damped delay line.
    Noise source(seed);
    // The line holds one period of the note, so its length sets the pitch, rounded down to whole
    // samples. At least two are needed for averaging neighbours.
    auto period = static_cast<std::size_t>(std::max(2.0f, kSampleRate / hz));
    std::vector<float> line(period);
    for (float& sample : line) {
        sample = source.next();
    }
    auto first = static_cast<long>(start * kSampleRate);
    auto count = static_cast<long>(duration * kSampleRate);
    Envelope fade{0.0005f, 0, 0.02f};
    for (long i = 0; i < count; ++i) {
        std::size_t at = static_cast<std::size_t>(i) % period;
        std::size_t next = (at + 1) % period;
        float value = line[at];
        // Averaging with the next sample dulls the high partials first, as on a real string, and
        // the factor 0.996 drains the rest. A shorter line comes round more often, so high notes
        // die sooner.
        line[at] = 0.996f * 0.5f * (line[at] + line[next]);
        float t = static_cast<float>(i) / kSampleRate;
        mix(first + i, value * amplitude * envelopeAt(fade, t, duration));
    }
}

void Pcm::voice(float start, float duration, float fromHz, float toHz, float formant1,
                float formant2, float amplitude, const Envelope& envelope) {
    // A saw wave is rich in overtones, which gives the two formant filters something to pick out
    // at any pitch. A little of the raw buzz is added back below.
    std::vector<float> buzz = render(duration, fromHz, toHz, Wave::Saw, 0.02f);
    BandPass first(formant1, 5.0f);
    BandPass second(formant2, 6.0f);
    auto origin = static_cast<long>(start * kSampleRate);
    for (std::size_t i = 0; i < buzz.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float shaped =
            first.process(buzz[i]) * 1.6f + second.process(buzz[i]) * 1.2f + buzz[i] * 0.08f;
        mix(origin + static_cast<long>(i), shaped * amplitude * envelopeAt(envelope, t, duration));
    }
}

void Pcm::normalise(float peak) {
    float loudest = 0;
    for (float sample : samples_) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // Silence is left alone, since the gain would divide by zero. Otherwise a loudest sample of 2
    // and a peak of 0.8 give a gain of 0.4, so quiet sounds are raised as well as loud ones
    // lowered.
    if (loudest <= 0) {
        return;
    }
    float gain = peak / loudest;
    for (float& sample : samples_) {
        sample *= gain;
    }
}

}  // namespace assetgen
