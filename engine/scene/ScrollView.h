#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// A window of `viewSize` onto a larger container that the finger drags. What is added to the
// scroll view goes into the container; the content offset is the container's position and stays
// within the bounds (the container never uncovers the view's edges; there is no bounce), so the
// offset runs from view - content up to 0 on each axis. Drawing of the content is clipped to the
// view. The touch listener claims touches that begin inside the view without swallowing them by
// default, so a layer on the content and the scroll view both see one drag.
class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // Without a container, an empty one is made.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    using Node::init;
    bool init(const Size& viewSize, Node* container);

    void setViewSize(const Size& viewSize);
    const Size& getViewSize() const { return viewSize_; }
    // The size of the scrolled content; it is the container's size too.
    void setContentSize(const Size& size) override;
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Node* getContainer() const { return container_.get(); }

    // Moves the content at once, kept within bounds; stops a running animation.
    void setContentOffset(const Vec2& offset);
    // Moves the content there over `seconds`, easing out, landing exactly on the (bounded) goal.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {}; }
    bool isDragging() const { return dragging_; }
    bool isAnimating() const;

    void setTouchEnabled(bool enabled);
    void setSwallowTouches(bool swallow);
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool isClippingToBounds() const { return clipping_; }
    // Whether a world point lies inside the view.
    bool isInsideView(const Vec2& worldPoint) const;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;

    void onEnter() override;

    ScrollView() = default;

protected:
    ~ScrollView() override;
    void visitChildren(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

private:
    Vec2 bounded(const Vec2& offset) const;
    void placeContainer(const Vec2& offset);
    void stepAnimation(float dt);
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);

    RefPtr<Node> container_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool clipping_ = true;
    bool dragging_ = false;

    struct Animation {
        Vec2 from;
        Vec2 to;
        double duration = 0;
        double elapsed = 0;
    };
    Animation animation_;
};

}  // namespace engine
