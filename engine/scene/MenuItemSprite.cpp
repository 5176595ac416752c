/*
 * Keeps up to three pictures as children and shows one of them at a time. The setters go through
 * replaceImage, which keeps the slots and the child list in step; that and each change of state
 * end in updateShownImage, which picks the picture anew.
 */
#include "engine/scene/MenuItemSprite.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

MenuItemSprite::~MenuItemSprite() = default;

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::init(std::move(callback))) {
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (image == slot) {
        return;
    }
    // A picture held elsewhere cannot become a child here; taking it would only observe it.
    if (image && image->getParent() && image->getParent() != this) {
        log("MenuItemSprite: a picture that belongs to another node was not taken");
        return;
    }
    // The slot changes before the old picture is looked up. With A as both normal and selected,
    // setting selected to B leaves A in normal_, so A stays a child.
    RefPtr<Node> old = std::exchange(slot, RefPtr<Node>(image));
    // One picture may serve several states; it leaves only when no state shows it any more.
    if (old && !holdsImage(old.get())) {
        removeChild(old.get(), true);
    }
    // A picture that already serves another state here is a child already and is not added twice.
    if (image && !image->getParent()) {
        // The pictures fill the item's box from its corner.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        image->setColor(getColor());
        addChild(image);
    }
    updateShownImage();
}

bool MenuItemSprite::holdsImage(const Node* image) const {
    return normal_ == image || selected_ == image || disabled_ == image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Null leaves the size as it was. Setting the same picture again still reads its size anew,
    // although replaceImage returns early.
    if (image) {
        setContentSize(image->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
}

Node* MenuItemSprite::getShownImage() const {
    if (!isEnabled() && disabled_) {
        return disabled_.get();
    }
    // A disabled item without a disabled picture falls through to the normal one, even while
    // selected.
    if (isEnabled() && isSelected() && selected_) {
        return selected_.get();
    }
    return normal_.get();
}

void MenuItemSprite::updateShownImage() {
    Node* shown = getShownImage();
    // All are hidden before one is shown, since slots may share a picture: hiding the unused slots
    // afterwards could hide the shown one too.
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (image) {
            image->setVisible(false);
        }
    }
    if (shown) {
        shown->setVisible(true);
    }
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateShownImage();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    // Pictures set later take this colour in replaceImage.
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (image) {
            image->setColor(color);
        }
    }
}

}  // namespace engine
