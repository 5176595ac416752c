#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

namespace host {

// Opens web addresses with the desktop's opener program. Only absolute http and https addresses
// are handed on; anything else is logged and refused. The address goes to the program as its one
// argument, never through a shell, so nothing in it is ever run.
class DesktopUrlOpener : public engine::UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    // Whether the opener program was started with the address.
    bool openURL(const std::string& url) override;
    // "http://" or "https://" (any case), a host name, IPv4 or bracketed IPv6 address with an
    // optional port, and no control characters.
    static bool isOpenableAddress(const std::string& url);

    // Waits until every opener started so far has finished.
    void waitForOpeners();

private:
    void reapFinishedOpeners();

    std::string program_;
    std::vector<pid_t> openers_;
};

}  // namespace host
