#pragma once

#include <cstdio>
#include <string>

#include "app/ReplayFile.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"

// Records a battle into a replay file as it is played: the player's touches and keys with the
// tick they came before, and the battle's state hash every second. The file is written as it
// goes and flushed with every hash, so a run killed midway leaves a file readable up to its last
// hash but for the end line. While it lives it is the director's tick observer and the touch
// observer of its event dispatcher.
class ReplayRecorder : public engine::TickObserver {
public:
    // A key press taps its button with HotKeys::kKeyTouchId: the key is recorded, not its tap.

    // Starts at the director's current tick with `start`'s header lines.
    ReplayRecorder(std::string path, const ReplayFile& start);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // False when the file could not be written; `error` says why.
    bool isOpen() const { return file_ != nullptr; }
    const std::string& getError() const { return error_; }

    void recordKey(char key);
    // The final hash, unless one was just taken, and the end line; nothing is recorded after.
    void finish();
    unsigned long ticksRecorded() const;

    void beforeTick(unsigned long tick) override;
    void afterTick(unsigned long tick) override;

private:
    void recordTouch(engine::EventDispatcher::TouchPhase phase, int id, engine::Vec2 point);
    void write(const std::string& text, bool flush);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::string error_;
    unsigned long startTick_ = 0;
    unsigned long lastCheckpoint_ = 0;
    bool finished_ = false;
};
