#pragma once

#include "engine/services/ScreenCapture.h"

namespace engine {

class SdlBackend;

// Draws the running scene once more, as the director would, reads the window's pixels before they
// are shown and writes them as a PNG file. The backend is not owned and must outlive the capture.
class SdlScreenCapture : public ScreenCapture {
public:
    explicit SdlScreenCapture(SdlBackend& backend) : backend_(backend) {}

    bool capture(const std::string& path) override;

private:
    SdlBackend& backend_;
};

}  // namespace engine
