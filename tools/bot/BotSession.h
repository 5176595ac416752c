#pragma once

#include <deque>
#include <string>

#include "app/GameApplication.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

// The game launched headless for the bot, in a fresh temporary data directory over the built
// resources, with recording services (no network, no sound) and the frame loop driven by hand
// on the virtual clock. Touches go through the director's event dispatcher, as a player's do.
// One session at a time: the engine's singletons are the process's.
class BotSession {
public:
    static constexpr float kTick = 1.0f / 60.0f;
    static constexpr std::size_t kLogLinesKept = 40;
    // The shipped database the launch copies into the data directory.
    static constexpr const char* kDatabaseFile = "game.db";

    explicit BotSession(const std::string& resourceRoot);
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // False, with the reason, when the data directory could not be made, the resources hold no
    // game database, or the game did not reach its main menu.
    bool isLaunched() const { return launched_; }
    const std::string& error() const { return error_; }

    void step(int ticks = 1);
    long tick() const { return tick_; }

    static void tap(const engine::Vec2& screenPoint);
    // Taps the middle of a node, where a player sees it.
    static void tap(const engine::Node* node);

    // The last lines the game logged, oldest first.
    const std::deque<std::string>& recentLog() const { return log_; }

private:
    bool makeDataDirectory();
    void launch(const std::string& resourceRoot);

    engine::HeadlessBackend backend_{engine::Size{2048, 1536}};
    GameApplication application_;
    std::string baseDir_;
    std::string error_;
    std::deque<std::string> log_;
    long tick_ = 0;
    bool launched_ = false;
};
