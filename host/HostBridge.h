#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace host {

// An argument passed across the bridge: the host methods take text and flags only.
using HostArg = std::variant<std::string, bool>;
using HostArgs = std::vector<HostArg>;

// The meeting point of the game core and the host application. The host registers its static
// methods by class, name and signature; the core looks them up when it calls, so a method the
// host does not offer is a normal outcome: a void call is skipped and a text call gives "".
// The other way round, the core registers its native entries and the host calls them.
class HostBridge {
public:
    using Method = std::function<std::string(const HostArgs&)>;
    using NativeMethod = std::function<void(const std::string&)>;

    static HostBridge& getInstance();

    void registerMethod(const std::string& className, const std::string& methodName,
                        const std::string& signature, Method method);
    void unregisterMethod(const std::string& className, const std::string& methodName,
                          const std::string& signature);
    bool hasMethod(const std::string& className, const std::string& methodName,
                   const std::string& signature) const;
    // Removes every host method and native entry.
    void clear();

    void callStaticVoidMethod(const std::string& className, const std::string& methodName,
                              const std::string& signature, const HostArgs& args = {});
    std::string callStaticStringMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature, const HostArgs& args = {});

    void registerNative(const std::string& className, const std::string& methodName,
                        NativeMethod method);
    // Runs a native entry at once on the calling thread; returns false when none is registered.
    bool callNative(const std::string& className, const std::string& methodName,
                    const std::string& argument);

private:
    HostBridge() = default;
    using Key = std::tuple<std::string, std::string, std::string>;
    const Method* find(const std::string& className, const std::string& methodName,
                       const std::string& signature) const;

    std::map<Key, Method> methods_;
    std::map<std::pair<std::string, std::string>, NativeMethod> natives_;
};

}  // namespace host
