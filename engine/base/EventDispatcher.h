#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Node;
class Touch;

// Delivers custom events and touches. Order: fixed-priority listeners below 0 (ascending), then
// scene-graph listeners with the node drawn on top first, then fixed priorities from 0 up (equal
// priorities in the order added). Scene-graph listeners of nodes that are not running or not
// visible get nothing. Listeners added during a dispatch do not receive it; removed ones are
// skipped from then on. Fixed-priority listeners belong to no node: their owner removes them.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for one custom event name.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    std::size_t getListenerCount() const;
    bool hasListenersFor(const std::string& eventName) const;

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // A typed custom event: a payload struct that names its event in `Event::kName`. Listeners
    // see it for the length of the dispatch (EventListenerGroup::on).
    template <typename Event>
    void send(Event event) {
        dispatchCustomEvent(Event::kName, &event);
    }

    // Touches in design points. A touch that begins under an id still down cancels that one.
    void dispatchTouchBegan(int id, Vec2 location);
    void dispatchTouchMoved(int id, Vec2 location);
    void dispatchTouchEnded(int id, Vec2 location);
    void dispatchTouchCancelled(int id);

    // Sees every touch dispatched from outside (the window, a test, a replay) before its
    // listeners do, but none that a listener dispatches while handling another: a recording of
    // what the player did, not of what the game did in answer. A cancel reports the point where
    // the touch was last seen. An empty function for none.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    using TouchObserver = std::function<void(TouchPhase phase, int id, Vec2 location)>;
    void setTouchObserver(TouchObserver observer) { touchObserver_ = std::move(observer); }

private:
    using ListenerList = std::vector<RefPtr<EventListener>>;
    using TouchListenerList = std::vector<RefPtr<EventListenerTouchOneByOne>>;

    struct ActiveTouch {
        RefPtr<Touch> touch;
        TouchListenerList claimedBy;
    };

    // The listeners of one custom event, in the order added.
    struct CustomListeners {
        ListenerList listeners;
        // Set once a listener joins that the order added does not put in its place: one with a
        // node, or with a lower priority than one before it.
        bool needsSorting = false;
    };

    static ListenerList ordered(const ListenerList& listeners);
    static void sortBySceneGraph(ListenerList& listeners);
    void addListener(EventListener* listener);
    // Takes a listener out of its list; the caller lets go of it once the lists are whole.
    RefPtr<EventListener> takeOut(EventListener* listener);
    // Whether a listener taken for a dispatch that began when `nextOrder` was current may
    // still receive it.
    static bool mayReceive(const EventListener& listener, unsigned nextOrder);
    static bool mayReceiveTouch(const EventListener& listener);
    TouchListenerList offerTouch(Touch* touch);
    void finishTouch(int id, Vec2 location, bool cancelled);
    // Marks a touch dispatch for its length; the outermost one is shown to the observer.
    class TouchDispatchScope;

    // Every dispatch works on its own copy of the listeners it calls, so a removed listener leaves
    // its list at once.
    std::unordered_map<std::string, CustomListeners> customListeners_;
    std::size_t customListenerCount_ = 0;
    ListenerList touchListeners_;
    std::map<int, ActiveTouch> touches_;
    unsigned nextOrder_ = 0;
    TouchObserver touchObserver_;
    int touchDispatchDepth_ = 0;
};

}  // namespace engine
