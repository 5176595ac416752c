#pragma once

#include "engine/base/EventListenerGroup.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class MenuItemSprite;
}  // namespace engine
namespace GameEvents {
struct NextWaveWaiting;
}  // namespace GameEvents

// The HUD's button that calls a waiting wave at once, with the bonus it would pay now. It shows
// only while the spawner says a wave waits; a tap on it is a tap like any other, so recordings
// and replays hold the call.
class EarlyCallButton : public engine::Node {
public:
    static EarlyCallButton* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void nextWaveWaitingEvent(const GameEvents::NextWaveWaiting& event);
    void toCallWave();

    bool isShown() const;
    int getShownBonus() const { return bonus_; }
    engine::MenuItemSprite* getButton() const { return button_; }
    engine::Label* getBonusLabel() const { return bonusLabel_; }

    EarlyCallButton() = default;

protected:
    ~EarlyCallButton() override;

private:
    int bonus_ = 0;
    engine::MenuItemSprite* button_ = nullptr;  // in a child menu
    engine::Label* bonusLabel_ = nullptr;       // a child
    engine::EventListenerGroup listeners_;
};
