#pragma once

#include <string>

#include "engine/base/Application.h"

// The application delegate: the launch sequence and the background and foreground handlers.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Opens storage, progress and sound, then starts the server client and hands over the key.
    void initApp();
    // Hands the texture-archive key to the engine.
    void preLoadSource();
    // Asks the host to take down its launch image.
    void removeWelcomeBg();
    // The battle's screens, and the scenes they lead to, are the game's own from here on.
    void installScreens();
    // The game's name in the player's language, as the window shows it.
    static std::string windowTitle();

private:
    void setUpView();
};
