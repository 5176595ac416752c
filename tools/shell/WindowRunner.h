#pragma once

#include <memory>

#include "engine/base/Application.h"

struct LaunchOptions;
namespace engine {
class SdlBackend;
}  // namespace engine
namespace host {
class DesktopHost;
}  // namespace host

// The game in a desktop window: opens the window with the host's splash on it, installs the
// window's services (sound, screen capture, the URL opener), hands the window to the launch as
// its view and runs the frame loop until the window closes or the command line's time is up.
// Escape closes the popup or pause screen on top, or else presses the battle's pause button.
class WindowRunner {
public:
    explicit WindowRunner(host::DesktopHost& desktop);
    // Takes the window's services away again.
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // False, with the reason on stderr, when no window can be opened.
    bool open();
    // Hands the opened window to the launch, once.
    engine::Application::ViewFactory viewFactory();
    // Runs frames after the launch; returns the exit status.
    int run(const LaunchOptions& options);

    // What Escape does: closes the popup or pause screen on top; with none, presses the pause
    // button.
    static void pressEscape();
    // Taps the battle's pause button, as the player would, when the battle's HUD is up; whatever
    // lies over the button takes the tap instead.
    static void pressPauseButton();

private:
    void installServices();

    host::DesktopHost& desktop_;
    std::unique_ptr<engine::SdlBackend> window_;
    // The window after the launch took it; the application owns it then.
    engine::SdlBackend* view_ = nullptr;
};
