/*
 * Registers custom-event listeners with the director's dispatcher and keeps a counted reference to
 * each, so that removeAll, which the destructor also runs, takes out exactly those.
 */
#include "battle/EventListenerGroup.h"

#include <utility>

#include "engine/base/Director.h"

EventListenerGroup::~EventListenerGroup() {
    removeAll();
}

void EventListenerGroup::listen(const char* eventName,
                                engine::EventListenerCustom::Callback callback) {
    listeners_.emplace_back(
        engine::Director::getInstance().getEventDispatcher().addCustomEventListener(
            eventName, std::move(callback)));
}

void EventListenerGroup::removeAll() {
    // An empty group returns without touching the Director, so repeated calls cost nothing.
    if (listeners_.empty()) {
        return;
    }
    engine::EventDispatcher& dispatcher = engine::Director::getInstance().getEventDispatcher();
    for (const auto& listener : listeners_) {
        dispatcher.removeEventListener(listener.get());
    }
    listeners_.clear();
}
