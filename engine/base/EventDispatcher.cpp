#include "engine/base/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Director.h"
#include "engine/base/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void EventDispatcher::addListener(EventListener* listener) {
    if (!listener || listener->registered_) {
        return;
    }
    listener->registered_ = true;
    listener->orderAdded_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener,
                                                             Node* node) {
    if (!listener || !node) {
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener) {
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) {
        listener->registered_ = false;
    }
    compact();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (auto& listener : listeners_) {
        if (listener->getKind() == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(listener.get())->getEventName() == eventName) {
            listener->registered_ = false;
        }
    }
    compact();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto& listener : listeners_) {
        if (listener->node_ == node) {
            listener->registered_ = false;
            listener->node_ = nullptr;
        }
    }
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& listener : listeners_) {
        listener->registered_ = false;
    }
    touches_.clear();
    compact();
}

std::size_t EventDispatcher::getListenerCount() const {
    return static_cast<std::size_t>(std::count_if(
        listeners_.begin(), listeners_.end(), [](const auto& l) { return l->registered_; }));
}

bool EventDispatcher::hasListenersFor(const std::string& eventName) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const auto& l) {
        return l->registered_ && l->getKind() == EventListener::Kind::Custom &&
               static_cast<const EventListenerCustom*>(l.get())->getEventName() == eventName;
    });
}

void EventDispatcher::compact() {
    if (dispatching_ == 0) {
        std::erase_if(listeners_, [](const auto& l) { return !l->registered_; });
    }
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(
    EventListener::Kind kind, const std::string* eventName) const {
    std::vector<RefPtr<EventListener>> before, sceneGraph, after;
    for (const auto& listener : listeners_) {
        if (!listener->registered_ || listener->getKind() != kind) {
            continue;
        }
        if (eventName &&
            static_cast<const EventListenerCustom*>(listener.get())->getEventName() != *eventName) {
            continue;
        }
        if (listener->node_) {
            sceneGraph.push_back(listener);
        } else if (listener->fixedPriority_ < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->fixedPriority_ != b->fixedPriority_) {
            return a->fixedPriority_ < b->fixedPriority_;
        }
        return a->orderAdded_ < b->orderAdded_;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!sceneGraph.empty()) {
        // Draw order of the running scene; nodes outside it (not running) are left out.
        std::unordered_map<const Node*, std::size_t> drawIndex;
        if (Scene* scene = Director::getInstance().getRunningScene()) {
            std::vector<Node*> order;
            scene->visitForEvents(order);
            for (std::size_t i = 0; i < order.size(); ++i) {
                drawIndex[order[i]] = i;
            }
        }
        std::erase_if(sceneGraph, [&](const RefPtr<EventListener>& l) {
            return !l->node_->isRunning() || !drawIndex.contains(l->node_);
        });
        std::sort(sceneGraph.begin(), sceneGraph.end(),
                  [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                      std::size_t ia = drawIndex[a->node_], ib = drawIndex[b->node_];
                      if (ia != ib) {
                          return ia > ib;
                      }
                      return a->orderAdded_ < b->orderAdded_;
                  });
    }
    before.insert(before.end(), sceneGraph.begin(), sceneGraph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    ++dispatching_;
    auto listeners = orderedListeners(EventListener::Kind::Custom, &eventName);
    for (const auto& listener : listeners) {
        if (!listener->registered_ || !listener->isEnabled()) {
            continue;
        }
        RefPtr<Node> keepNode(listener->node_);
        static_cast<EventListenerCustom*>(listener.get())->invoke(&event);
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    if (touches_.contains(id)) {
        dispatchTouchCancelled(id);
    }
    ActiveTouch& active = touches_[id];
    active.touch = RefPtr<Touch>(new Touch(id, location));
    active.touch->release();  // the RefPtr holds the only reference
    RefPtr<Touch> touch = active.touch;

    ++dispatching_;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimed;
    auto listeners = orderedListeners(EventListener::Kind::TouchOneByOne, nullptr);
    for (const auto& listener : listeners) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
        if (!listener->registered_ || !listener->isEnabled() || !touchListener->onTouchBegan) {
            continue;
        }
        if (listener->node_ && !listener->node_->isVisibleInTree()) {
            continue;
        }
        RefPtr<Node> keepNode(listener->node_);
        auto began = touchListener->onTouchBegan;
        if (began(touch.get())) {
            claimed.emplace_back(touchListener);
            if (touchListener->isSwallowTouches()) {
                break;
            }
        }
    }
    --dispatching_;
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.touch == touch) {
        it->second.claimedBy = std::move(claimed);
    }
    compact();
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second.touch;
    auto claimed = it->second.claimedBy;
    touch->moveTo(location);
    ++dispatching_;
    for (const auto& listener : claimed) {
        if (listener->isRegistered() && listener->isEnabled() && listener->onTouchMoved) {
            RefPtr<Node> keepNode(listener->getSceneGraphNode());
            auto moved = listener->onTouchMoved;
            moved(touch.get());
        }
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) { finishTouch(id, location, false); }

void EventDispatcher::dispatchTouchCancelled(int id) {
    auto it = touches_.find(id);
    if (it != touches_.end()) {
        finishTouch(id, it->second.touch->getLocation(), true);
    }
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second.touch;
    auto claimed = std::move(it->second.claimedBy);
    touches_.erase(it);
    if (touch->getLocation() != location) {
        touch->moveTo(location);
    }
    ++dispatching_;
    for (const auto& listener : claimed) {
        if (!listener->isRegistered() || !listener->isEnabled()) {
            continue;
        }
        RefPtr<Node> keepNode(listener->getSceneGraphNode());
        auto handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
        if (handler) {
            handler(touch.get());
        }
    }
    --dispatching_;
    compact();
}

}  // namespace engine
