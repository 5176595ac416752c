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
// The window's keys go to the game's hot keys (HotKeys).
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

private:
    void installServices();

    host::DesktopHost& desktop_;
    std::unique_ptr<engine::SdlBackend> window_;
    // The window after the launch took it; the application owns it then.
    engine::SdlBackend* view_ = nullptr;
};
