/*
 * Composes looping-length tunes as samples from a small style record: tempo, key, chords, bar
 * count, seed and drums. Bar by bar it lays pad, bass, melody and percussion into one buffer, then
 * evens out the level and hands the samples over. The melody's position carries over from bar to
 * bar, and its choices come from one seeded generator, so the order of draws shapes the tune.
 */
#include "assets/generator/MusicComposer.h"

#include <algorithm>
#include <cmath>

#include "assets/generator/Pcm.h"

namespace assetgen {
namespace {

using Wave = Pcm::Wave;

constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

// Twelve semitones double the frequency: 12 gives 880 Hz, and -9 gives about 261.6 Hz.
float hzOf(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// A linear congruential generator that relies on unsigned wrap-around. The low 8 bits are shifted
// away because they repeat soonest in such a generator. The limit must be above zero.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    int below(int limit) {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(limit));
    }

private:
    uint32_t state_;
};

// Semitones from the root of scale step `step` (any integer; octaves wrap).
int stepToSemitones(int step, bool minor) {
    // Rounds down for negative steps too, which keeps the index within 0 to 6. Step 9 in minor is
    // octave 1, index 2, so 15 semitones; step -1 in major is octave -1, index 6, so -1.
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int index = step - octave * 7;
    return octave * 12 + (minor ? kMinor[index] : kMajor[index]);
}

}  // namespace

std::vector<float> MusicComposer::compose(const Style& style) {
    const float beat = 60.0f / static_cast<float>(style.tempo);
    const float bar = beat * 4;
    Pcm pcm(bar * static_cast<float>(style.bars), true);
    Dice dice(style.seed);
    const std::vector<int>& chords = style.progression;

    int melodyStep = 7 + 2 * dice.below(2);
    for (int b = 0; b < style.bars; ++b) {
        // The progression repeats when it is shorter than the tune, and must not be empty.
        int degree = chords[static_cast<std::size_t>(b) % chords.size()];
        float start = bar * static_cast<float>(b);
        int chordTones[3] = {degree, degree + 2, degree + 4};

        // Pad: the triad an octave down, held through the bar.
        for (int tone : chordTones) {
            float hz = hzOf(style.root - 12 + stepToSemitones(tone, style.minor));
            pcm.tone(start, bar, hz, hz, Wave::Triangle, 0.07f, {0.15f, 0.3f, 0.3f});
            // A second voice 0.3 percent sharper beats slowly against the first and thickens the
            // pad.
            pcm.tone(start, bar, hz * 1.003f, hz * 1.003f, Wave::Saw, 0.025f, {0.25f, 0.2f, 0.3f});
        }

        // Bass: the root, driving eighths in battle, a walk of halves at the menu.
        float bassHz = hzOf(style.root - 24 + stepToSemitones(degree, style.minor));
        if (style.drums) {
            for (int e = 0; e < 8; ++e) {
                // The seventh eighth jumps to the fifth, 1.5 times the root's frequency.
                float hz = e == 6 ? bassHz * 1.5f : bassHz;
                pcm.tone(start + beat * 0.5f * static_cast<float>(e), beat * 0.45f, hz, hz,
                         Wave::Saw, 0.16f, {0.004f, 5, 0.04f});
            }
        } else {
            pcm.tone(start, beat * 1.9f, bassHz, bassHz, Wave::Triangle, 0.22f,
                     {0.01f, 0.8f, 0.1f});
            pcm.tone(start + beat * 2, beat * 1.9f, bassHz * 1.5f, bassHz * 1.5f, Wave::Triangle,
                     0.18f, {0.01f, 0.8f, 0.1f});
        }

        // Melody: strong beats land on chord tones, the others step through the scale.
        static constexpr float kRhythms[4][6] = {{1, 1, 1, 1, 0, 0},
                                                 {1.5f, 0.5f, 1, 1, 0, 0},
                                                 {0.5f, 0.5f, 1, 0.5f, 0.5f, 1},
                                                 {2, 1, 1, 0, 0, 0}};
        // Each row adds up to 4 beats, a full bar; a zero ends a shorter row early.
        const float* rhythm = kRhythms[dice.below(4)];
        float at = 0;
        for (int n = 0; n < 6 && rhythm[n] > 0; ++n) {
            bool strong = std::fmod(at, 2.0f) < 0.01f;
            if (strong) {
                int target = chordTones[dice.below(3)] + 7;
                // Moves the chord tone by octaves, 7 steps each, until it is within 3 steps of the
                // last note. From step 7, a target of 16 becomes 9.
                while (target - melodyStep > 3) {
                    target -= 7;
                }
                while (melodyStep - target > 3) {
                    target += 7;
                }
                melodyStep = target;
            } else {
                melodyStep += dice.below(3) - 1;
            }
            // Applied after either kind of move, so the melody stays within steps 3 to 14.
            melodyStep = std::clamp(melodyStep, 3, 14);
            float hz = hzOf(style.root + stepToSemitones(melodyStep, style.minor));
            float length = rhythm[n] * beat;
            // Only weak notes may rest. The melody step has already moved and the time still
            // advances, so a rest does not shift the rhythm.
            bool rest = !strong && dice.below(7) == 0;
            if (!rest) {
                Wave wave = style.drums ? Wave::Square : Wave::Triangle;
                pcm.tone(start + at * beat, length * 0.95f, hz, hz, wave,
                         style.drums ? 0.09f : 0.16f, {0.01f, 1.2f, 0.05f}, 0.004f);
                pcm.tone(start + at * beat, length * 0.95f, hz * 2, hz * 2, Wave::Sine, 0.03f,
                         {0.01f, 2, 0.05f});
            }
            at += rhythm[n];
        }

        if (style.drums) {
            for (int q = 0; q < 4; ++q) {
                float t = start + beat * static_cast<float>(q);
                if (q % 2 == 0) {
                    pcm.tone(t, 0.18f, 130, 45, Wave::Sine, 0.5f, {0.001f, 14, 0.03f});
                } else {
                    // Bar and beat go into the seed, so each snare hit gets its own noise seed.
                    pcm.noise(t, 0.14f, 0.25f, {0.001f, 22, 0.03f}, 6000, 900,
                              style.seed * 97 + static_cast<uint32_t>(b * 4 + q));
                    pcm.tone(t, 0.08f, 210, 160, Wave::Sine, 0.15f, {0.001f, 30, 0.02f});
                }
                for (int h = 0; h < 2; ++h) {
                    pcm.noise(t + beat * 0.5f * static_cast<float>(h), 0.035f, 0.07f,
                              {0.0005f, 70, 0.01f}, 12000, 7000,
                              style.seed * 131 + static_cast<uint32_t>(b * 8 + q * 2 + h));
                }
            }
        } else {
            for (int q = 0; q < 4; ++q) {
                pcm.noise(start + beat * static_cast<float>(q) + beat * 0.5f, 0.05f, 0.035f,
                          {0.002f, 50, 0.02f}, 11000, 6000,
                          style.seed * 17 + static_cast<uint32_t>(b * 4 + q));
            }
        }
    }
    // Done once all layers are in, as their sum decides how loud the tune is.
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> MusicComposer::menuTune() {
    Style style;
    style.tempo = 92;
    style.root = -9;  // C
    style.minor = false;
    style.bars = 16;
    style.seed = 7;
    // Eight chords, so the 16 bars go round twice, in about 42 seconds.
    style.progression = {0, 4, 5, 3, 0, 3, 4, 4};
    return compose(style);
}

std::vector<float> MusicComposer::battleTune(int number) {
    static const std::vector<int> kProgressions[] = {{0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 6},
                                                     {0, 5, 3, 4}, {0, 2, 5, 4}, {0, 3, 6, 4}};
    const int roots[] = {-7, -5, -10, -3, -8, -12};
    const int tempos[] = {124, 132, 118, 138, 128, 120};
    // Wraps any number into 0 to 5: 7 gives 0 and 0 gives 5; adding 6 handles negative remainders.
    int index = ((number - 1) % 6 + 6) % 6;
    Style style;
    style.tempo = tempos[index];
    style.root = roots[index];
    style.minor = true;
    style.bars = 16;
    style.drums = true;
    // Uses the full number, so tune 7 shares key, tempo and chords with tune 1 but draws its
    // melody from another seed.
    style.seed = 100 + static_cast<uint32_t>(number);
    style.progression = kProgressions[index];
    return compose(style);
}

}  // namespace assetgen
