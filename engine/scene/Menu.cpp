/*
 * Follows one touch at a time from its start to its end and turns it into calls on a child item.
 * The listener is built once in init and registered in onEnter; pressedItem_ carries the state
 * between its callbacks, and is emptied when the touch ends, is cancelled or the menu leaves the
 * scene.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createAutoreleased<Menu>();
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

Menu::~Menu() = default;

bool Menu::init() {
    return init(std::vector<MenuItem*>{});
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWinSize());
    for (MenuItem* item : items) {
        addChild(item);
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The callbacks capture a plain pointer: the menu owns the listener, so a counted reference
    // here would form a cycle and neither would be freed.
    listener_->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    return true;
}

void Menu::onEnter() {
    Node::onEnter();
    // Registered on every entry: a removal with clean-up drops the menu's listeners.
    if (!listener_->isRegistered()) {
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
    }
}

void Menu::onExit() {
    releasePressedItem();
    Node::onExit();
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Later children draw over earlier ones, so they are asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isTouchable() && item->hitTest(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::pressedItemIsLive() const {
    return pressedItem_ && pressedItem_->getParent() == this && pressedItem_->isTouchable();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while an item is held, so the first touch keeps its item.
    if (pressedItem_ || !enabled_ || !isVisibleInTree()) {
        return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) {
        return false;
    }
    pressedItem_ = item;
    item->selected();
    if (item->activatesOnPress()) {
        // The callback may remove this menu, so a reference holds it until the handler is done.
        RefPtr<Menu> keepAlive(this);
        item->activate();
    }
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    // An item that acts on the press stays selected wherever the finger goes, until the touch
    // ends.
    if (!pressedItemIsLive() || pressedItem_->activatesOnPress()) {
        return;
    }
    bool inside = pressedItem_->hitTest(touch->getLocation());
    if (inside && !pressedItem_->isSelected()) {
        pressedItem_->selected();
    } else if (!inside && pressedItem_->isSelected()) {
        pressedItem_->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    RefPtr<Menu> keepAlive(this);
    // Emptied before the callback runs: if that removes the menu, onExit finds no pressed item and
    // does not unselect it a second time.
    RefPtr<MenuItem> item = std::move(pressedItem_);
    if (!item) {
        return;
    }
    item->unselected();
    bool fires = !item->activatesOnPress() && item->getParent() == this && item->isTouchable() &&
                 item->hitTest(touch->getLocation());
    if (fires) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    releasePressedItem();
}

void Menu::releasePressedItem() {
    if (RefPtr<MenuItem> item = std::move(pressedItem_)) {
        item->unselected();
    }
}

}  // namespace engine
