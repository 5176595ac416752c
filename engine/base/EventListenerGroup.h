#pragma once

#include <vector>

#include "engine/base/EventListener.h"
#include "engine/core/RefPtr.h"

namespace engine {

// The custom-event listeners one object registered, so that it removes only its own: another
// object listening to the same event names, such as the next battle's layer, stays heard.
class EventListenerGroup {
public:
    EventListenerGroup() = default;
    EventListenerGroup(const EventListenerGroup&) = delete;
    EventListenerGroup& operator=(const EventListenerGroup&) = delete;
    ~EventListenerGroup();

    // Listens with the fixed priority of custom-event listeners (1).
    void listen(const char* eventName, EventListenerCustom::Callback callback);
    // `handler` of `owner`; the owner removes the group before it goes.
    template <typename Owner>
    void listen(const char* eventName, Owner* owner, void (Owner::*handler)(EventCustom*)) {
        listen(eventName, [owner, handler](EventCustom* event) { (owner->*handler)(event); });
    }
    void removeAll();
    bool empty() const { return listeners_.empty(); }

private:
    std::vector<RefPtr<EventListenerCustom>> listeners_;
};

}  // namespace engine
