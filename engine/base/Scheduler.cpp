#include "engine/base/Scheduler.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a timer due within this margin fires in this frame.
constexpr double kDueMargin = 1e-6;

// Moves the removed entries out, so that the caller drops them (and whatever their callbacks
// hold, which may call back into the scheduler) only once the list is consistent again.
template <typename Entry>
std::vector<std::shared_ptr<Entry>> takeRemoved(std::vector<std::shared_ptr<Entry>>& entries) {
    auto removedBegin = std::stable_partition(entries.begin(), entries.end(),
                                              [](const auto& entry) { return !entry->removed; });
    std::vector<std::shared_ptr<Entry>> removed(std::make_move_iterator(removedBegin),
                                                std::make_move_iterator(entries.end()));
    entries.erase(removedBegin, entries.end());
    return removed;
}

}  // namespace

std::shared_ptr<Scheduler::Timer> Scheduler::findTimer(const Ref* target,
                                                       const std::string& key) const {
    for (const auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer;
        }
    }
    return nullptr;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    pausedTargets_.try_emplace(target, paused);
    std::shared_ptr<Timer> timer = findTimer(target, key);
    if (!timer) {
        timer = std::make_shared<Timer>();
        timer->target = target;
        timer->key = key;
        timers_.push_back(timer);
    }
    timer->callback = std::make_shared<SchedulerCallback>(std::move(callback));
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->timesRun = 0;
    timer->sinceLast = 0;
    timer->untilNext = delay > 0 ? static_cast<double>(delay) : timer->interval;
    ++timer->generation;
    timer->waitsForNextFrame = updating_ > 0;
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
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, Ref* target, int priority, bool paused) {
    pausedTargets_.try_emplace(target, paused);
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            entry->callback = std::make_shared<SchedulerCallback>(std::move(callback));
            return;
        }
    }
    auto entry = std::make_shared<Update>();
    entry->callback = std::make_shared<SchedulerCallback>(std::move(callback));
    entry->target = target;
    entry->priority = priority;
    entry->waitsForNextFrame = updating_ > 0;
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

void Scheduler::pauseTarget(Ref* target) {
    pausedTargets_[target] = true;
}

void Scheduler::resumeTarget(Ref* target) {
    pausedTargets_[target] = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = pausedTargets_.find(target);
    return it != pausedTargets_.end() && it->second;
}

void Scheduler::update(float dt) {
    ++updating_;
    runUpdates(dt);
    runTimers(dt);
    for (const auto& entry : updates_) {
        entry->waitsForNextFrame = false;
    }
    for (const auto& timer : timers_) {
        timer->waitsForNextFrame = false;
    }
    --updating_;
    compact();
}

void Scheduler::runUpdates(float dt) {
    // A snapshot: entries added by a callback are not in it, removed ones are skipped.
    std::vector<std::shared_ptr<Update>> updates = updates_;
    for (const auto& entry : updates) {
        if (entry->removed || entry->waitsForNextFrame || isTargetPaused(entry->target)) {
            continue;
        }
        RefPtr<Ref> keepAlive(entry->target);
        SharedCallback callback = entry->callback;
        (*callback)(dt);
    }
}

void Scheduler::runTimers(float dt) {
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (const auto& timer : timers) {
        if (!timer->removed && !timer->waitsForNextFrame && !isTargetPaused(timer->target)) {
            runTimer(*timer, dt);
        }
    }
}

void Scheduler::runTimer(Timer& timer, double dt) {
    timer.sinceLast += dt;
    timer.untilNext -= dt;
    RefPtr<Ref> keepAlive(timer.target);
    const unsigned generation = timer.generation;
    bool firstThisFrame = true;
    while (!timer.removed && timer.untilNext <= kDueMargin) {
        // A frame longer than the interval fires the timer again for each interval it covered;
        // each of those extra calls stands for one interval.
        double elapsed = firstThisFrame ? timer.sinceLast : timer.interval;
        firstThisFrame = false;
        timer.sinceLast = 0;
        ++timer.timesRun;
        if (timer.repeat != kRepeatForever && timer.timesRun > timer.repeat) {
            timer.removed = true;
        }
        timer.untilNext += timer.interval;
        SharedCallback callback = timer.callback;
        (*callback)(static_cast<float>(elapsed));
        if (timer.generation != generation) {
            break;
        }
        if (timer.interval <= 0) {
            timer.untilNext = 0;
            break;
        }
    }
}

void Scheduler::compact() {
    if (updating_ > 0) {
        return;
    }
    auto removedTimers = takeRemoved(timers_);
    auto removedUpdates = takeRemoved(updates_);
}

}  // namespace engine
