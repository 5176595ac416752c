/*
 * Offers the game core its host methods on the desktop: device facts, language, sharing through
 * the clipboard, and adverts drawn as overlays. registerMethods() places lambdas in the
 * process-wide HostBridge, and the core's calls reach this object through them, with small readers
 * turning the loosely typed arguments into text and flags. A rewarded video's result goes the
 * other way, through the main-thread queue to a native entry of the core. An environment passed in
 * supplies variables, the clipboard and the way a video ends, with defaults for the functions left
 * out.
 */
#include "host/desktop/DesktopHost.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/core/Log.h"
#include "host/HostBridge.h"
#include "host/desktop/InterstitialOverlay.h"
#include "host/desktop/NoticeOverlay.h"
#include "host/desktop/RewardedVideoOverlay.h"

namespace host {
namespace {

// Written as JNI method descriptors: "()V" takes nothing and returns nothing, and Z is a flag.
// They are part of the bridge's lookup key, so they must match the core's text character for
// character or the call finds no method.
constexpr const char* kVoid = "()V";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V";
constexpr const char* kConfigSignature = "(Ljava/lang/String;)V";
constexpr const char* kScreenAdSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

std::string firstLocaleValue(const DesktopHost::Environment& environment) {
    // The POSIX order of precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
    // variable set to nothing counts as unset.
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
        // Replaced byte by byte, so "a&b" gives "a_b" and a letter that takes two bytes in UTF-8
        // gives two underscores.
        out += plain ? static_cast<char>(c) : '_';
    }
    return out;
}

std::string textArgument(const HostArgs& args, std::size_t index) {
    // A missing argument, or one of the other type, reads as an empty text, so a short or mistyped
    // call does not throw.
    if (index < args.size()) {
        if (const auto* text = std::get_if<std::string>(&args[index])) {
            return *text;
        }
    }
    return {};
}

bool flagArgument(const HostArgs& args, std::size_t index) {
    if (index < args.size()) {
        if (const auto* flag = std::get_if<bool>(&args[index])) {
            return *flag;
        }
    }
    return false;
}

constexpr const char* kInstallationIdFile = "installation-id";
constexpr std::size_t kInstallationIdLength = 32;

// Accepts exactly the form randomInstallationId() makes, so a file cut short, or one with
// uppercase digits, counts as holding no id.
bool isInstallationId(const std::string& text) {
    return text.size() == kInstallationIdLength &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string randomInstallationId() {
    std::random_device entropy;
    // Both bounds are inclusive, matching the sixteen digits. Each digit carries 4 bits, so 32 of
    // them make 128.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (std::size_t i = 0; i < kInstallationIdLength; ++i) {
        id += "0123456789abcdef"[digit(entropy)];
    }
    return id;
}

std::string storedInstallationId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string id;
    // getline drops the newline written after the id. A missing file leaves the text empty, which
    // fails the check below just as a damaged one does.
    std::getline(in, id);
    return isInstallationId(id) ? id : std::string();
}

DesktopHost::Environment completed(DesktopHost::Environment environment) {
    if (!environment.getVariable) {
        environment.getVariable = [](const char* name) {
            const char* value = std::getenv(name);
            // getenv gives null for an unset variable, and a std::string must not be built from
            // null.
            return std::string(value ? value : "");
        };
    }
    if (!environment.copyToClipboard) {
        // Reporting failure makes share() tell the player that sharing is not available.
        environment.copyToClipboard = [](const std::string&) { return false; };
    }
    return environment;
}

}  // namespace

DesktopHost::DesktopHost() : DesktopHost(Environment{}) {}

DesktopHost::DesktopHost(Environment environment)
    : environment_(completed(std::move(environment))) {}

DesktopHost::~DesktopHost() {
    unregisterMethods();
}

std::string DesktopHost::localeTag(const std::string& localeValue) {
    // With neither "." nor "@" present, find_first_of gives npos and the whole text is kept.
    // "pt_BR.UTF-8" becomes "pt_BR" and then "pt-BR", while "C.UTF-8" becomes "C" and so yields no
    // tag.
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
    // Completed here because this can be called with an environment that has no getVariable; one
    // already complete passes through unchanged.
    std::string lang = localeTag(firstLocaleValue(completed(environment)));
    // The leading "&" means the result is to be appended to a query that already has a parameter.
    // A locale of "de_DE.UTF-8" gives "&lang=de-DE", and no locale gives "&lang=en".
    std::string info = "&os=" + queryValue(os) + "&model=" + queryValue(model) +
                       "&lang=" + queryValue(lang.empty() ? "en" : lang);
    const std::string id = installationId(engine::FileUtils::getInstance().getWritablePath());
    if (!id.empty()) {
        // Needs no queryValue(): an id that passed isInstallationId() has nothing but hex digits.
        info += "&installid=" + id;
    }
    return info;
}

std::string DesktopHost::installationId(const std::string& directory) {
    if (directory.empty()) {
        return {};
    }
    const std::filesystem::path file = std::filesystem::path(directory) / kInstallationIdFile;
    std::string id = storedInstallationId(file);
    if (!id.empty()) {
        return id;
    }
    // Created whole or not at all, and never over another launch's: when several first
    // launches race, exactly one id lands and every launch reads that one.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string fresh = randomInstallationId() + "\n";
    bool existed = false;
    // `existed` tells two failures apart. A file already in place is read again, since another
    // launch may just have written it; any other failure, such as a read-only folder, goes on to
    // the log line below.
    if (!files.createFileExclusively(file.string(), fresh, &existed) && existed) {
        id = storedInstallationId(file);
        if (id.empty()) {
            // A damaged id file: a whole new one takes its place.
            files.writeFileAtomically(file.string(), fresh);
        }
    }
    if (id.empty()) {
        // Read back from the disk and not taken from `fresh`, so the id returned is the one the
        // next launch will find. If nothing could be stored the result is empty, not an id that
        // would change with each launch.
        id = storedInstallationId(file);
    }
    if (id.empty()) {
        engine::log("host: cannot keep an installation id in %s", directory.c_str());
    }
    return id;
}

std::string DesktopHost::shareClipboardText(const std::string& text, const std::string& link) {
    if (link.empty()) {
        return text;
    }
    // The newline goes in just when both parts are present; with both empty the result is empty.
    return text.empty() ? link : text + "\n" + link;
}

std::string DesktopHost::language() const {
    return localeTag(firstLocaleValue(environment_));
}

void DesktopHost::drawSplash(engine::Renderer& renderer) {
    if (splashShown_) {
        splash_.draw(renderer);
    }
}

void DesktopHost::registerMethods() {
    HostBridge& bridge = HostBridge::getInstance();
    // The splash stays up from here until the core calls removeImgView; registering again would
    // bring it back.
    splashShown_ = true;
    bridge.registerMethod(kActivity, "removeImgView", kVoid, [this](const HostArgs&) {
        splashShown_ = false;
        // The bridge has one function type for its methods, so those with a void signature return
        // an empty text.
        return std::string();
    });
    bridge.registerMethod(kActivity, "getLanguage", kText,
                          [this](const HostArgs&) { return language(); });
    bridge.registerMethod(kActivity, "getDeviceInfo", kText,
                          [this](const HostArgs&) { return deviceInfo(environment_); });
    // Text is read at 0, link at 2 and flag at 3; the text at 1 belongs to the signature but is
    // not read.
    bridge.registerMethod(kActivity, "shareTo", kShareSignature, [this](const HostArgs& args) {
        share(textArgument(args, 0), textArgument(args, 2), flagArgument(args, 3));
        return std::string();
    });
    bridge.registerMethod(kActivity, "setConfigParams", kConfigSignature,
                          [this](const HostArgs& args) {
                              configParams_ = textArgument(args, 0);
                              return std::string();
                          });
    bridge.registerMethod(kActivity, "playVungle", kVoid, [this](const HostArgs&) {
        playRewardedVideo();
        return std::string();
    });
    bridge.registerMethod(kActivity, "showScreenAd", kScreenAdSignature,
                          [this](const HostArgs& args) {
                              showInterstitial(textArgument(args, 0), textArgument(args, 1));
                              return std::string();
                          });
}

// Name and signature must match registerMethods() exactly. A method added there needs its line
// here, or the bridge would keep a lambda pointing at a destroyed host.
void DesktopHost::unregisterMethods() {
    HostBridge& bridge = HostBridge::getInstance();
    bridge.unregisterMethod(kActivity, "removeImgView", kVoid);
    bridge.unregisterMethod(kActivity, "getLanguage", kText);
    bridge.unregisterMethod(kActivity, "getDeviceInfo", kText);
    bridge.unregisterMethod(kActivity, "shareTo", kShareSignature);
    bridge.unregisterMethod(kActivity, "setConfigParams", kConfigSignature);
    bridge.unregisterMethod(kActivity, "playVungle", kVoid);
    bridge.unregisterMethod(kActivity, "showScreenAd", kScreenAdSignature);
}

void DesktopHost::share(const std::string& text, const std::string& link, bool timeline) {
    bool copied = environment_.copyToClipboard(shareClipboardText(text, link));
    engine::log("host: share to %s: %s", timeline ? "moments" : "a chat",
                copied ? "text and link copied to the clipboard" : "no clipboard");
    // The notice is an extra: if none can be created, the copy above still stands and the log has
    // told the outcome.
    if (NoticeOverlay* notice =
            NoticeOverlay::create(copied ? "Share text and link copied to the clipboard"
                                         : "Sharing is not available here")) {
        notice->show();
    }
}

void DesktopHost::reportVideo(bool watched) {
    // The game takes the result on its main thread, in a frame of its own.
    engine::Director::getInstance().getMainThreadQueue().post([watched] {
        HostBridge::getInstance().callNative(kNativeHelper, kVideoResult, watched ? "1" : "0");
    });
}

void DesktopHost::playRewardedVideo() {
    // Watched and Skipped report at once without showing anything, Never leaves the core without a
    // result, and Player goes on to the overlay below.
    switch (environment_.videoEnding) {
        case VideoEnding::Watched:
            reportVideo(true);
            return;
        case VideoEnding::Skipped:
            reportVideo(false);
            return;
        case VideoEnding::Never:
            engine::log("host: a rewarded video was asked for; it never ends in this run");
            return;
        case VideoEnding::Player:
            break;
    }
    RewardedVideoOverlay* video = RewardedVideoOverlay::create(&DesktopHost::reportVideo);
    // Without a screen the core still gets an answer, "not watched", and is not left waiting for
    // one.
    if (!video || !video->show()) {
        engine::log("host: no screen to play a rewarded video on");
        reportVideo(false);
    }
}

void DesktopHost::showInterstitial(const std::string& platform, const std::string& appId) {
    InterstitialOverlay* advert = InterstitialOverlay::create(platform + " advert for " + appId);
    // Unlike a rewarded video, an interstitial sends no result to the core, so a failure ends in
    // the log.
    if (!advert || !advert->show()) {
        engine::log("host: no screen to show an interstitial on");
    }
}

}  // namespace host
