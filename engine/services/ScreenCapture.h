#pragma once

#include <memory>
#include <string>

namespace engine {

// Saves what is on the screen as a PNG file.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    static ScreenCapture& getInstance();
    static void setInstance(std::unique_ptr<ScreenCapture> capture);

    // Whether the file was written.
    virtual bool capture(const std::string& path) = 0;
};

}  // namespace engine
