/*
 * Keeps registered listeners in one list for touches and one group per custom event name, and
 * calls them from copies. Adding a listener stamps it with a rising number; a dispatch checks that
 * number and the registered_ flag before each call, so callbacks may change the lists while it
 * runs. A touch is offered once, when it begins; the listeners that claim it are stored under its
 * id and get its moves and end without a new search.
 */
#include "engine/base/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Director.h"
#include "engine/base/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

const std::string& customEventName(const EventListener& listener) {
    return static_cast<const EventListenerCustom&>(listener).getEventName();
}

bool byFixedPriority(const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
    if (a->getFixedPriority() != b->getFixedPriority()) {
        return a->getFixedPriority() < b->getFixedPriority();
    }
    return a->getOrderAdded() < b->getOrderAdded();
}

}  // namespace

void EventDispatcher::addListener(EventListener* listener) {
    listener->registered_ = true;
    listener->orderAdded_ = nextOrder_++;
    if (listener->node_) {
        // This count lets removeEventListenersForTarget return at once for a node without
        // listeners, so every path that takes a listener out must lower it again.
        ++listener->node_->sceneGraphListeners_;
    }
    if (listener->getKind() != EventListener::Kind::Custom) {
        touchListeners_.emplace_back(listener);
        return;
    }
    CustomListeners& group = customListeners_[customEventName(*listener)];
    // While the flag is unset the list ascends, so comparing with the last entry is enough: after
    // 1, 1, 5 a new 5 keeps the order and a new 3 sets the flag. It stays set until the group
    // itself is erased.
    if (listener->node_ || (!group.listeners.empty() &&
                            listener->fixedPriority_ < group.listeners.back()->fixedPriority_)) {
        group.needsSorting = true;
    }
    group.listeners.emplace_back(listener);
    ++customListenerCount_;
}

RefPtr<EventListener> EventDispatcher::takeOut(EventListener* listener) {
    RefPtr<EventListener> taken;
    const auto takeFrom = [&](ListenerList& list) {
        auto it = std::find(list.begin(), list.end(), listener);
        if (it != list.end()) {
            taken = std::move(*it);
            list.erase(it);
        }
    };
    if (listener->getKind() == EventListener::Kind::Custom) {
        auto group = customListeners_.find(customEventName(*listener));
        if (group != customListeners_.end()) {
            takeFrom(group->second.listeners);
            // hasListenersFor only asks whether the name has a group, so an empty group must not
            // remain.
            if (group->second.listeners.empty()) {
                customListeners_.erase(group);
            }
        }
        customListenerCount_ -= taken ? 1 : 0;
    } else {
        takeFrom(touchListeners_);
    }
    if (taken && listener->node_) {
        --listener->node_->sceneGraphListeners_;
    }
    return taken;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener already registered is ignored, which keeps it in one list at most; it must be
    // removed before it can change node or priority.
    if (!listener || !node || listener->registered_) {
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener || listener->registered_) {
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
    if (!listener || !listener->registered_) {
        return;
    }
    // Cleared first: a dispatch under way may still hold this listener in its copy and tests the
    // flag before the call.
    listener->registered_ = false;
    // Let go of only after the lists are whole again: a listener's callback may hold the last
    // reference to a node whose destructor comes back here.
    RefPtr<EventListener> removed = takeOut(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto group = customListeners_.find(eventName);
    if (group == customListeners_.end()) {
        return;
    }
    ListenerList removed = std::move(group->second.listeners);
    customListeners_.erase(group);
    customListenerCount_ -= removed.size();
    for (const auto& listener : removed) {
        listener->registered_ = false;
        if (listener->node_) {
            --listener->node_->sceneGraphListeners_;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Every node of a removed subtree, and every node destroyed, comes through here.
    if (!node || node->sceneGraphListeners_ == 0) {
        return;
    }
    // Collected first, because takeOut erases from these same lists, and may erase a whole group,
    // which would invalidate the iterators of the loops.
    ListenerList ofNode;
    for (const auto& listener : touchListeners_) {
        if (listener->node_ == node) {
            ofNode.push_back(listener);
        }
    }
    for (const auto& [name, group] : customListeners_) {
        for (const auto& listener : group.listeners) {
            if (listener->node_ == node) {
                ofNode.push_back(listener);
            }
        }
    }
    ListenerList removed;
    for (const auto& listener : ofNode) {
        listener->registered_ = false;
        removed.push_back(takeOut(listener.get()));
        // Only after takeOut, which reads node_ to lower the node's count. Cleared because the
        // listener may outlive the node if someone else holds it.
        listener->node_ = nullptr;
    }
}

void EventDispatcher::removeAllEventListeners() {
    ListenerList removed = std::move(touchListeners_);
    touchListeners_.clear();
    for (auto& [name, group] : customListeners_) {
        removed.insert(removed.end(), group.listeners.begin(), group.listeners.end());
    }
    customListeners_.clear();
    customListenerCount_ = 0;
    for (const auto& listener : removed) {
        listener->registered_ = false;
        if (listener->node_) {
            --listener->node_->sceneGraphListeners_;
        }
    }
    // Touches still down are forgotten without a cancel, so later moves and ends for their ids
    // find nothing. The swap empties touches_ before the claims are released.
    std::map<int, ActiveTouch> dropped;
    dropped.swap(touches_);
}

std::size_t EventDispatcher::getListenerCount() const {
    return customListenerCount_ + touchListeners_.size();
}

bool EventDispatcher::hasListenersFor(const std::string& eventName) const {
    return customListeners_.contains(eventName);
}

bool EventDispatcher::mayReceive(const EventListener& listener, unsigned nextOrder) {
    // A listener removed and added again during the dispatch counts as added during it.
    return listener.registered_ && listener.isEnabled() && listener.orderAdded_ < nextOrder;
}

// For listeners that have already claimed a touch, so the order added no longer matters.
// Visibility is not tested: a node hidden in the middle of a touch still gets its moves and end.
bool EventDispatcher::mayReceiveTouch(const EventListener& listener) {
    return listener.registered_ && listener.isEnabled() &&
           (!listener.node_ || listener.node_->isRunning());
}

void EventDispatcher::sortBySceneGraph(ListenerList& listeners) {
    // Draw order of the running scene; nodes outside it (not running, hidden) are left out.
    std::unordered_map<const Node*, std::size_t> drawIndex;
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        std::vector<Node*> order;
        scene->visitForEvents(order);
        for (std::size_t i = 0; i < order.size(); ++i) {
            drawIndex[order[i]] = i;
        }
    }
    // With no running scene the index is empty and every listener goes. Erasing first also means
    // the lookups in the sort below find their keys; operator[] would otherwise insert them.
    std::erase_if(listeners, [&](const RefPtr<EventListener>& l) {
        return !l->node_->isRunning() || !drawIndex.contains(l->node_);
    });
    std::stable_sort(listeners.begin(), listeners.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         // A higher index is drawn later and so lies on top: a button at 5 comes
                         // before a background at 0. Two listeners of one node tie and keep the
                         // order added.
                         return drawIndex[a->node_] > drawIndex[b->node_];
                     });
}

// Splits the listeners into three runs, sorts each and joins them: priority 1, a node's listener,
// -2, 0 become -2, the node's, 0, 1. The input is not changed.
EventDispatcher::ListenerList EventDispatcher::ordered(const ListenerList& listeners) {
    ListenerList before, sceneGraph, after;
    for (const auto& listener : listeners) {
        if (listener->node_) {
            sceneGraph.push_back(listener);
        } else if (listener->fixedPriority_ < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    // The lists are in the order added, which breaks every tie below.
    std::stable_sort(before.begin(), before.end(), byFixedPriority);
    std::stable_sort(after.begin(), after.end(), byFixedPriority);
    if (!sceneGraph.empty()) {
        sortBySceneGraph(sceneGraph);
    }
    before.insert(before.end(), sceneGraph.begin(), sceneGraph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    auto group = customListeners_.find(eventName);
    if (group == customListeners_.end()) {
        return;
    }
    // A copy, since a callback may add to the group, erase from it or remove it altogether; group
    // is not used after this.
    const ListenerList listeners =
        group->second.needsSorting ? ordered(group->second.listeners) : group->second.listeners;
    EventCustom event(eventName, userData);
    // If this is 7, listeners numbered 0 to 6 may be called; one added by a callback gets 7 or
    // more and is passed over.
    const unsigned nextOrder = nextOrder_;
    for (const auto& listener : listeners) {
        if (mayReceive(*listener, nextOrder)) {
            // The callback may drop the last other reference to the node; this holds it until the
            // call returns. Null for fixed-priority listeners.
            RefPtr<Node> keepNode(listener->node_);
            static_cast<EventListenerCustom&>(*listener).invoke(&event);
        }
    }
}

// Returns the listeners that claimed the touch. One without onTouchBegan cannot claim, so its
// other handlers are not called either.
EventDispatcher::TouchListenerList EventDispatcher::offerTouch(Touch* touch) {
    TouchListenerList claimed;
    const unsigned nextOrder = nextOrder_;
    for (const auto& listener : ordered(touchListeners_)) {
        auto& touchListener = static_cast<EventListenerTouchOneByOne&>(*listener);
        if (!mayReceive(touchListener, nextOrder) || !touchListener.onTouchBegan) {
            continue;
        }
        // Asked again for each listener, as an earlier handler may have hidden the node after the
        // order was made.
        if (touchListener.node_ && !touchListener.node_->isVisibleInTree()) {
            continue;
        }
        RefPtr<Node> keepNode(touchListener.node_);
        if (touchListener.onTouchBegan(touch)) {
            claimed.emplace_back(&touchListener);
            // Swallowing counts only with a claim: a swallowing listener that returns false lets
            // the touch go on to the next.
            if (touchListener.isSwallowTouches()) {
                break;
            }
        }
    }
    return claimed;
}

class EventDispatcher::TouchDispatchScope {
public:
    TouchDispatchScope(EventDispatcher& dispatcher, TouchPhase phase, int id, Vec2 location)
        : dispatcher_(dispatcher) {
        // The depth rises only after the observer returns, so a touch the observer itself
        // dispatches counts as an outermost one and is shown to it too.
        if (dispatcher_.touchDispatchDepth_ == 0 && dispatcher_.touchObserver_) {
            // A copy: the observer may replace itself while it runs.
            TouchObserver observer = dispatcher_.touchObserver_;
            observer(phase, id, location);
        }
        ++dispatcher_.touchDispatchDepth_;
    }
    ~TouchDispatchScope() { --dispatcher_.touchDispatchDepth_; }
    TouchDispatchScope(const TouchDispatchScope&) = delete;
    TouchDispatchScope& operator=(const TouchDispatchScope&) = delete;

private:
    EventDispatcher& dispatcher_;
};

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location) {
    TouchDispatchScope scope(*this, TouchPhase::Began, id, location);
    if (touches_.contains(id)) {
        // Nested in the scope above, so the observer is not told of this cancel; feeding the same
        // touches in again brings it about.
        dispatchTouchCancelled(id);
    }
    RefPtr<Touch> touch(new Touch(id, location));
    touch->release();  // the RefPtr holds the only reference
    // Entered before any listener is asked, so a handler that ends this id finds the touch; the
    // check below then sees that it is gone.
    touches_[id].touch = touch;
    TouchListenerList claimed = offerTouch(touch.get());
    // A handler may have ended or restarted this touch; the claims belong to this one only.
    auto it = touches_.find(id);
    if (it != touches_.end() && it->second.touch == touch) {
        it->second.claimedBy = std::move(claimed);
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location) {
    TouchDispatchScope scope(*this, TouchPhase::Moved, id, location);
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    // Both are copied because a handler may end the touch, which erases the entry.
    RefPtr<Touch> touch = it->second.touch;
    TouchListenerList claimed = it->second.claimedBy;
    touch->moveTo(location);
    for (const auto& listener : claimed) {
        if (mayReceiveTouch(*listener) && listener->onTouchMoved) {
            RefPtr<Node> keepNode(listener->getSceneGraphNode());
            listener->onTouchMoved(touch.get());
        }
    }
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 location) {
    TouchDispatchScope scope(*this, TouchPhase::Ended, id, location);
    finishTouch(id, location, false);
}

void EventDispatcher::dispatchTouchCancelled(int id) {
    auto it = touches_.find(id);
    TouchDispatchScope scope(*this, TouchPhase::Cancelled, id,
                             it != touches_.end() ? it->second.touch->getLocation() : Vec2());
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
    TouchListenerList claimed = std::move(it->second.claimedBy);
    // Erased before the handlers run: one that begins a touch under the same id starts a new
    // entry, and one that ends it again finds nothing.
    touches_.erase(it);
    if (touch->getLocation() != location) {
        touch->moveTo(location);
    }
    for (const auto& listener : claimed) {
        if (!mayReceiveTouch(*listener)) {
            continue;
        }
        auto& handler = cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
        if (handler) {
            RefPtr<Node> keepNode(listener->getSceneGraphNode());
            handler(touch.get());
        }
    }
}

}  // namespace engine
