#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item drawn with a picture per state: normal, selected (while pressed) and disabled. A
// state without its own picture shows the normal one. The item is as large as its normal
// picture, and its colour tints all three.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  Callback callback = {});

    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    // The picture the item shows now.
    Node* getShownImage() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void setColor(const Color3B& color) override;

    MenuItemSprite() = default;

protected:
    ~MenuItemSprite() override;

private:
    // Puts `image` in the place of `slot` among the children.
    void replaceImage(RefPtr<Node>& slot, Node* image);
    bool holdsImage(const Node* image) const;
    void updateShownImage();

    // Children of this item, held here too so that a picture taken away by hand stays valid.
    RefPtr<Node> normal_;
    RefPtr<Node> selected_;
    RefPtr<Node> disabled_;
};

}  // namespace engine
