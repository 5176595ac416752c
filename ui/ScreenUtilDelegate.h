#pragma once

#include <string>

#include "ui/PopWinInfo.h"

// A screen that lays the promotional-screen controller's popups over itself.
class ScreenUtilDelegate {
public:
    virtual ~ScreenUtilDelegate() = default;
    virtual void screenUtilShowPopWin(PopWinInfo info, std::string tag) = 0;
};
