/*
 * Turns live touches, keys and periodic state hashes into replay lines, each stamped with the
 * ticks run since the constructor. Touches arrive through the dispatcher's observer, keys through
 * recordKey and hashes through afterTick, and they all pass through write. finish detaches the
 * observers, adds the last lines and closes the file; the destructor calls it too.
 */
#include "app/ReplayRecorder.h"

#include "ui/HotKeys.h"

#include <cerrno>
#include <cstring>

#include "app/ReplayBattle.h"
#include "app/ReplayCodec.h"

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::string path, const ReplayFile& start)
    : path_(std::move(path)), startTick_(director().getTotalTicks()) {
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        error_ = path_ + ": " + std::strerror(errno);
        return;
    }
    write(ReplayCodec::headerLines(start), true);
    director().setTickObserver(this);
    // The callback holds this, so it must be removed before the recorder is gone.
    director().getEventDispatcher().setTouchObserver(
        [this](engine::EventDispatcher::TouchPhase phase, int id, engine::Vec2 point) {
            recordTouch(phase, id, point);
        });
}

ReplayRecorder::~ReplayRecorder() {
    finish();
}

unsigned long ReplayRecorder::ticksRecorded() const {
    return director().getTotalTicks() - startTick_;
}

void ReplayRecorder::write(const std::string& text, bool flush) {
    if (!file_) {
        return;
    }
    // Inputs wait in the buffer until the next flushed line. A failure is noted in error_, and
    // later lines are still tried.
    if (std::fputs(text.c_str(), file_) < 0 || (flush && std::fflush(file_) != 0)) {
        error_ = path_ + ": " + std::strerror(errno);
    }
}

void ReplayRecorder::recordTouch(engine::EventDispatcher::TouchPhase phase, int id,
                                 engine::Vec2 point) {
    // The tap would otherwise be replayed on top of the one its key line causes.
    if (finished_ || id == HotKeys::kKeyTouchId) {
        return;
    }
    ReplayFile::Input input;
    input.kind = ReplayFile::Input::Kind::Touch;
    input.tick = ticksRecorded();
    input.phase = phase;
    input.touchId = id;
    input.point = point;
    write(ReplayCodec::inputLine(input), false);
}

void ReplayRecorder::recordKey(char key) {
    if (finished_) {
        return;
    }
    ReplayFile::Input input;
    input.kind = ReplayFile::Input::Kind::Key;
    input.tick = ticksRecorded();
    input.key = key;
    write(ReplayCodec::inputLine(input), false);
}

void ReplayRecorder::beforeTick(unsigned long) {}

void ReplayRecorder::afterTick(unsigned long tick) {
    // Counts the tick just run: from a start of 100, tick 100 gives 1.
    const unsigned long elapsed = tick + 1 - startTick_;
    if (finished_ || elapsed % ReplayBattle::kCheckpointInterval != 0) {
        return;
    }
    lastCheckpoint_ = elapsed;
    write(ReplayCodec::checkpointLine({elapsed, ReplayBattle::stateHash()}), true);
}

void ReplayRecorder::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    // Not true if the file never opened, as nothing was registered then.
    if (director().getTickObserver() == this) {
        director().setTickObserver(nullptr);
        director().getEventDispatcher().setTouchObserver(nullptr);
    }
    if (!file_) {
        return;
    }
    const unsigned long end = ticksRecorded();
    // Both are 0 when no tick has run, so such a file gets an end line without a hash.
    if (end != lastCheckpoint_) {
        write(ReplayCodec::checkpointLine({end, ReplayBattle::stateHash()}), false);
    }
    write(ReplayCodec::endLine(end), true);
    // Closing writes out what is still buffered and can fail itself; an earlier error is kept as
    // the more useful one.
    if (std::fclose(file_) != 0 && error_.empty()) {
        error_ = path_ + ": " + std::strerror(errno);
    }
    file_ = nullptr;
}
