/*
 * Checks how the process-wide audio player is chosen and how the recording player keeps its state.
 * The first group goes through the shared instance, which has to be reset around each test; the
 * second works on local players and reads their public fields.
 */
#include "engine/services/Audio.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/services/RecordingAudio.h"

namespace engine {
namespace {

class AudioTest : public ::testing::Test {
protected:
    // The instance outlives a test, so it is cleared on both sides: no test starts with, or leaves
    // behind, another one's player.
    void SetUp() override { Audio::setInstance(nullptr); }
    void TearDown() override { Audio::setInstance(nullptr); }
};

TEST_F(AudioTest, WithoutAnInstalledPlayerTheRecordingOneIsUsed) {
    Audio& audio = Audio::getInstance();
    EXPECT_NE(dynamic_cast<RecordingAudio*>(&audio), nullptr);
    // The fallback has to be kept between calls, or recorded sounds would be lost with it.
    EXPECT_EQ(&Audio::getInstance(), &audio);
}

TEST_F(AudioTest, InstalledPlayerReplacesThePreviousOne) {
    auto installed = std::make_unique<RecordingAudio>();
    // Taken before the move, which leaves `installed` empty.
    RecordingAudio* expected = installed.get();
    Audio::setInstance(std::move(installed));
    Audio::getInstance().playEffect("sound/onclick.mp3", false, 0.6f);
    EXPECT_EQ(&Audio::getInstance(), expected);
    ASSERT_EQ(expected->playedEffects.size(), 1u);
    EXPECT_EQ(expected->playedEffects[0].path, "sound/onclick.mp3");
    EXPECT_FLOAT_EQ(expected->playedEffects[0].volume, 0.6f);
}

TEST(RecordingAudioTest, PauseAndResumeOnlyActOnTheMatchingState) {
    RecordingAudio audio;
    // Nothing has been played yet, so pausing must not turn Stopped into Paused; otherwise the
    // resume below would start music without a track.
    audio.pauseBackgroundMusic();
    EXPECT_EQ(audio.musicState, RecordingAudio::MusicState::Stopped);
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("sound/bg.mp3", true);
    audio.pauseBackgroundMusic();
    EXPECT_EQ(audio.musicState, RecordingAudio::MusicState::Paused);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.musicLooping);
}

TEST(RecordingAudioTest, StopKeepsTheTrackUnlessItsDataIsReleased) {
    RecordingAudio audio;
    audio.playBackgroundMusic("sound/bg.mp3", true);
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.currentMusic, "sound/bg.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_EQ(audio.currentMusic, "");
    // Both stops count, although the second one found the music already stopped.
    EXPECT_EQ(audio.stopCount, 2);
}

TEST(RecordingAudioTest, EffectsGetDistinctIdsAndVolumeIsClamped) {
    RecordingAudio audio;
    unsigned first = audio.playEffect("a.mp3", false, 0.6f);
    unsigned second = audio.playEffect("b.mp3", true, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio.playedEffects[1].loop);
    audio.setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(audio.musicVolume, 1.0f);
    audio.setBackgroundMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);
}

}  // namespace
}  // namespace engine
