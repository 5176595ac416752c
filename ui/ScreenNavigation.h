#pragma once

#include <memory>

// Where the screens over the battle lead away to. The screens sit below the scenes they lead to,
// so the scenes' side installs the navigation that changes scene; until then, the recording
// implementation only notes what was asked.
class ScreenNavigation {
public:
    virtual ~ScreenNavigation() = default;

    static ScreenNavigation& getInstance();
    static void setInstance(std::unique_ptr<ScreenNavigation> navigation);

    // Leaves for level selection (the scene changes at the next frame).
    virtual void goToLevelSelection() = 0;
};
