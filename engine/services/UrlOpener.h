#pragma once

#include <memory>
#include <string>

namespace engine {

// Opens an address with the system's handler for it. Implementations never go through a shell.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    static UrlOpener& getInstance();
    static void setInstance(std::unique_ptr<UrlOpener> opener);

    // Whether the address was handed on.
    virtual bool openURL(const std::string& url) = 0;
};

}  // namespace engine
