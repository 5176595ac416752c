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
std::vector<std::unique_ptr<Entry>> takeRemoved(std::vector<std::unique_ptr<Entry>>& entries) {
    auto removedBegin = std::stable_partition(entries.begin(), entries.end(),
                                              [](const auto& entry) { return !entry->removed; });
    std::vector<std::unique_ptr<Entry>> removed(std::make_move_iterator(removedBegin),
                                                std::make_move_iterator(entries.end()));
    entries.erase(removedBegin, entries.end());
    return removed;
}

}  // namespace

Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key) const {
    auto record = targets_.find(target);
    if (record == targets_.end()) {
        return nullptr;
    }
    for (Timer* timer : record->second.timers) {
        if (timer->key == key) {
            return timer;
        }
    }
    return nullptr;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    TargetRecord& record = recordOf(target, paused);
    Timer* timer = findTimer(target, key);
    if (!timer) {
        timers_.push_back(std::make_unique<Timer>());
        timer = timers_.back().get();
        timer->target = target;
        timer->record = &record;
        timer->key = key;
        record.timers.push_back(timer);
    }
    SharedCallback replaced =
        std::exchange(timer->callback, std::make_shared<SchedulerCallback>(std::move(callback)));
    if (updating_ > 0) {
        // It may be the callback running now, which replaced itself.
        replacedThisFrame_.push_back(std::move(replaced));
    }
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->timesRun = 0;
    timer->sinceLast = 0;
    timer->untilNext = delay > 0 ? static_cast<double>(delay) : timer->interval;
    ++timer->generation;
    if (updating_ > 0 && !timer->waitsForNextFrame) {
        timer->waitsForNextFrame = true;
        waitingTimers_.push_back(timer);
    }
}

Scheduler::SharedCallback Scheduler::removeTimer(Timer& timer) {
    timer.removed = true;
    ++removedTimers_;
    std::erase(timer.record->timers, &timer);
    if (updating_ > 0) {
        removedThisFrame_.push_back(&timer);
        return nullptr;
    }
    return std::move(timer.callback);
}

Scheduler::SharedCallback Scheduler::removeUpdate(Update& update) {
    update.removed = true;
    updatesRemoved_ = true;
    if (update.record->update == &update) {
        update.record->update = nullptr;
    }
    return updating_ > 0 ? nullptr : std::move(update.callback);
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    SharedCallback dropped;
    if (Timer* timer = findTimer(target, key)) {
        dropped = removeTimer(*timer);
    }
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, Ref* target, int priority, bool paused) {
    TargetRecord& record = recordOf(target, paused);
    if (record.update) {
        SharedCallback replaced = std::exchange(
            record.update->callback, std::make_shared<SchedulerCallback>(std::move(callback)));
        return;
    }
    auto entry = std::make_unique<Update>();
    entry->callback = std::make_shared<SchedulerCallback>(std::move(callback));
    entry->target = target;
    entry->record = &record;
    entry->priority = priority;
    entry->waitsForNextFrame = updating_ > 0;
    record.update = entry.get();
    if (updating_ > 0) {
        // The frame walks this list by index: the new update is put in place when it ends.
        updates_.push_back(std::move(entry));
        updatesAdded_ = true;
        return;
    }
    auto position = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int value, const std::unique_ptr<Update>& other) { return value < other->priority; });
    updates_.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    SharedCallback dropped;
    auto record = targets_.find(target);
    if (record != targets_.end() && record->second.update) {
        dropped = removeUpdate(*record->second.update);
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    // A node that never scheduled anything and never entered a scene costs one look-up here.
    auto record = targets_.find(target);
    if (record == targets_.end()) {
        return;
    }
    std::vector<SharedCallback> dropped;
    while (!record->second.timers.empty()) {
        dropped.push_back(removeTimer(*record->second.timers.back()));
    }
    if (record->second.update) {
        dropped.push_back(removeUpdate(*record->second.update));
    }
    targets_.erase(record);
    compact();
}

void Scheduler::unscheduleAll() {
    std::vector<SharedCallback> dropped;
    for (auto& timer : timers_) {
        if (!timer->removed) {
            dropped.push_back(removeTimer(*timer));
        }
    }
    for (auto& entry : updates_) {
        if (!entry->removed) {
            dropped.push_back(removeUpdate(*entry));
        }
    }
    targets_.clear();
    compact();
}

void Scheduler::pauseTarget(Ref* target) {
    recordOf(target, true).paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    recordOf(target, false).paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::update(float dt) {
    ++updating_;
    runUpdates(dt);
    runTimers(dt);
    for (const auto& entry : updates_) {
        entry->waitsForNextFrame = false;
    }
    for (Timer* timer : waitingTimers_) {
        timer->waitsForNextFrame = false;
    }
    waitingTimers_.clear();
    --updating_;
    std::vector<SharedCallback> dropped;
    dropped.swap(replacedThisFrame_);
    for (Timer* timer : removedThisFrame_) {
        dropped.push_back(std::move(timer->callback));
    }
    removedThisFrame_.clear();
    if (updatesAdded_) {
        updatesAdded_ = false;
        std::stable_sort(updates_.begin(), updates_.end(),
                         [](const std::unique_ptr<Update>& a, const std::unique_ptr<Update>& b) {
                             return a->priority < b->priority;
                         });
    }
    compact();
}

void Scheduler::runUpdates(float dt) {
    // By index over the entries there when the frame began: those added meanwhile go at the end
    // and wait, removed ones stay in place, marked, until the frame ends.
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Update& entry = *updates_[i];
        if (entry.removed || entry.waitsForNextFrame || entry.record->paused) {
            continue;
        }
        RefPtr<Ref> keepAlive(entry.target);
        SharedCallback callback = entry.callback;
        (*callback)(dt);
    }
}

void Scheduler::runTimers(float dt) {
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = *timers_[i];
        if (!timer.removed && !timer.waitsForNextFrame && !timer.record->paused) {
            // Most timers are not due in a given frame: they need nothing more, and no call.
            timer.sinceLast += dt;
            timer.untilNext -= dt;
            if (timer.untilNext <= kDueMargin) {
                fireDueTimer(timer);
            }
        }
    }
}

void Scheduler::fireDueTimer(Timer& timer) {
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
        // Not held again: in a frame a callback that is removed or replaced stays until the
        // frame ends.
        SchedulerCallback& callback = *timer.callback;
        if (timer.repeat != kRepeatForever && timer.timesRun > timer.repeat) {
            removeTimer(timer);
        }
        timer.untilNext += timer.interval;
        callback(static_cast<float>(elapsed));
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
    // Outside a frame the callbacks of removed entries are gone already; what is left is cheap
    // to keep for a while, so the timers are compacted only once they are half removed.
    std::vector<std::unique_ptr<Timer>> removedTimers;
    if (removedTimers_ > 0 && removedTimers_ * 2 >= timers_.size()) {
        removedTimers = takeRemoved(timers_);
        removedTimers_ = 0;
    }
    std::vector<std::unique_ptr<Update>> removedUpdates;
    if (updatesRemoved_) {
        removedUpdates = takeRemoved(updates_);
        updatesRemoved_ = false;
    }
}

}  // namespace engine
