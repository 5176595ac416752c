#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (const auto& entry : entries_) {
        if (entry->target.get() == target) {
            return entry.get();
        }
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        entry->paused = paused;
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (const auto& entry : entries_) {
        auto& actions = entry->actions;
        auto it = std::find(actions.begin(), actions.end(), action);
        if (it != actions.end()) {
            RefPtr<Action> keep = *it;
            *it = nullptr;
            keep->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Entry* entry = find(target)) {
        for (auto& action : entry->actions) {
            if (action && action->getTag() == tag) {
                RefPtr<Action> keep = std::exchange(action, nullptr);
                keep->stop();
                break;
            }
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Every node of a removed subtree comes through here; most have no actions at all.
    Entry* entry = find(target);
    if (!entry) {
        return;
    }
    for (auto& action : entry->actions) {
        if (action) {
            RefPtr<Action> keep = std::exchange(action, nullptr);
            keep->stop();
        }
    }
    compact();
}

void ActionManager::removeAllActions() {
    for (const auto& entry : entries_) {
        for (auto& action : entry->actions) {
            action = nullptr;
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* entry = find(target)) {
        for (const auto& action : entry->actions) {
            if (action && action->getTag() == tag) {
                return action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const RefPtr<Action>& action) { return action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) {
        entry->paused = false;
    }
}

void ActionManager::update(float dt) {
    ++updating_;
    // Entries and actions added while stepping wait for the next frame, whichever entry they
    // join (but for the next link of a chain, see stepAction): the counts are taken before any
    // action runs, since an action's call-back may add actions to a node whose entry comes later.
    std::vector<std::size_t> actionCounts;
    actionCounts.reserve(entries_.size());
    for (const auto& entry : entries_) {
        actionCounts.push_back(entry->actions.size());
    }
    for (std::size_t e = 0; e < actionCounts.size(); ++e) {
        Entry* entry = entries_[e].get();
        if (entry->paused) {
            continue;
        }
        RefPtr<Node> keepTarget = entry->target;
        for (std::size_t a = 0; a < actionCounts[e]; ++a) {
            if (entry->actions[a] && !entry->paused) {
                stepAction(*entry, a, dt);
            }
        }
    }
    --updating_;
    compact();
}

void ActionManager::stepAction(Entry& entry, std::size_t index, double dt) {
    RefPtr<Action> action = entry.actions[index];
    const std::size_t countBefore = entry.actions.size();
    const double rest = action->advance(dt);
    const std::size_t countAfter = entry.actions.size();
    if (!action->isDone()) {
        return;
    }
    if (entry.actions[index] == action) {
        entry.actions[index] = nullptr;
        action->stop();
    }
    // What an action started on its own node as it ended (a chain that restarts itself from its
    // last call-back) goes on with the rest of this frame, so that a long chain keeps its pace.
    // An action that took no time passes nothing on: a chain of such links would never end.
    if (rest <= 0 || rest >= dt || entry.paused) {
        return;
    }
    for (std::size_t added = countBefore; added < countAfter; ++added) {
        if (entry.actions[added] && !entry.paused) {
            stepAction(entry, added, rest);
        }
    }
}

void ActionManager::compact() {
    if (updating_ > 0) {
        return;
    }
    for (auto& entry : entries_) {
        std::erase_if(entry->actions, [](const RefPtr<Action>& action) { return !action; });
    }
    // Dropping an entry may release its node, whose destructor calls back into this manager.
    std::vector<std::unique_ptr<Entry>> finished;
    for (auto& entry : entries_) {
        if (entry->actions.empty()) {
            finished.push_back(std::move(entry));
        }
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !entry; });
    finished.clear();
}

}  // namespace engine
