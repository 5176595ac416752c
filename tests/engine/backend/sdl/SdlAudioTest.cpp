/*
 * Plays generated WAV files through SdlAudio and checks effect ids, log lines and the state of the
 * music. SetUp writes two good tones and a damaged file as resources, then creates the audio
 * object that the tests share with the harness. Nothing is listened to: results come from return
 * values and queries.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/testing/Harness.h"

namespace {

// A short tone as a 16-bit mono WAV file.
std::string toneWav(double seconds) {
    const uint32_t rate = 22050;
    // 0.2 seconds give 4410 samples, which make 8820 bytes of data.
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        auto value = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
        // WAV stores its numbers low byte first, so the bytes are split by hand and do not depend
        // on the machine's own order.
        data += static_cast<char>(value & 0xff);
        data += static_cast<char>((value >> 8) & 0xff);
    }
    // Writes the lowest bytes of v, low byte first: word(22050, 4) gives 22 56 00 00 in
    // hexadecimal.
    auto word = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xff);
        }
        return out;
    };
    // The 36 is what follows the size field besides the samples: 4 bytes for WAVE, 24 for the
    // format chunk and 8 for the data chunk's header. Mono 16-bit samples take 2 bytes each, hence
    // rate * 2 bytes a second.
    return "RIFF" + word(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + word(16, 4) +
           word(1, 2) + word(1, 2) + word(rate, 4) + word(rate * 2, 4) + word(2, 2) + word(16, 2) +
           "data" + word(static_cast<uint32_t>(data.size()), 4) + data;
}

// SDL_mixer on SDL's dummy audio driver: real decoding and mixing, no sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver variable set above must be in place before create() opens the audio device.
        harness_.writeResource("sound/tone.wav", toneWav(0.2));
        harness_.writeResource("sound/track.wav", toneWav(2.0));
        // Begins with the right tag, so a look at the first four bytes alone would not reject it.
        harness_.writeResource("sound/broken.wav", "RIFF but not really");
        audio_ = engine::SdlAudio::create();
        ASSERT_NE(audio_, nullptr);
    }

    int logLinesAbout(const std::string& path) const {
        int count = 0;
        for (const std::string& line : harness_.logLines()) {
            count += line.find(path) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    engine::testing::Harness harness_;
    // Declared after harness_ and so destroyed before it, while the harness still stands.
    std::unique_ptr<engine::SdlAudio> audio_;
};

TEST_F(SdlAudioTest, PreloadedEffectPlaysWithItsOwnId) {
    audio_->preloadEffect("sound/tone.wav");
    EXPECT_TRUE(audio_->isEffectLoaded("sound/tone.wav"));
    unsigned first = audio_->playEffect("sound/tone.wav", false, 0.6f);
    // The same file started again needs a second id, since the caller tells two running sounds
    // apart by it. An id of 0 means that nothing plays.
    unsigned second = audio_->playEffect("sound/tone.wav", false, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
}

TEST_F(SdlAudioTest, MissingOrDamagedFileLogsOnceAndPlaysNothing) {
    for (const std::string path : {"sound/none.wav", "sound/broken.wav"}) {
        // The preload and the play both ask for the bad file, yet its path may appear in one log
        // line only.
        audio_->preloadEffect(path);
        EXPECT_EQ(audio_->playEffect(path, false, 1.0f), 0u) << path;
        EXPECT_FALSE(audio_->isEffectLoaded(path));
        EXPECT_EQ(logLinesAbout(path), 1) << path;
    }
    audio_->playBackgroundMusic("sound/none.wav", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, MusicPausesResumesAndStopsKeepingItsDataUnlessReleased) {
    audio_->preloadBackgroundMusic("sound/track.wav");
    audio_->playBackgroundMusic("sound/track.wav", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    // A pause also reads as not playing, so this query cannot tell a paused track from a stopped
    // one; the resume below shows that it was only paused.
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    // A plain stop keeps the decoded track ready for the next play, while stopping with true gives
    // it up.
    EXPECT_TRUE(audio_->isMusicLoaded("sound/track.wav"));
    audio_->playBackgroundMusic("sound/track.wav", false);
    audio_->stopBackgroundMusic(true);
    EXPECT_FALSE(audio_->isMusicLoaded("sound/track.wav"));
    // Released data is read again when the track is next asked for.
    audio_->playBackgroundMusic("sound/track.wav", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
}

}  // namespace
