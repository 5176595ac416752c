#pragma once

#include <string>

// Told which button of a popup was pressed, with the tag its opener gave it.
class PopWinLayerDelegate {
public:
    virtual void popWinLayerOK(std::string tag) = 0;
    virtual void popWinLayerCancel(std::string tag) = 0;
    virtual ~PopWinLayerDelegate() = default;
};
