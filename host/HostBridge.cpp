/*
 * Routes calls between game core and host through two maps of functions, one for each direction.
 * Host methods are keyed by class, name and signature, native entries by class and name alone.
 * Lookups happen at call time, so registration may come late or change between calls, and calls
 * run directly on the caller's stack.
 */
#include "host/HostBridge.h"

namespace host {

HostBridge& HostBridge::getInstance() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::registerMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature, Method method) {
    // The same key replaces the earlier method; another signature is a separate entry, so
    // overloads can stand side by side.
    methods_[{className, methodName, signature}] = std::move(method);
}

void HostBridge::unregisterMethod(const std::string& className, const std::string& methodName,
                                  const std::string& signature) {
    methods_.erase({className, methodName, signature});
}

bool HostBridge::hasMethod(const std::string& className, const std::string& methodName,
                           const std::string& signature) const {
    return find(className, methodName, signature) != nullptr;
}

void HostBridge::clear() {
    methods_.clear();
    natives_.clear();
}

const HostBridge::Method* HostBridge::find(const std::string& className,
                                           const std::string& methodName,
                                           const std::string& signature) const {
    auto it = methods_.find({className, methodName, signature});
    // An empty function counts as not registered, so hasMethod() is false for it and calling it
    // cannot throw bad_function_call. The returned pointer leads into the map and is good only
    // while the entry stays.
    if (it == methods_.end() || !it->second) {
        return nullptr;
    }
    return &it->second;
}

void HostBridge::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                      const std::string& signature, const HostArgs& args) {
    // Copied so that a method may re-register itself while it runs.
    if (const Method* method = find(className, methodName, signature)) {
        // The text the method returns is dropped here.
        Method call = *method;
        call(args);
    }
}

std::string HostBridge::callStaticStringMethod(const std::string& className,
                                               const std::string& methodName,
                                               const std::string& signature, const HostArgs& args) {
    if (const Method* method = find(className, methodName, signature)) {
        // Copied for the same reason as in the void call: the method may replace or remove its own
        // entry while running.
        Method call = *method;
        return call(args);
    }
    return {};
}

void HostBridge::registerNative(const std::string& className, const std::string& methodName,
                                NativeMethod method) {
    natives_[{className, methodName}] = std::move(method);
}

bool HostBridge::callNative(const std::string& className, const std::string& methodName,
                            const std::string& argument) {
    auto it = natives_.find({className, methodName});
    if (it == natives_.end() || !it->second) {
        return false;
    }
    // The copy keeps the running function alive even if it calls registerNative() for its own key
    // or clear().
    NativeMethod call = it->second;
    call(argument);
    return true;
}

}  // namespace host
