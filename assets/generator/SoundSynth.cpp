/*
 * Builds sound effects from tones, plucks and noise bursts mixed into one buffer per recipe, and
 * passes music recipes on to the composer. A recipe name is looked up in a single table of
 * functions; the chosen function sizes its buffer, adds its layers, sets the overall level last
 * and hands the samples back. The level given to a layer therefore matters relative to the other
 * layers of that sound. Noise takes fixed seeds, which keeps a recipe repeatable from run to run.
 */
#include "assets/generator/SoundSynth.h"

#include <cmath>
#include <functional>
#include <map>

#include "assets/generator/MusicComposer.h"
#include "assets/generator/Pcm.h"

namespace assetgen {
namespace {

using Wave = Pcm::Wave;
using Envelope = Pcm::Envelope;

// Equal temperament: twelve semitones double the frequency. 0 gives 440 Hz, 12 gives 880, -12
// gives 220 and 3 gives about 523.
float note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

std::vector<float> click() {
    Pcm pcm(0.08f);
    pcm.tone(0, 0.05f, 1900, 1500, Wave::Sine, 0.7f, {0.001f, 60, 0.01f});
    pcm.noise(0, 0.012f, 0.4f, {0.0005f, 200, 0.005f}, 8000, 1500, 7);
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> twang() {
    Pcm pcm(0.45f);
    pcm.pluck(0, 0.4f, 196, 0.8f, 11);
    pcm.pluck(0, 0.3f, 392, 0.25f, 12);
    pcm.noise(0.01f, 0.2f, 0.35f, {0.01f, 18, 0.05f}, 5000, 1800, 13);
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> thunderCrack() {
    Pcm pcm(0.9f);
    pcm.noise(0, 0.06f, 1.0f, {0.0008f, 40, 0.01f}, 12000, 900, 21);
    for (int i = 0; i < 7; ++i) {
        // Seven crackles start 0.045 s apart, from 0.03 s to 0.3 s, while their level falls from
        // 0.6 to 0.18. A longer loop needs a gentler fall, since the level would drop below zero
        // at the tenth. Seeds 30 to 36 differ from 21 and 22 used by the other layers, so the
        // bursts do not repeat one another.
        float at = 0.03f + 0.045f * static_cast<float>(i);
        pcm.noise(at, 0.03f, 0.6f - 0.07f * static_cast<float>(i), {0.0005f, 90, 0.005f}, 9000,
                  1500, 30 + static_cast<uint32_t>(i));
    }
    pcm.noise(0.02f, 0.85f, 0.8f, {0.03f, 4, 0.2f}, 220, 0, 22);
    pcm.tone(0.0f, 0.6f, 70, 45, Wave::Sine, 0.4f, {0.01f, 5, 0.1f});
    pcm.normalise(0.85f);
    return pcm.take();
}

std::vector<float> cannon() {
    Pcm pcm(0.6f);
    pcm.tone(0, 0.45f, 150, 42, Wave::Sine, 0.9f, {0.002f, 7, 0.05f});
    pcm.noise(0, 0.3f, 0.8f, {0.001f, 12, 0.05f}, 1400, 0, 41);
    pcm.noise(0, 0.04f, 0.5f, {0.0005f, 60, 0.01f}, 9000, 2000, 42);
    pcm.normalise(0.85f);
    return pcm.take();
}

std::vector<float> bubble() {
    Pcm pcm(0.5f);
    const float starts[] = {0.0f, 0.11f, 0.24f};
    const float pitches[] = {320, 420, 360};
    for (int i = 0; i < 3; ++i) {
        // Each blip sweeps up to 2.6 times its starting pitch, for example 320 Hz to 832 Hz.
        pcm.tone(starts[i], 0.09f, pitches[i], pitches[i] * 2.6f, Wave::Sine, 0.7f,
                 {0.004f, 20, 0.02f});
    }
    pcm.noise(0, 0.45f, 0.12f, {0.05f, 3, 0.1f}, 900, 200, 51);
    pcm.normalise(0.75f);
    return pcm.take();
}

// Starts one note every `step` seconds, so notes overlap when `length` is greater than `step`. The
// caller chooses `duration` and has to leave room for the last note: six notes with step 0.13 and
// length 0.7 end at 1.35 s, inside the 1.6 s given for the success jingle.
std::vector<float> arpeggio(const std::vector<int>& notes, float step, float length, Wave wave,
                            float duration, float peak) {
    Pcm pcm(duration);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        float hz = note(notes[i]);
        pcm.tone(step * static_cast<float>(i), length, hz, hz, wave, 0.5f, {0.005f, 5, 0.08f});
        // A quieter sine one octave up brightens the note without changing its pitch.
        pcm.tone(step * static_cast<float>(i), length, hz * 2, hz * 2, Wave::Sine, 0.15f,
                 {0.005f, 8, 0.08f});
    }
    pcm.normalise(peak);
    return pcm.take();
}

std::vector<float> upgrade() {
    Pcm pcm(0.9f);
    // Semitones 3, 7, 10 and 15 spell a C major chord with the octave on top. The long tone below
    // glides from 22 to 27, the G and C above that chord.
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) {
        float hz = note(notes[i]);
        pcm.tone(0.07f * static_cast<float>(i), 0.35f, hz, hz, Wave::Triangle, 0.5f,
                 {0.004f, 6, 0.08f});
    }
    pcm.tone(0.3f, 0.55f, note(22), note(27), Wave::Sine, 0.2f, {0.02f, 5, 0.2f}, 0.01f);
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> build() {
    Pcm pcm(0.75f);
    // Two knocks 0.14 s apart, each with its own noise seed, followed by two chimes seven
    // semitones apart that start after the second knock has ended at 0.24 s.
    for (int i = 0; i < 2; ++i) {
        float at = 0.14f * static_cast<float>(i);
        pcm.noise(at, 0.08f, 0.8f, {0.001f, 45, 0.02f}, 2200, 150, 61 + static_cast<uint32_t>(i));
        pcm.tone(at, 0.1f, 190, 120, Wave::Sine, 0.7f, {0.001f, 30, 0.02f});
    }
    pcm.tone(0.34f, 0.35f, note(10), note(10), Wave::Triangle, 0.3f, {0.005f, 8, 0.1f});
    pcm.tone(0.42f, 0.3f, note(17), note(17), Wave::Triangle, 0.3f, {0.005f, 8, 0.1f});
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> sell() {
    Pcm pcm(0.6f);
    pcm.tone(0, 0.25f, 1320, 1320, Wave::Sine, 0.45f, {0.002f, 12, 0.04f});
    pcm.tone(0.07f, 0.35f, 1980, 1980, Wave::Sine, 0.4f, {0.002f, 10, 0.06f});
    pcm.tone(0.15f, 0.4f, 600, 300, Wave::Triangle, 0.3f, {0.01f, 6, 0.1f});
    pcm.normalise(0.75f);
    return pcm.take();
}

std::vector<float> buzz() {
    Pcm pcm(0.4f);
    pcm.tone(0, 0.14f, 130, 125, Wave::Square, 0.5f, {0.004f, 2, 0.02f});
    pcm.tone(0.18f, 0.16f, 110, 100, Wave::Square, 0.5f, {0.004f, 2, 0.03f});
    pcm.normalise(0.6f);
    return pcm.take();
}

std::vector<float> revive() {
    Pcm pcm(1.5f);
    pcm.tone(0, 1.2f, 260, 1040, Wave::Triangle, 0.4f, {0.05f, 1.2f, 0.3f}, 0.01f);
    for (int i = 0; i < 10; ++i) {
        // Stepping by 5 modulo 19 scatters the pitches without a random source: the offsets run 0,
        // 5, 10, 15, 1, 6, 11, 16, 2, 7. None repeats within the ten notes because 5 and 19 share
        // no factor.
        float hz = note(12 + (i * 5) % 19);
        pcm.tone(0.1f + 0.11f * static_cast<float>(i), 0.3f, hz, hz, Wave::Sine, 0.25f,
                 {0.002f, 10, 0.05f});
    }
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> ice() {
    Pcm pcm(1.2f);
    pcm.noise(0, 1.1f, 0.3f, {0.02f, 2.5f, 0.3f}, 12000, 4000, 71);
    const float pings[] = {2637, 3136, 3951, 2349, 4186, 2794, 3520};
    for (int i = 0; i < 7; ++i) {
        // The last ping starts at 0.77 s and ends at 1.17 s, just within the 1.2 s buffer; a
        // further ping or a wider spacing needs a longer one.
        pcm.tone(0.05f + 0.12f * static_cast<float>(i), 0.4f, pings[i], pings[i], Wave::Sine, 0.3f,
                 {0.001f, 9, 0.05f});
    }
    pcm.tone(0, 0.8f, 1200, 500, Wave::Sine, 0.15f, {0.01f, 3, 0.2f});
    pcm.normalise(0.8f);
    return pcm.take();
}

// Stacks `booms` blasts 0.22 s apart, each made of a long rumble, a short crack and a falling bass
// tone. `length` must exceed the start of the last blast, because the rumble fills whatever time
// is left.
std::vector<float> explosion(float length, int booms, uint32_t seed) {
    Pcm pcm(length);
    for (int i = 0; i < booms; ++i) {
        float at = 0.22f * static_cast<float>(i);
        // Weights run 1, 0.8, 0.6, 0.4 for the four blasts of the big explosion; a sixth would
        // have no weight left.
        float weight = 1.0f - 0.2f * static_cast<float>(i);
        pcm.noise(at, length - at, 0.9f * weight, {0.002f, 3.5f, 0.3f}, 900, 0,
                  seed + static_cast<uint32_t>(i));
        // The offset of 50 keeps the crack seeds apart from the rumble seeds, so the two layers of
        // a blast are not the same noise.
        pcm.noise(at, 0.08f, 0.6f * weight, {0.0008f, 40, 0.01f}, 8000, 1000,
                  seed + 50 + static_cast<uint32_t>(i));
        pcm.tone(at, 0.7f, 90, 32, Wave::Sine, 0.9f * weight, {0.003f, 4, 0.2f});
    }
    pcm.normalise(0.9f);
    return pcm.take();
}

std::vector<float> go() {
    Pcm pcm(1.0f);
    // C, E, G and the C above, from about 262 Hz to 523 Hz, sounded together rather than in turn.
    const int chord[] = {-9, -5, -2, 3};
    for (int semitones : chord) {
        float hz = note(semitones);
        pcm.tone(0, 0.85f, hz, hz, Wave::Saw, 0.22f, {0.02f, 1.8f, 0.25f}, 0.006f);
    }
    pcm.noise(0, 0.08f, 0.3f, {0.001f, 30, 0.02f}, 6000, 400, 81);
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> countdown() {
    Pcm pcm(2.4f);
    for (int i = 0; i < 3; ++i) {
        // Beeps fall on whole seconds 0, 1 and 2. The last ends at 2.16 s, which the 2.4 s buffer
        // covers.
        pcm.tone(static_cast<float>(i), 0.16f, 880, 880, Wave::Square, 0.4f, {0.002f, 6, 0.03f});
        pcm.tone(static_cast<float>(i), 0.16f, 1760, 1760, Wave::Sine, 0.15f, {0.002f, 10, 0.03f});
    }
    pcm.normalise(0.7f);
    return pcm.take();
}

std::vector<float> swish() {
    Pcm pcm(0.4f);
    pcm.noise(0, 0.32f, 0.8f, {0.12f, 3, 0.15f}, 5000, 900, 91);
    pcm.tone(0, 0.3f, 500, 1400, Wave::Sine, 0.12f, {0.08f, 2, 0.1f});
    pcm.normalise(0.7f);
    return pcm.take();
}

std::vector<float> horn() {
    Pcm pcm(1.6f);
    // Two notes, five semitones apart, the second starting as the first ends at 0.6 s. The
    // triangle layers repeat both an octave lower, so a change of pitch or timing has to be made
    // in both pairs.
    pcm.tone(0, 0.6f, note(-12), note(-12), Wave::Saw, 0.4f, {0.04f, 0.5f, 0.1f}, 0.008f);
    pcm.tone(0.6f, 0.9f, note(-7), note(-7), Wave::Saw, 0.4f, {0.04f, 0.8f, 0.3f}, 0.008f);
    pcm.tone(0, 0.6f, note(-24), note(-24), Wave::Triangle, 0.35f, {0.04f, 0.5f, 0.1f});
    pcm.tone(0.6f, 0.9f, note(-19), note(-19), Wave::Triangle, 0.35f, {0.04f, 0.8f, 0.3f});
    pcm.normalise(0.8f);
    return pcm.take();
}

std::vector<float> alarm() {
    Pcm pcm(0.7f);
    for (int i = 0; i < 3; ++i) {
        // Gives high, low, high. Each tone lasts 0.18 s of its 0.2 s slot, which leaves a short
        // gap between them.
        float hz = i % 2 == 0 ? 740.0f : 520.0f;
        pcm.tone(0.2f * static_cast<float>(i), 0.18f, hz, hz, Wave::Square, 0.4f,
                 {0.004f, 3, 0.03f});
    }
    pcm.normalise(0.7f);
    return pcm.take();
}

// Derives the whole cry from remainders of `number`, which must not be negative because one
// remainder indexes the formant tables. Number 9 gives a base of 110 + 477 % 330 = 257 Hz, a
// length of 0.3 s and vowel 3; it also gets both extras, as 9 % 3 is 0 and 9 % 4 is 1.
std::vector<float> monsterDeath(int number) {
    // Each number its own creature: pitch, vowel and length vary, all falling at the end.
    float base = 110.0f + static_cast<float>((number * 53) % 330);
    // Nine lengths, from 0.3 s to 0.54 s.
    float length = 0.3f + 0.03f * static_cast<float>(number % 9);
    const float firstFormants[] = {730, 530, 300, 660, 440, 570};
    const float secondFormants[] = {1090, 1840, 870, 1720, 1020, 840};
    int vowel = number % 6;
    // The extra 0.15 s holds the noise burst, which starts at 0.6 of the length and lasts 0.14 s,
    // so it can outlast the voice.
    Pcm pcm(length + 0.15f);
    pcm.voice(0, length, base * 1.35f, base * 0.55f, firstFormants[vowel], secondFormants[vowel],
              0.7f, {0.01f, 1.5f, 0.08f});
    if (number % 3 == 0) {
        pcm.noise(length * 0.6f, 0.14f, 0.5f, {0.002f, 25, 0.03f}, 2500, 300,
                  100 + static_cast<uint32_t>(number));
    }
    if (number % 4 == 1) {
        pcm.tone(0, 0.08f, base * 4, base * 3, Wave::Sine, 0.2f, {0.002f, 20, 0.02f});
    }
    pcm.normalise(0.8f);
    return pcm.take();
}

// Built on the first call and shared afterwards. `knows` and `effect` both read it, so a new
// effect needs one entry here. Most entries ignore the number they are given.
const std::map<std::string, std::function<std::vector<float>(int)>>& effects() {
    static const std::map<std::string, std::function<std::vector<float>(int)>> table{
        {"click", [](int) { return click(); }},
        {"twang", [](int) { return twang(); }},
        {"thunderCrack", [](int) { return thunderCrack(); }},
        {"cannon", [](int) { return cannon(); }},
        {"bubble", [](int) { return bubble(); }},
        {"upgrade", [](int) { return upgrade(); }},
        {"build", [](int) { return build(); }},
        {"sell", [](int) { return sell(); }},
        {"buzz", [](int) { return buzz(); }},
        {"failJingle",
         [](int) {
             return arpeggio({-2, -5, -9, -14}, 0.28f, 0.6f, Wave::Triangle, 1.9f, 0.8f);
         }},
        {"successJingle",
         [](int) {
             return arpeggio({3, 7, 10, 15, 19, 22}, 0.13f, 0.7f, Wave::Triangle, 1.6f, 0.8f);
         }},
        {"revive", [](int) { return revive(); }},
        {"ice", [](int) { return ice(); }},
        {"explosion", [](int) { return explosion(1.0f, 1, 201); }},
        {"bigExplosion", [](int) { return explosion(2.2f, 4, 301); }},
        {"go", [](int) { return go(); }},
        {"countdown", [](int) { return countdown(); }},
        {"swish", [](int) { return swish(); }},
        {"horn", [](int) { return horn(); }},
        {"alarm", [](int) { return alarm(); }},
        {"monsterDeath", [](int number) { return monsterDeath(number); }},
    };
    return table;
}

}  // namespace

// The two music names are not in the table; a new tune has to be added both here and in `render`.
bool SoundSynth::knows(const std::string& recipe) {
    return effects().contains(recipe) || recipe == "menuMusic" || recipe == "battleMusic";
}

std::optional<std::vector<float>> SoundSynth::effect(const std::string& recipe, int number) {
    auto found = effects().find(recipe);
    if (found == effects().end()) {
        return std::nullopt;
    }
    return found->second(number);
}

// Music is tested first because `effect` would report its names as unknown. Tunes ask for 96
// kilobits per second and effects for 64. The menu tune ignores `number`.
std::optional<SoundSynth::Sound> SoundSynth::render(const std::string& recipe, int number) {
    if (recipe == "menuMusic") {
        return Sound{MusicComposer::menuTune(), 96};
    }
    if (recipe == "battleMusic") {
        return Sound{MusicComposer::battleTune(number), 96};
    }
    std::optional<std::vector<float>> samples = effect(recipe, number);
    if (!samples) {
        return std::nullopt;
    }
    return Sound{std::move(*samples), 64};
}

}  // namespace assetgen
