/*
 * Passes each callback to the director's event dispatcher, keeps the listener it returns, and
 * later hands the kept ones back one by one.
 */
#include "engine/base/EventListenerGroup.h"

#include <utility>

#include "engine/base/Director.h"

namespace engine {

EventListenerGroup::~EventListenerGroup() {
    removeAll();
}

void EventListenerGroup::listen(const char* eventName, EventListenerCustom::Callback callback) {
    listeners_.emplace_back(Director::getInstance().getEventDispatcher().addCustomEventListener(
        eventName, std::move(callback)));
}

void EventListenerGroup::removeAll() {
    // An empty group returns before asking for the director, so destroying one does not need it.
    if (listeners_.empty()) {
        return;
    }
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    for (const auto& listener : listeners_) {
        dispatcher.removeEventListener(listener.get());
    }
    listeners_.clear();
}

}  // namespace engine
