#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// Holds menu items and turns touches into their presses. A touch that begins on an enabled,
// shown item is claimed and swallowed: the item shows itself selected while the finger stays on
// it and fires when the finger lifts there (or at once, for items that act on the press). Touches
// that miss every item pass on. The menu covers the screen from its position, at the origin by
// default, so items are placed in screen points.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);

    using Node::init;
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;

    Menu() = default;

protected:
    ~Menu() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The topmost touchable item under the point, or null.
    MenuItem* itemAt(const Vec2& worldPoint) const;
    // Whether the pressed item may still fire: still this menu's and still touchable.
    bool pressedItemIsLive() const;
    void releasePressedItem();

    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> pressedItem_;
    bool enabled_ = true;
};

}  // namespace engine
