#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/core/RefPtr.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a timer due within this margin fires in this frame.
constexpr double kDueMargin = 1e-6;

}  // namespace

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    pausedTargets_.try_emplace(target, paused);
    for (auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            timer->interval = std::max(0.0f, interval);
            timer->repeat = repeat;
            timer->callback = std::move(callback);
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->untilNext = timer->delay > 0 ? timer->delay : timer->interval;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (auto& timer : timers_) {
        if (timer->target == target && timer->key == key) {
            timer->removed = true;
        }
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& timer) {
        return !timer->removed && timer->target == target && timer->key == key;
    });
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, Ref* target, int priority,
                               bool paused) {
    pausedTargets_.try_emplace(target, paused);
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            entry->callback = std::move(callback);
            return;
        }
    }
    auto entry = std::make_shared<Update>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->priority = priority;
    auto position = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int value, const std::shared_ptr<Update>& other) { return value < other->priority; });
    updates_.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& entry : updates_) {
        if (entry->target == target) {
            entry->removed = true;
        }
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& timer : timers_) {
        if (timer->target == target) {
            timer->removed = true;
        }
    }
    for (auto& entry : updates_) {
        if (entry->target == target) {
            entry->removed = true;
        }
    }
    pausedTargets_.erase(target);
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) {
        timer->removed = true;
    }
    for (auto& entry : updates_) {
        entry->removed = true;
    }
    pausedTargets_.clear();
    compact();
}

void Scheduler::pauseTarget(Ref* target) { pausedTargets_[target] = true; }

void Scheduler::resumeTarget(Ref* target) { pausedTargets_[target] = false; }

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = pausedTargets_.find(target);
    return it != pausedTargets_.end() && it->second;
}

void Scheduler::update(float dt) {
    ++updating_;
    std::vector<std::shared_ptr<Update>> updates = updates_;
    for (const auto& entry : updates) {
        if (!entry->removed && !isTargetPaused(entry->target)) {
            RefPtr<Ref> keepAlive(entry->target);
            SchedulerCallback callback = entry->callback;
            callback(dt);
        }
    }
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (const auto& timer : timers) {
        if (!timer->removed && !isTargetPaused(timer->target)) {
            runTimer(timer, dt);
        }
    }
    --updating_;
    compact();
}

void Scheduler::runTimer(const std::shared_ptr<Timer>& timer, double dt) {
    timer->sinceLast += dt;
    timer->untilNext -= dt;
    RefPtr<Ref> keepAlive(timer->target);
    bool firstThisFrame = true;
    while (!timer->removed && timer->untilNext <= kDueMargin) {
        // A frame longer than the interval fires the timer again for each interval it covered.
        double elapsed = firstThisFrame ? timer->sinceLast : timer->interval;
        firstThisFrame = false;
        timer->sinceLast = 0;
        ++timer->timesRun;
        if (timer->repeat != kRepeatForever && timer->timesRun > timer->repeat) {
            timer->removed = true;
        }
        timer->untilNext += timer->interval;
        SchedulerCallback callback = timer->callback;
        callback(static_cast<float>(elapsed));
        if (timer->interval <= 0) {
            timer->untilNext = 0;
            break;
        }
    }
}

void Scheduler::compact() {
    if (updating_ > 0) {
        return;
    }
    std::erase_if(timers_, [](const auto& timer) { return timer->removed; });
    std::erase_if(updates_, [](const auto& entry) { return entry->removed; });
}

}  // namespace engine
