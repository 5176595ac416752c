/*
 * Checks which sound files the battle's sound helper asks for, by putting a recording audio engine
 * in place of the real one and reading back what it was told to play, stop or preload. The fixture
 * also points the settings store at a file in a temporary directory, because the sound and music
 * switches are read from there. A test calls the helper, then compares the recorder's effect list,
 * current track, loop flag or stop count with the expected values. Random picks are tested through
 * their range and through the battle seed that repeats them.
 */
#include "battle/TolvaSoundUtil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/UserDefault.h"
#include "storage/UserDefaultUtil.h"
#include "tests/engine/assets/TemporaryDirectory.h"

namespace {

using engine::RecordingAudio;
using MusicState = RecordingAudio::MusicState;

class TolvaSoundUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path of the store in use is read before the temporary one is opened, since opening
        // replaces it and TearDown needs it to put the old store back.
        savedStore_ = engine::UserDefault::getInstance().getFilePath();
        engine::UserDefault::getInstance().open(directory_.file("UserDefault.xml"));
        auto recording = std::make_unique<RecordingAudio>();
        // The raw pointer is taken before the move, after which the unique_ptr is empty and the
        // audio service owns the recorder.
        audio_ = recording.get();
        engine::Audio::setInstance(std::move(recording));
    }
    void TearDown() override {
        // This drops the recorder, so audio_ must not be used from here on.
        engine::Audio::setInstance(nullptr);
        // An empty path means no store was open before the test, and then there is nothing to
        // reopen.
        if (!savedStore_.empty()) {
            engine::UserDefault::getInstance().open(savedStore_);
        }
    }

    // Reduces the recorded effects to their paths, in the order they were played, so a whole
    // sequence can be compared in one expectation.
    std::vector<std::string> playedEffectPaths() const {
        std::vector<std::string> paths;
        for (const RecordingAudio::Effect& effect : audio_->playedEffects) {
            paths.push_back(effect.path);
        }
        return paths;
    }

    assets_test::TemporaryDirectory directory_;
    // Not owned: it points into the instance handed to engine::Audio and is valid from SetUp until
    // TearDown.
    RecordingAudio* audio_ = nullptr;

private:
    std::string savedStore_;
};

struct EffectCase {
    int id;
    const char* path;
};

class TolvaSoundUtilEffectTest : public TolvaSoundUtilTest,
                                 public ::testing::WithParamInterface<EffectCase> {};

TEST_P(TolvaSoundUtilEffectTest, PlaysTheIdsFileOnceAtSixTenths) {
    TolvaSoundUtil::playSound(GetParam().id);
    // The size is asserted, not just expected, because the next lines index element 0.
    ASSERT_EQ(audio_->playedEffects.size(), 1u);
    EXPECT_EQ(audio_->playedEffects[0].path, GetParam().path);
    EXPECT_FALSE(audio_->playedEffects[0].loop);
    EXPECT_FLOAT_EQ(audio_->playedEffects[0].volume, 0.6f);
}

// The ids run from 1 to 22 with two gaps: 12 has no file, and 21 picks its file at random, so both
// have tests of their own.
INSTANTIATE_TEST_SUITE_P(
    Ids, TolvaSoundUtilEffectTest,
    ::testing::Values(EffectCase{1, "sound/fail.mp3"}, EffectCase{2, "sound/success.mp3"},
                      EffectCase{3, "sound/skill_ice.mp3"}, EffectCase{4, "sound/onclick.mp3"},
                      EffectCase{5, "sound/skill_bomb.mp3"},
                      EffectCase{6, "sound/skill_bigbomb.mp3"}, EffectCase{7, "sound/readyGo.mp3"},
                      EffectCase{8, "sound/timer.mp3"}, EffectCase{9, "sound/level_select.mp3"},
                      EffectCase{10, "sound/lastwave.mp3"}, EffectCase{11, "sound/relive.mp3"},
                      EffectCase{13, "sound/tower/tower_arrow.mp3"},
                      EffectCase{14, "sound/tower/tower_thunder.mp3"},
                      EffectCase{15, "sound/tower/tower_turret.mp3"},
                      EffectCase{16, "sound/tower/tower_venom.mp3"},
                      EffectCase{17, "sound/tower/tower_build.mp3"},
                      EffectCase{18, "sound/tower/tower_cancel.mp3"},
                      EffectCase{19, "sound/tower/tower_prohibit.mp3"},
                      EffectCase{20, "sound/tower/tower_upgrade.mp3"},
                      EffectCase{22, "sound/monster/monster_pass.mp3"}));

TEST_F(TolvaSoundUtilTest, IdsWithoutAFilePlayNothing) {
    // The list covers a negative id, zero, the gap at 12 and ids past the last one, 22.
    for (int id : {-1, 0, 12, 23, 24, 100}) {
        TolvaSoundUtil::playSound(id);
    }
    EXPECT_TRUE(audio_->playedEffects.empty());
}

TEST_F(TolvaSoundUtilTest, AMonsterDeathPlaysOneOfTheTwentyThreeCries) {
    TolvaSoundUtil::playSound(21);
    ASSERT_EQ(audio_->playedEffects.size(), 1u);
    const std::string path = audio_->playedEffects[0].path;
    const std::string prefix = "sound/monster/Monster";
    // The pattern has to hold before the number is parsed, because std::stoi throws when the text
    // does not begin with a digit.
    ASSERT_THAT(path, ::testing::MatchesRegex(R"(sound/monster/Monster[0-9]+\.mp3)"));
    // Cutting off the prefix leaves, for example, "7.mp3", and std::stoi stops at the dot and
    // gives 7.
    const int number = std::stoi(path.substr(prefix.size()));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 23);
}

TEST_F(TolvaSoundUtilTest, TheBattleSeedDecidesTheCriesAndTheMusic) {
    // Plays one battle's worth of random sounds after seeding: the chosen track comes first in the
    // result, followed by twenty monster cries.
    auto playBattle = [this](std::uint64_t seed) {
        GameManager::getInstance()->seedBattles(seed);
        // Without this the second run's list would also hold the cries of the first, and equal
        // seeds would seem to differ.
        audio_->playedEffects.clear();
        TolvaSoundUtil::playMusic(12);
        std::vector<std::string> heard{audio_->currentMusic};
        for (int i = 0; i < 20; ++i) {
            TolvaSoundUtil::playSound(21);
        }
        for (const std::string& path : playedEffectPaths()) {
            heard.push_back(path);
        }
        return heard;
    };
    const std::vector<std::string> first = playBattle(1234);
    // The same seed must repeat all 21 choices, while another seed must change at least one of
    // them.
    EXPECT_EQ(playBattle(1234), first);
    EXPECT_NE(playBattle(4321), first);
}

TEST_F(TolvaSoundUtilTest, WithSoundOffNoIdPlaysButAPathStillDoes) {
    // The switch is consulted for sounds played by id; playSoundWithPath does not look at it, as
    // the second half shows.
    UserDefaultUtil::setOpenSound(false);
    for (int id = 1; id <= 23; ++id) {
        TolvaSoundUtil::playSound(id);
    }
    EXPECT_TRUE(audio_->playedEffects.empty());

    TolvaSoundUtil::playSoundWithPath("sound/x.mp3");
    EXPECT_EQ(playedEffectPaths(), std::vector<std::string>{"sound/x.mp3"});
}

TEST_F(TolvaSoundUtilTest, MenuAndBattleMusicLoop) {
    TolvaSoundUtil::playMusic(0);
    EXPECT_EQ(audio_->currentMusic, "sound/background.mp3");
    EXPECT_TRUE(audio_->musicLooping);

    TolvaSoundUtil::playMusic(12);
    EXPECT_THAT(audio_->currentMusic, ::testing::MatchesRegex(R"(sound/home/music_bg[1-6]\.mp3)"));
    EXPECT_TRUE(audio_->musicLooping);
    EXPECT_EQ(audio_->musicState, MusicState::Playing);
    // Each playMusic call stops the music before it starts a track, even the first one with
    // nothing playing, so two calls give two stops.
    EXPECT_EQ(audio_->stopCount, 2);
}

TEST_F(TolvaSoundUtilTest, OtherMusicIdsOnlyStopTheMusic) {
    TolvaSoundUtil::playMusic(0);
    TolvaSoundUtil::playMusic(5);
    // The one entry comes from id 0; id 5 stops that track and starts no other.
    EXPECT_EQ(audio_->playedMusic.size(), 1u);
    EXPECT_EQ(audio_->musicState, MusicState::Stopped);
}

TEST_F(TolvaSoundUtilTest, WithMusicOffPlayingStopsAndStartsNothing) {
    TolvaSoundUtil::playMusic(0);
    UserDefaultUtil::setOpenMusic(false);

    // With the switch off the call still performs its stop, so the track from the first call ends
    // and the list of started tracks stays at one.
    TolvaSoundUtil::playMusic(0);

    EXPECT_EQ(audio_->playedMusic.size(), 1u);
    EXPECT_EQ(audio_->musicState, MusicState::Stopped);
    // The stop keeps the track's data.
    EXPECT_EQ(audio_->currentMusic, "sound/background.mp3");
}

TEST_F(TolvaSoundUtilTest, PauseAlwaysWorksResumeOnlyWithMusicOn) {
    TolvaSoundUtil::playMusic(0);
    UserDefaultUtil::setOpenMusic(false);
    TolvaSoundUtil::pauseMusic();
    EXPECT_EQ(audio_->musicState, MusicState::Paused);
    // Resuming reads the music switch and pausing does not, so a paused track stays paused here
    // until the switch is back on.
    TolvaSoundUtil::resumeMusic();
    EXPECT_EQ(audio_->musicState, MusicState::Paused);

    UserDefaultUtil::setOpenMusic(true);
    TolvaSoundUtil::resumeMusic();
    EXPECT_EQ(audio_->musicState, MusicState::Playing);

    TolvaSoundUtil::stopMusic();
    EXPECT_EQ(audio_->musicState, MusicState::Stopped);
    EXPECT_EQ(audio_->currentMusic, "sound/background.mp3");
}

TEST_F(TolvaSoundUtilTest, PreloadsEveryTrackAndEffectInOrder) {
    // A volume other than 1 is set first, so the later check proves that preloading itself raises
    // it to full.
    audio_->musicVolume = 0.2f;
    TolvaSoundUtil::preloadSound();

    EXPECT_EQ(audio_->preloadedMusic,
              (std::vector<std::string>{"sound/background.mp3", "sound/home/music_bg1.mp3",
                                        "sound/home/music_bg2.mp3", "sound/home/music_bg3.mp3",
                                        "sound/home/music_bg4.mp3", "sound/home/music_bg5.mp3",
                                        "sound/home/music_bg6.mp3"}));
    EXPECT_FLOAT_EQ(audio_->musicVolume, 1.0f);

    std::vector<std::string> effects = {"sound/tower/tower_venom.mp3",
                                        "sound/tower/tower_upgrade.mp3",
                                        "sound/tower/tower_build.mp3",
                                        "sound/tower/tower_cancel.mp3",
                                        "sound/tower/tower_prohibit.mp3",
                                        "sound/skill_ice.mp3",
                                        "sound/skill_bomb.mp3",
                                        "sound/skill_bigbomb.mp3",
                                        "sound/onclick.mp3"};
    // The cries follow the nine effects above in number order, and eleven more come after them,
    // which makes 43 in all.
    for (int n = 1; n <= 23; ++n) {
        effects.push_back("sound/monster/Monster" + std::to_string(n) + ".mp3");
    }
    for (const char* path :
         {"sound/monster/monster_pass.mp3", "sound/level_select.mp3", "sound/readyGo.mp3",
          "sound/timer.mp3", "sound/tower/tower_arrow.mp3", "sound/tower/tower_thunder.mp3",
          "sound/tower/tower_turret.mp3", "sound/lastwave.mp3", "sound/fail.mp3",
          "sound/success.mp3", "sound/relive.mp3"}) {
        effects.push_back(path);
    }
    // Comparing whole vectors checks the order as well as the contents, so a reordered preload
    // list fails here too.
    EXPECT_EQ(audio_->preloadedEffects, effects);
    // Preloading must load without sounding: no effect and no track may have been started.
    EXPECT_TRUE(audio_->playedEffects.empty());
    EXPECT_TRUE(audio_->playedMusic.empty());
}

}  // namespace
