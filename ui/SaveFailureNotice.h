#pragma once

#include <string>

namespace engine {
class Node;
}

// Tells the player, once each time saving starts to fail (full disk, read-only data folder),
// that progress cannot be saved: one line of text along the top of whatever screen is showing,
// fading out after a few seconds. It covers no button, asks for no tap and pauses nothing; the
// game goes on with its values in memory. When saving works again and later fails again, the
// player is told again.
class SaveFailureNotice {
public:
    static constexpr int kTag = 0x5AFE;
    static constexpr float kShownSeconds = 4.0f;
    static constexpr float kFadeSeconds = 1.0f;

    // Listens to the settings store; call once at launch, before the first write.
    static void install();
    // Shows the notice on the running scene, or on the first scene that runs.
    static void show();
    static std::string getText();

private:
    static engine::Node* createNotice();
};
