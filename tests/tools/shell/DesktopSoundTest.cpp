#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/TolvaSoundUtil.h"
#include "engine/assets/FileUtils.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/services/Audio.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Harness.h"

namespace {

// Every sound the game preloads at launch, read, decoded and played by SDL_mixer on SDL's dummy
// audio driver from the shipped resources.
TEST(DesktopSoundTest, EveryEffectAndTrackTheGamePreloadsPlays) {
    engine::testing::Harness harness;
    engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");

    // The game's own list, as it hands it to the engine at launch.
    TolvaSoundUtil::preloadSound();
    const std::vector<std::string> tracks = harness.audio().preloadedMusic;
    const std::vector<std::string> effects = harness.audio().preloadedEffects;
    ASSERT_FALSE(tracks.empty());
    ASSERT_FALSE(effects.empty());

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<engine::SdlAudio> owned = engine::SdlAudio::create();
    ASSERT_NE(owned, nullptr);
    engine::SdlAudio& audio = *owned;
    engine::Audio::setInstance(std::move(owned));
    TolvaSoundUtil::preloadSound();

    for (const std::string& track : tracks) {
        EXPECT_TRUE(audio.isMusicLoaded(track)) << track;
        audio.playBackgroundMusic(track, true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << track;
        audio.stopBackgroundMusic();
    }
    for (const std::string& effect : effects) {
        EXPECT_TRUE(audio.isEffectLoaded(effect)) << effect;
        EXPECT_NE(audio.playEffect(effect, false, 0.6f), 0u) << effect;
    }
    EXPECT_FALSE(harness.logContains("SdlAudio"));
    engine::Audio::setInstance(nullptr);
}

}  // namespace
