#pragma once

#include <string>

#include "host/desktop/HostOverlay.h"

namespace engine {
class MenuItemSprite;
}  // namespace engine

namespace host {

// The desktop's interstitial advert: a full-screen panel naming the advert until the player
// closes it.
class InterstitialOverlay : public HostOverlay {
public:
    static InterstitialOverlay* create(const std::string& description);
    using HostOverlay::init;
    bool init(const std::string& description);

    engine::MenuItemSprite* getCloseButton() const { return closeButton_; }

    InterstitialOverlay() = default;

protected:
    ~InterstitialOverlay() override;

private:
    engine::MenuItemSprite* closeButton_ = nullptr;
};

}  // namespace host
