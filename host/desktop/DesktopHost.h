#pragma once

#include <functional>
#include <string>

#include "host/desktop/DesktopSplash.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace host {

// The desktop stand-in for the phone's host application. It registers the AppActivity methods
// the game calls and answers them with desktop services: a splash in the window until the game
// takes it down, the locale as the language, a device description, sharing by the clipboard, a
// rewarded video the player can watch or skip, and an interstitial with a close button. The
// video's result reaches the game through the native callback, on the main thread.
class DesktopHost {
public:
    static constexpr const char* kActivity = "AppActivity";
    static constexpr const char* kNativeHelper = "JniTestHelper";
    static constexpr const char* kVideoResult = "setShowVideoIsSucess";

    // How a rewarded video ends: shown to the player, or answered at once (headless runs).
    enum class VideoEnding { Player, Watched, Skipped, Never };

    struct Environment {
        // Locale variables, first set wins: LC_ALL, LC_MESSAGES, LANG (e.g. "zh_TW.UTF-8").
        // Unset: the process's environment.
        std::function<std::string(const char*)> getVariable;
        // Where shared text goes. Unset: nowhere, and sharing says it is not available. The
        // desktop executable hands in the window's clipboard, so the host itself needs no SDL.
        std::function<bool(const std::string&)> copyToClipboard;
        VideoEnding videoEnding = VideoEnding::Player;
    };

    DesktopHost();
    explicit DesktopHost(Environment environment);
    // Takes its methods off the bridge.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers every AppActivity method on the bridge.
    void registerMethods();
    void unregisterMethods();

    bool isSplashShown() const { return splashShown_; }
    // Draws the splash over a frame while it is shown.
    void drawSplash(engine::Renderer& renderer);
    // The last config-params string the game handed over.
    const std::string& getConfigParams() const { return configParams_; }

    // A locale variable's value as a tag such as "zh-TW"; empty for "", "C" and "POSIX".
    static std::string localeTag(const std::string& localeValue);
    // "&os=...&model=...&lang=...&installid=...": a query fragment of "&"-introduced pairs. The
    // installation id is kept in the engine's writable directory (the game's data directory).
    static std::string deviceInfo(const Environment& environment);
    // A random id made on first use and kept in the directory, so the web API can tell this
    // installation's reports apart from others; empty when it cannot be kept there.
    static std::string installationId(const std::string& directory);
    // The text that sharing copies: the share text, then the link on a line of its own.
    static std::string shareClipboardText(const std::string& text, const std::string& link);

private:
    std::string language() const;
    void share(const std::string& text, const std::string& link, bool timeline);
    void playRewardedVideo();
    void showInterstitial(const std::string& platform, const std::string& appId);
    static void reportVideo(bool watched);

    Environment environment_;
    bool splashShown_ = true;
    std::string configParams_;
    DesktopSplash splash_;
};

}  // namespace host
