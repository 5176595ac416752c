#pragma once

#include "ui/ScreenNavigation.h"

// Headless navigation: counts the requests and leaves the running scene as it is.
class RecordingScreenNavigation : public ScreenNavigation {
public:
    void goToLevelSelection() override;

    int levelSelectionRequests = 0;
};
