#pragma once

#include <memory>

namespace engine {
class Node;
}  // namespace engine

// The promotional-screen controller's moments in a battle: after each finished battle it may
// show an advert, or a popup over `hud`, chosen from the count of battles finished in this run.
// Until the controller is installed, the recording implementation only notes the counts.
class PromotionScreens {
public:
    virtual ~PromotionScreens() = default;

    static PromotionScreens& getInstance();
    static void setInstance(std::unique_ptr<PromotionScreens> promotions);

    virtual void battleFinished(engine::Node& hud, int finishedBattles) = 0;
};
