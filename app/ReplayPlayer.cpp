/*
 * Drives a replay from two hooks around each director tick, both working in ticks counted from the
 * player's construction. Two cursors walk the file's inputs and checkpoints forward, so each entry
 * is used at most once and both lists must be in tick order. Every ending goes through one
 * function, and the hooks and their loops check the status so that nothing runs after it.
 */
#include "app/ReplayPlayer.h"

#include "app/ReplayBattle.h"
#include "app/ReplayCodec.h"
#include "engine/base/EventDispatcher.h"

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

}  // namespace

ReplayPlayer::ReplayPlayer(ReplayFile file)
    : file_(std::move(file)), startTick_(director().getTotalTicks()) {
    director().setTickObserver(this);
}

ReplayPlayer::~ReplayPlayer() {
    // Another observer may have taken the slot since; only our own registration is cleared.
    if (director().getTickObserver() == this) {
        director().setTickObserver(nullptr);
    }
}

void ReplayPlayer::beforeTick(unsigned long tick) {
    if (status_ != Status::Playing) {
        return;
    }
    // With a start at tick 100, director tick 105 is elapsed 5: five ticks have run, and inputs of
    // tick 5 are due now.
    const unsigned long elapsed = tick - startTick_;
    // Hashes of tick 0 describe the battle before anything ran.
    compareCheckpointsUpTo(elapsed);
    // Catches an end tick of 0 before any tick runs. Inputs stamped with the end tick are not
    // dispatched.
    if (status_ == Status::Playing && elapsed >= file_.endTick) {
        end(Status::Finished, "replay finished at tick " + std::to_string(file_.endTick));
    }
    while (status_ == Status::Playing && nextInput_ < file_.inputs.size() &&
           file_.inputs[nextInput_].tick <= elapsed) {
        dispatch(file_.inputs[nextInput_++]);
    }
}

void ReplayPlayer::afterTick(unsigned long tick) {
    if (status_ != Status::Playing) {
        return;
    }
    // The tick just run counts, hence the + 1: from start 100, tick 104 gives 5, the same value
    // the next beforeTick computes.
    ticksPlayed_ = tick + 1 - startTick_;
    // Compared before the end check, so a wrong hash on the final tick reports a divergence, not a
    // finish.
    compareCheckpointsUpTo(ticksPlayed_);
    if (status_ == Status::Playing && ticksPlayed_ >= file_.endTick) {
        end(Status::Finished, "replay finished at tick " + std::to_string(file_.endTick));
    }
}

void ReplayPlayer::dispatch(const ReplayFile::Input& input) {
    using Phase = engine::EventDispatcher::TouchPhase;
    if (input.kind == ReplayFile::Input::Kind::Key) {
        if (!keyPress_) {
            end(Status::Diverged, "replay diverged at tick " + std::to_string(input.tick) +
                                      " (a key press, which this run cannot press)");
            return;
        }
        keyPress_(input.key);
        return;
    }
    engine::EventDispatcher& dispatcher = director().getEventDispatcher();
    switch (input.phase) {
        case Phase::Began:
            dispatcher.dispatchTouchBegan(input.touchId, input.point);
            break;
        case Phase::Moved:
            dispatcher.dispatchTouchMoved(input.touchId, input.point);
            break;
        case Phase::Ended:
            dispatcher.dispatchTouchEnded(input.touchId, input.point);
            break;
        case Phase::Cancelled:
            dispatcher.dispatchTouchCancelled(input.touchId);
            break;
    }
}

void ReplayPlayer::compareCheckpointsUpTo(unsigned long elapsed) {
    while (status_ == Status::Playing && nextCheckpoint_ < file_.checkpoints.size() &&
           file_.checkpoints[nextCheckpoint_].tick <= elapsed) {
        const ReplayFile::Checkpoint& expected = file_.checkpoints[nextCheckpoint_++];
        lastHash_ = ReplayBattle::stateHash();
        if (lastHash_ != expected.hash) {
            end(Status::Diverged,
                ReplayBattle::divergence(
                    file_, "replay diverged at tick " + std::to_string(expected.tick) +
                               " (expected " + ReplayCodec::hashText(expected.hash) + ", got " +
                               ReplayCodec::hashText(lastHash_) + ")"));
        }
    }
}

void ReplayPlayer::end(Status status, std::string message) {
    status_ = status;
    message_ = std::move(message);
    if (ended_) {
        // Status and message are already set for the callback to read. Running it from a local
        // keeps it alive even if it calls setEnded.
        Ended ended = std::move(ended_);
        ended();
    }
}
