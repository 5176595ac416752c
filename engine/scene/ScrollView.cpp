/*
 * Moves a container node behind a view rectangle. The scroll offset has no field of its own: it is
 * the container's position, and drags, calls and animation steps all change it through
 * placeContainer(), which keeps it in bounds. Children added to the view go to the container, and
 * drawing is clipped to the view rectangle unless clipping is off. A timed scroll runs as one
 * scheduled callback, which setting an offset directly stops.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>

#include "engine/action/ActionInterval.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"

namespace engine {
namespace {

constexpr char kAnimationKey[] = "ScrollView.contentOffset";

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

ScrollView::~ScrollView() = default;

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Node::init()) {
        return false;
    }
    container_ = container ? container : Node::create();
    // The overload that does not pass through this view's own addChild, which feeds the container.
    Node::addChild(container_.get(), 0);
    viewSize_ = viewSize;
    // Needs container_ and viewSize_ in place, since the override below bounds the container's
    // offset with both. The node's own size thus becomes the content's, not the view's.
    setContentSize(container_->getContentSize());

    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch*) { dragging_ = false; };
    listener_->onTouchCancelled = [this](Touch*) { dragging_ = false; };
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    // Registered on every entry: a removal with clean-up drops the view's listeners.
    if (!listener_->isRegistered()) {
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
    }
}

void ScrollView::setViewSize(const Size& viewSize) {
    viewSize_ = viewSize;
    // Placing the container at its own offset bounds it again, as the new view size may have moved
    // the limits.
    placeContainer(getContentOffset());
}

void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // There is no container until init() has set one; before that only the node's own size
    // changes.
    if (container_) {
        container_->setContentSize(size);
        placeContainer(getContentOffset());
    }
}

// The offset that brings the content's far edge to the view's far edge: a view 400 wide over
// content 1120 wide gives -720. Content smaller than the view gives 0, not a positive offset. The
// container's scale counts, so zoomed content scrolls further.
Vec2 ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    return {std::min(0.0f, viewSize_.width - content.width * container_->getScaleX()),
            std::min(0.0f, viewSize_.height - content.height * container_->getScaleY())};
}

Vec2 ScrollView::bounded(const Vec2& offset) const {
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

void ScrollView::placeContainer(const Vec2& offset) {
    container_->setPosition(bounded(offset));
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ScrollView::setContentOffset(const Vec2& offset) {
    // Without this the next animation step would overwrite the offset set here.
    unschedule(kAnimationKey);
    placeContainer(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Bounded before the comparison, so a request beyond the edge made while already at the edge
    // starts no animation.
    Vec2 goal = bounded(offset);
    if (seconds <= 0 || goal == getContentOffset()) {
        setContentOffset(goal);
        return;
    }
    animation_ = {getContentOffset(), goal, seconds, 0};
    schedule([this](float dt) { stepAnimation(dt); }, 0, kAnimationKey);
}

bool ScrollView::isAnimating() const {
    return isScheduled(kAnimationKey);
}

void ScrollView::stepAnimation(float dt) {
    animation_.elapsed += dt;
    // The margin ends the scroll when summed frame times fall just short of the duration. The last
    // step sets the goal itself, which also unschedules this callback.
    if (animation_.elapsed + ActionInterval::kTimeMargin >= animation_.duration) {
        setContentOffset(animation_.to);
        return;
    }
    double t = animation_.elapsed / animation_.duration;
    // Fast at first, slowing towards the goal: at half the time, 1 - 0.5 * 0.5 = 0.75 of the way
    // is done.
    auto eased = static_cast<float>(1 - (1 - t) * (1 - t));
    placeContainer(animation_.from + (animation_.to - animation_.from) * eased);
}

void ScrollView::setTouchEnabled(bool enabled) {
    listener_->setEnabled(enabled);
    if (!enabled) {
        // A flag left set would make onTouchBegan() refuse later touches.
        dragging_ = false;
    }
}

void ScrollView::setSwallowTouches(bool swallow) {
    listener_->setSwallowTouches(swallow);
}

// Tests against viewSize_, because the node's content size is that of the whole scrolled content.
bool ScrollView::isInsideView(const Vec2& worldPoint) const {
    return Rect(0, 0, viewSize_.width, viewSize_.height)
        .containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (dragging_ || !isVisibleInTree() || !isInsideView(touch->getLocation())) {
        return false;
    }
    dragging_ = true;
    // Keeps the offset but stops a running animation, so the content halts under the finger.
    setContentOffset(getContentOffset());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_) {
        return;
    }
    // Both points are converted to node space before subtracting, so the content keeps pace with
    // the finger when the view is scaled.
    Vec2 delta =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::Horizontal) {
        delta.y = 0;
    } else if (direction_ == Direction::Vertical) {
        delta.x = 0;
    }
    placeContainer(getContentOffset() + delta);
}

// The child's parent is the container, not this view, so its position scrolls with the content.
void ScrollView::addChild(Node* child) {
    container_->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    container_->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    container_->addChild(child, localZOrder, tag);
}

void ScrollView::visitChildren(Renderer& renderer, const AffineTransform& transform,
                               float opacity) {
    if (!clipping_) {
        Node::visitChildren(renderer, transform, opacity);
        return;
    }
    // The clip covers only the child walk and must be undone after it, or nodes drawn later would
    // be cut too.
    renderer.clip(transform.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Node::visitChildren(renderer, transform, opacity);
    renderer.unclip();
}

}  // namespace engine
