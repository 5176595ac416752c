/*
 * Keeps the application delegate in a function-local static, so it is built on first use.
 */
#include "app/AppEntry.h"

#include "app/GameApplication.h"
#include "engine/core/Log.h"

namespace {

std::unique_ptr<GameApplication>& owner() {
    static std::unique_ptr<GameApplication> application;
    return application;
}

}  // namespace

GameApplication& AppEntry::start() {
    engine::log("main: native start-up, creating the application");
    // Resetting first lets the old delegate finish its destructor before the new one is
    // constructed.
    owner().reset();
    owner() = std::make_unique<GameApplication>();
    return *owner();
}

GameApplication* AppEntry::current() {
    return owner().get();
}

void AppEntry::finish() {
    owner().reset();
}
