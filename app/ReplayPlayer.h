#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/ReplayFile.h"
#include "engine/base/Director.h"

// Plays a replay file back on the director's ticks: before each tick it dispatches the inputs
// recorded for it, after each tick with a hash it compares the battle's hash with the recorded
// one. The first difference ends the replay as diverged, with the tick and both hashes in its
// message (and, for a file that names no content, a word on its content: ReplayBattle); reaching
// the end tick ends it as finished. It observes the director's ticks while it lives and, once it
// has ended, does nothing more.
class ReplayPlayer : public engine::TickObserver {
public:
    enum class Status { Playing, Finished, Diverged };
    using KeyPress = std::function<void(char key)>;
    using Ended = std::function<void()>;

    // Starts at the director's current tick; the battle must start from the file's starting
    // point (ReplayBattle::restoreStart, then LevelStart::startOnFirstPage).
    explicit ReplayPlayer(ReplayFile file);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Presses a recorded key; without one, a key line ends the replay as diverged.
    void setKeyPress(KeyPress press) { keyPress_ = std::move(press); }
    // Called once, when the replay finishes or diverges (a window loop stops on it).
    void setEnded(Ended ended) { ended_ = std::move(ended); }

    Status getStatus() const { return status_; }
    const std::string& getMessage() const { return message_; }
    unsigned long getTicksPlayed() const { return ticksPlayed_; }
    // The hash of the last checkpoint compared, equal or not.
    std::uint64_t getLastHash() const { return lastHash_; }
    const ReplayFile& getFile() const { return file_; }

    void beforeTick(unsigned long tick) override;
    void afterTick(unsigned long tick) override;

private:
    void dispatch(const ReplayFile::Input& input);
    void compareCheckpointsUpTo(unsigned long elapsed);
    void end(Status status, std::string message);

    ReplayFile file_;
    unsigned long startTick_ = 0;
    unsigned long ticksPlayed_ = 0;
    std::size_t nextInput_ = 0;
    std::size_t nextCheckpoint_ = 0;
    std::uint64_t lastHash_ = 0;
    Status status_ = Status::Playing;
    std::string message_;
    KeyPress keyPress_;
    Ended ended_;
};
