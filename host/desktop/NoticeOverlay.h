#pragma once

#include <string>

#include "host/desktop/HostOverlay.h"

namespace host {

// A short line of text near the bottom of the screen that fades away by itself; the game goes on
// being touched under it.
class NoticeOverlay : public HostOverlay {
public:
    static constexpr double kShownSeconds = 2.0;
    static constexpr double kFadeSeconds = 0.5;

    static NoticeOverlay* create(const std::string& text);
    using HostOverlay::init;
    bool init(const std::string& text);

    NoticeOverlay() = default;

protected:
    ~NoticeOverlay() override;
    void tick(float dt) override;
};

}  // namespace host
