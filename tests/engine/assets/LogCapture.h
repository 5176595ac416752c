/*
 * Replaces the engine's log sink with one that stores each line, so a test can count and search
 * what was logged while the object lives.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace assets_test {

// Collects the engine's log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    // Leaves an empty sink, not the earlier one, so captures must not overlap.
    ~LogCapture() { engine::setLogSink({}); }
    // The sink holds this object's address; a copy would receive no lines.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    std::size_t count() const { return lines_.size(); }
    bool contains(const std::string& fragment) const {
        for (const std::string& line : lines_) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> lines_;
};

}  // namespace assets_test
