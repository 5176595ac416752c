#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

using SchedulerCallback = std::function<void(float)>;

// Timed callbacks per target. Each frame the per-frame updates run first, by priority and then in
// the order they were added; then the timers, in the order they were scheduled. A callback
// receives the time elapsed since its previous call (or since it was scheduled). Callbacks may
// schedule and unschedule anything, themselves included; newly scheduled ones first run in the
// next frame. A target is retained while one of its callbacks runs.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Runs `callback` every `interval` seconds (0: every frame) after an initial `delay`
    // (which replaces the first interval when positive); it runs `repeat` + 1 times in all.
    // Scheduling the same key on the same target again replaces the interval, repeat and delay.
    void schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(SchedulerCallback callback, Ref* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // A per-frame update; lower priorities run first.
    void scheduleUpdate(SchedulerCallback callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every callback by dt (already multiplied by the time scale by the caller).
    void update(float dt);

private:
    struct Timer {
        SchedulerCallback callback;
        Ref* target = nullptr;
        std::string key;
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;
        unsigned timesRun = 0;
        double untilNext = 0;
        double sinceLast = 0;
        bool removed = false;
    };
    struct Update {
        SchedulerCallback callback;
        Ref* target = nullptr;
        int priority = 0;
        bool removed = false;
    };

    void runTimer(const std::shared_ptr<Timer>& timer, double dt);
    void compact();

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    std::unordered_map<const Ref*, bool> pausedTargets_;
    float timeScale_ = 1.0f;
    int updating_ = 0;
};

}  // namespace engine
