#pragma once

#include <vector>

#include "engine/base/EventListener.h"
#include "engine/core/RefPtr.h"

// The custom-event listeners one object registered, so that it removes only its own: another
// object listening to the same event names, such as the next battle's layer, stays heard.
class EventListenerGroup {
public:
    EventListenerGroup() = default;
    EventListenerGroup(const EventListenerGroup&) = delete;
    EventListenerGroup& operator=(const EventListenerGroup&) = delete;
    ~EventListenerGroup();

    // Listens with the fixed priority 1 of every battle listener.
    void listen(const char* eventName, engine::EventListenerCustom::Callback callback);
    // `handler` of `owner`; the owner removes the group before it goes.
    template <typename Owner>
    void listen(const char* eventName, Owner* owner, void (Owner::*handler)(engine::EventCustom*)) {
        listen(eventName,
               [owner, handler](engine::EventCustom* event) { (owner->*handler)(event); });
    }
    void removeAll();
    bool empty() const { return listeners_.empty(); }

private:
    std::vector<engine::RefPtr<engine::EventListenerCustom>> listeners_;
};
