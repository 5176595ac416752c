#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// A pressable area of a menu (or of a page view's page), centred on its position by default. It
// is hit where its box (0, 0, content size) lies under the touch, whatever it draws: an item with
// opacity 0 or no picture still takes touches. The callback gets the item as its sender.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(Callback callback = {});

    using Node::init;
    bool init(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // Fires on the press itself rather than on the release.
    void setActivateOnPress(bool onPress) { activateOnPress_ = onPress; }
    bool activatesOnPress() const { return activateOnPress_; }

    // The press shows; the release (or the press, see above) activates.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Calls the callback when enabled. The item and whatever holds it may be removed from inside
    // the callback; the item stays valid until the call returns.
    void activate();

    // Whether a point in world space falls inside the item's box.
    bool hitTest(const Vec2& worldPoint) const;
    // Whether a touch may land on the item: enabled and shown, up to the root.
    bool isTouchable() const { return enabled_ && isVisibleInTree(); }

    MenuItem() = default;

protected:
    ~MenuItem() override;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool activateOnPress_ = false;
};

}  // namespace engine
