#pragma once

#include <functional>
#include <string>

namespace host {

// The desktop stand-in for the phone's host application: it registers the host methods the game
// calls. Methods whose desktop services do not exist yet log what they would do.
class DesktopHost {
  public:
    struct Environment {
        // Locale variables, first set wins: LC_ALL, LC_MESSAGES, LANG (e.g. "zh_TW.UTF-8").
        std::function<std::string(const char*)> getVariable;
    };

    // Registers every AppActivity method on the bridge.
    static void registerMethods();
    static void registerMethods(const Environment& environment);

    // A locale variable's value as a tag such as "zh-TW"; empty for "", "C" and "POSIX".
    static std::string localeTag(const std::string& localeValue);
    // "&os=...&model=...&lang=...": a query fragment of "&"-introduced pairs.
    static std::string deviceInfo(const Environment& environment);

    static bool isSplashShown();
};

}  // namespace host
