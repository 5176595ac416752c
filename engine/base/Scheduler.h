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
// the order they were added; then the timers, in the order they were first scheduled. A callback
// receives the time elapsed since its previous call (or since it was scheduled). Callbacks may
// schedule and unschedule anything, themselves included; callbacks scheduled during a frame first
// run in the next one. A target is retained while one of its callbacks runs.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Runs `callback` every `interval` seconds (0: every frame) after an initial `delay`
    // (which replaces the first interval when positive); it runs `repeat` + 1 times in all.
    // Scheduling a key the target already has replaces that callback, its interval, repeat and
    // delay, and starts its count again from now.
    void schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(SchedulerCallback callback, Ref* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // A per-frame update; lower priorities run first. A target has at most one.
    void scheduleUpdate(SchedulerCallback callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    // Also forgets whether the target was paused.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    // `paused` in the calls above applies only to a target the scheduler does not know yet.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every callback by dt (already multiplied by the time scale by the caller).
    void update(float dt);

private:
    // Shared so that the running callback outlives its own replacement or removal, and keeps
    // its captured state from call to call.
    using SharedCallback = std::shared_ptr<SchedulerCallback>;

    struct Timer;
    struct Update;
    // What the scheduler knows of one target, found by hashing its address.
    struct TargetRecord {
        bool paused = false;
        std::vector<Timer*> timers;
        Update* update = nullptr;
    };

    struct Timer {
        SharedCallback callback;
        Ref* target = nullptr;
        // Valid while the timer is not removed: a target's record goes only with all its timers.
        TargetRecord* record = nullptr;
        std::string key;
        double interval = 0;
        unsigned repeat = 0;
        unsigned timesRun = 0;
        double untilNext = 0;
        double sinceLast = 0;
        unsigned generation = 0;
        bool waitsForNextFrame = false;
        bool removed = false;
    };
    struct Update {
        SharedCallback callback;
        Ref* target = nullptr;
        TargetRecord* record = nullptr;
        int priority = 0;
        bool waitsForNextFrame = false;
        bool removed = false;
    };

    TargetRecord& recordOf(const Ref* target, bool paused) {
        return targets_.try_emplace(target, TargetRecord{paused, {}, nullptr}).first->second;
    }
    Timer* findTimer(const Ref* target, const std::string& key) const;
    // Marks it removed and returns its callback, for the caller to let go of once the lists are
    // consistent again (what the callback holds may call back into the scheduler). In a frame
    // the callback stays until the frame ends, as the running one may be its own.
    SharedCallback removeTimer(Timer& timer);
    SharedCallback removeUpdate(Update& update);
    void runUpdates(float dt);
    void runTimers(float dt);
    // Runs a timer that has become due, once for each interval the frame covered.
    void fireDueTimer(Timer& timer);
    void compact();

    // Timers in the order first scheduled and updates by priority; removed ones stay, marked,
    // until the list is compacted outside a frame.
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    std::size_t removedTimers_ = 0;
    bool updatesRemoved_ = false;
    // Updates added during a frame go at the end and are put in place when it ends.
    bool updatesAdded_ = false;
    // Timers scheduled during a frame, which wait for the next.
    std::vector<Timer*> waitingTimers_;
    // Timers removed during a frame, whose callbacks go when it ends.
    std::vector<Timer*> removedThisFrame_;
    // Callbacks replaced during a frame, which go when it ends.
    std::vector<SharedCallback> replacedThisFrame_;
    std::unordered_map<const Ref*, TargetRecord> targets_;
    float timeScale_ = 1.0f;
    int updating_ = 0;
};

}  // namespace engine
