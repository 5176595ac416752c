#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/GameApplication.h"
#include "app/GameSingletons.h"
#include "app/LevelStart.h"
#include "app/ReplayBattle.h"
#include "app/ReplayCodec.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/testing/Harness.h"
#include "net/ServerReports.h"
#include "ui/BattleScreens.h"
#include "ui/HotKeys.h"
#include "ui/PromotionScreens.h"
#include "ui/ScreenNavigation.h"

// The game launched on the virtual clock with the shipped data and resources, as the replays of
// the program start it: a replay begins straight after the launch.
class ReplayFixture : public ::testing::Test {
protected:
    // The launch installs the game's own screens and web reports; the tests after this one
    // expect the recording ones.
    void TearDown() override { GameSingletons::reset(); }

    static void launch() {
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        GameApplication application;
        application.applicationDidFinishLaunching();
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::optional<ReplayFile> parseFile(const std::string& path) {
        ReplayCodec::Error error;
        std::optional<ReplayFile> file = ReplayCodec::parse(readFile(path), error);
        EXPECT_TRUE(file) << path << ":" << error.line << ": " << error.reason;
        return file;
    }

    struct Playback {
        ReplayPlayer::Status status = ReplayPlayer::Status::Playing;
        std::string message;
        unsigned long ticks = 0;
        std::size_t frames = 0;
        std::uint64_t finalHash = 0;
    };

    // Plays `file` back in a launch of its own, on a fresh data directory, at `ticksPerFrame`,
    // pressing its keys as the window's keys do unless `withKeys` is false.
    static Playback play(const ReplayFile& file, int ticksPerFrame, bool withKeys = true) {
        engine::testing::Harness harness;
        launch();
        Playback playback;
        // Nothing plays when the file's start cannot be settled; the reason is the message.
        playback.message = ReplayBattle::prepare(file);
        if (!playback.message.empty()) {
            return playback;
        }
        engine::Director::getInstance().setTicksPerFrame(ticksPerFrame);
        ReplayPlayer player(file);
        if (withKeys) {
            player.setKeyPress([](char key) { HotKeys::press(key); });
        }
        LevelStart::startOnFirstPage(file.level);
        const std::size_t framesBefore = harness.backend().getHeadlessRenderer().framesBegun();
        // A bound far past the file's end, so a replay that never ends fails instead of hanging.
        const unsigned long limit = file.endTick + 10;
        while (player.getStatus() == ReplayPlayer::Status::Playing &&
               player.getTicksPlayed() < limit) {
            harness.step(1);
        }
        playback.status = player.getStatus();
        playback.message = player.getMessage();
        playback.ticks = player.getTicksPlayed();
        playback.frames = harness.backend().getHeadlessRenderer().framesBegun() - framesBefore;
        playback.finalHash = player.getLastHash();
        return playback;
    }
};
