#include "host/desktop/DesktopHost.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "host/HostBridge.h"

namespace host {
namespace {

constexpr const char* kActivity = "AppActivity";
bool splashShown = true;

std::string firstLocaleValue(const DesktopHost::Environment& environment) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = environment.getVariable(name);
        if (!value.empty()) {
            return value;
        }
    }
    return {};
}

// Keeps query fragments well formed whatever the machine reports.
std::string queryValue(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_';
        out += plain ? static_cast<char>(c) : '_';
    }
    return out;
}

std::string textArgument(const HostArgs& args, std::size_t index) {
    if (index < args.size()) {
        if (const auto* text = std::get_if<std::string>(&args[index])) {
            return *text;
        }
    }
    return {};
}

DesktopHost::Environment processEnvironment() {
    return {[](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    }};
}

}  // namespace

std::string DesktopHost::localeTag(const std::string& localeValue) {
    std::string tag = localeValue.substr(0, localeValue.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") {
        return {};
    }
    for (char& c : tag) {
        if (c == '_') {
            c = '-';
        }
    }
    return tag;
}

std::string DesktopHost::deviceInfo(const Environment& environment) {
    utsname machine{};
    std::string os = "linux";
    std::string model = "desktop";
    if (uname(&machine) == 0) {
        os = std::string(machine.sysname) + "-" + machine.release;
        model = machine.machine;
    }
    std::string lang = localeTag(firstLocaleValue(environment));
    return "&os=" + queryValue(os) + "&model=" + queryValue(model) +
           "&lang=" + queryValue(lang.empty() ? "en" : lang);
}

bool DesktopHost::isSplashShown() {
    return splashShown;
}

void DesktopHost::registerMethods() {
    registerMethods(processEnvironment());
}

void DesktopHost::registerMethods(const Environment& environment) {
    HostBridge& bridge = HostBridge::getInstance();
    splashShown = true;
    bridge.registerMethod(kActivity, "removeImgView", "()V", [](const HostArgs&) {
        splashShown = false;
        return std::string();
    });
    bridge.registerMethod(
        kActivity, "getLanguage", "()Ljava/lang/String;",
        [environment](const HostArgs&) { return localeTag(firstLocaleValue(environment)); });
    bridge.registerMethod(kActivity, "getDeviceInfo", "()Ljava/lang/String;",
                          [environment](const HostArgs&) { return deviceInfo(environment); });
    bridge.registerMethod(
        kActivity, "shareTo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V",
        [](const HostArgs& args) {
            engine::log("host: would share \"%s\" with %s", textArgument(args, 0).c_str(),
                        textArgument(args, 2).c_str());
            return std::string();
        });
    bridge.registerMethod(
        kActivity, "setConfigParams", "(Ljava/lang/String;)V", [](const HostArgs& args) {
            engine::log("host: config params \"%s\"", textArgument(args, 0).c_str());
            return std::string();
        });
    bridge.registerMethod(kActivity, "playVungle", "()V", [](const HostArgs&) {
        engine::log("host: would play a rewarded video");
        return std::string();
    });
    bridge.registerMethod(
        kActivity, "showScreenAd", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        [](const HostArgs& args) {
            engine::log("host: would show an interstitial (%s)", textArgument(args, 0).c_str());
            return std::string();
        });
}

}  // namespace host
