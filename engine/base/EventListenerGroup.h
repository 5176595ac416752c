#pragma once

#include <type_traits>
#include <utility>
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
    // Typed events (EventDispatcher::send): `handler` of `owner` gets the payload. A dispatch by
    // name without a payload reaches only handlers of events that carry nothing.
    template <typename Event, typename Owner>
    void on(Owner* owner, void (Owner::*handler)(const Event&)) {
        on<Event>([owner, handler](const Event& event) { (owner->*handler)(event); });
    }
    template <typename Event, typename Callback>
    void on(Callback callback) {
        listen(Event::kName, [callback = std::move(callback)](EventCustom* custom) {
            if (const auto* event = static_cast<const Event*>(custom->getUserData())) {
                callback(*event);
            } else if constexpr (std::is_empty_v<Event>) {
                callback(Event{});
            }
        });
    }
    void removeAll();
    bool empty() const { return listeners_.empty(); }

private:
    std::vector<RefPtr<EventListenerCustom>> listeners_;
};

}  // namespace engine
