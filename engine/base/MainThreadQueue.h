#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Tasks posted from any thread and run on the main thread at the start of the next frame.
class MainThreadQueue {
public:
    void post(std::function<void()> task);
    // Runs the tasks posted so far; tasks posted while running wait for the next call.
    void runPending();
    bool empty() const;
    // Drops every pending task unrun.
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
