/*
 * Implements the scene tree: ownership and order of children, transforms, the enter and exit life
 * cycle, and the walks that draw nodes and collect them for touches. Local transform, world
 * transform and subtree box are computed on first request and kept; setters only mark them stale,
 * so a burst of changes costs one computation. Entering resumes a node's callbacks and actions,
 * exiting pauses them, and cleanup discards them. Drawing starts at visit(), which passes
 * transform and opacity down and may skip a subtree, then goes through visitChildren() to draw().
 * The child walks rely on children_ staying sorted by z-order.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/action/ActionEntry.h"
#include "engine/backend/Renderer.h"
#include "engine/base/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The smallest rectangle around both. For (0, 0, 10, 10) and (20, 5, 10, 10) the far corner is
// (30, 15), which gives (0, 0, 30, 15): the gap between them is covered too.
Rect unionOf(const Rect& a, const Rect& b) {
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    return {minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX,
            std::max(a.getMaxY(), b.getMaxY()) - minY};
}

}  // namespace
namespace {

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}
ActionManager& actionManager() {
    return Director::getInstance().getActionManager();
}

struct SineCosine {
    float sine;
    float cosine;
};

// Of a clockwise turn, so of the angle -degrees. Exact at quarter turns: a mirrored or upright
// node keeps an exact box, and its borders still touch their neighbours'.
SineCosine clockwiseTurn(float degrees) {
    if (degrees == 0) {
        return {0, 1};
    }
    double quarters = degrees / 90.0;
    // The bound keeps the cast to an integer in range, and lets an infinite angle, which equals
    // its own floor, fall through to the general case.
    if (quarters == std::floor(quarters) && std::abs(quarters) < 1e9) {
        // Sine and cosine of 0, -90, -180 and -270 degrees. An angle of 450 is 5 quarters and
        // takes entry 1; -90 gives a remainder of -1, which is moved up to entry 3.
        constexpr SineCosine kQuarterTurns[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
        long long index = static_cast<long long>(quarters) % 4;
        return kQuarterTurns[index < 0 ? index + 4 : index];
    }
    double radians = -degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(std::sin(radians)), static_cast<float>(std::cos(radians))};
}

// Every node made and not yet destroyed, so that what a scene leaves behind can be counted.
std::size_t liveNodes = 0;

}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() {
    ++liveNodes;
}

std::size_t Node::getLiveNodeCount() {
    return liveNodes;
}

// Children may outlive this node when something else holds them, so their back pointers are
// cleared. They get no onExit() or cleanup() from here. Unscheduling matters because the callback
// made by scheduleUpdate() captures a bare pointer to the node.
Node::~Node() {
    --liveNodes;
    // A node is only destroyed once nothing holds it, but its callbacks may still be listed.
    scheduler().unscheduleAllForTarget(this);
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
}

bool Node::init() {
    return true;
}

// Keeps the z-order the child was given by setLocalZOrder() while it had no parent.
void Node::addChild(Node* child) {
    addChild(child, child ? child->localZOrder_ : 0);
}

// Ignores null and a child that still has a parent; to move a node, remove it first. Under a
// running node the child enters at once and is told right away that the transition is over, since
// no later call from the parent would tell it.
void Node::addChild(Node* child, int localZOrder) {
    if (!child || child->parent_) {
        return;
    }
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        // Set before the add, so that the child's onEnter() can already rely on its tag.
        child->tag_ = tag;
    }
    addChild(child, localZOrder);
}

// Links the child without any life cycle call. The world transform is dropped because a node
// without a parent may have cached one equal to its local transform. The child's own subtree box
// survives, being in the child's space; only the boxes from here upwards change.
void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival_++;
    child->parent_ = this;
    child->forgetWorldTransform();
    forgetSubtreeBox();
    // The first place after all siblings of equal or lower z-order: adding z 0 to children with z
    // -1, 0, 0, 2 inserts at index 3. The list stays sorted without a full sort.
    auto position =
        std::upper_bound(children_.begin(), children_.end(), localZOrder,
                         [](int z, const RefPtr<Node>& other) { return z < other->localZOrder_; });
    children_.insert(position, RefPtr<Node>(child));
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                         if (a->localZOrder_ != b->localZOrder_) {
                             return a->localZOrder_ < b->localZOrder_;
                         }
                         return a->orderOfArrival_ < b->orderOfArrival_;
                     });
}

// The child counts as newly arrived, so even with an unchanged z-order it moves in front of its
// equals. No cached box is dropped, since a union does not depend on the order of its parts.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        return;
    }
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival_++;
    sortChildren();
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// Expects a valid index. With `cleanup` false the actions and callbacks are only paused by
// onExit(), and carry on when the node is added to a running parent again.
void Node::detachChild(std::size_t index, bool cleanup) {
    // Held until the end of this call, and by the pool until the frame ends, so that a node
    // removing itself from inside its own callback stays valid while that callback returns.
    RefPtr<Node> child = children_[index];
    child->retain();
    child->autorelease();
    // Out of the list first: a removal repeated from the child's own onExit finds nothing.
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    forgetSubtreeBox();
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Cleared only after the exit and cleanup calls, which can therefore still reach the parent
    // and the scene. The world transform goes last, because those calls may have cached it again
    // under the old parent.
    child->parent_ = nullptr;
    child->forgetWorldTransform();
}

// Looks among direct children only; any other node, or null, is ignored.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Size is read afresh each round, as a child's exit callback may remove siblings. Taking the
    // last child first leaves the others in place.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// Direct children only. Where several share the tag, the one lowest in drawing order is returned,
// and kInvalidTag finds the first untagged child.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

// Climbs to the root, which need not be a scene: in a detached tree the cast yields null.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) {
        node = node->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformChanged();
    // Pictures are laid out in the content box.
    forgetSubtreeBox();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    transformChanged();
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    transformChanged();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    transformChanged();
}

void Node::setRotation(float degrees) {
    rotationX_ = degrees;
    rotationY_ = degrees;
    transformChanged();
}

void Node::setRotationSkewX(float degrees) {
    rotationX_ = degrees;
    transformChanged();
}

void Node::setRotationSkewY(float degrees) {
    rotationY_ = degrees;
    transformChanged();
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

// Only the ancestors' boxes depend on this flag. The node's own box is computed without looking at
// it and stays valid.
void Node::setVisible(bool visible) {
    if (visible != visible_) {
        forgetParentSubtreeBox();
    }
    visible_ = visible;
}

void Node::forgetSubtreeBox() {
    for (Node* node = this; node && node->subtreeBoxValid_; node = node->parent_) {
        node->subtreeBoxValid_ = false;
    }
}

void Node::forgetParentSubtreeBox() {
    if (parent_) {
        parent_->forgetSubtreeBox();
    }
}

bool Node::getSubtreeDrawnRect(Rect& rect) const {
    return cachedSubtreeBox(rect) == BoxState::Known;
}

// For Empty and Unknown the rectangle handed out has no meaning; callers must look at the state
// first.
Node::BoxState Node::cachedSubtreeBox(Rect& box) const {
    if (!subtreeBoxValid_) {
        subtreeBoxState_ = computeSubtreeBox(subtreeBox_, true);
        subtreeBoxValid_ = true;
    }
    box = subtreeBox_;
    return subtreeBoxState_;
}

// Joins the node's own rectangle with those of its visible children, each brought into this node's
// space. One Unknown part makes the whole Unknown, because a box that misses a picture could cull
// something still on screen. Children after that part may be left without a cached box; this does
// no harm, since their changes cannot make the result known.
Node::BoxState Node::computeSubtreeBox(Rect& box, bool useCaches) const {
    BoxState state = BoxState::Empty;
    auto include = [&](const Rect& part) {
        // The first part replaces the box instead of joining it, so whatever the caller's
        // rectangle held before cannot stretch the result.
        box = state == BoxState::Known ? unionOf(box, part) : part;
        state = BoxState::Known;
    };
    Rect own;
    if (getDrawnRect(own)) {
        include(own);
    } else if (drawsOutsideKnownRect()) {
        return BoxState::Unknown;
    }
    for (const auto& child : children_) {
        if (!child->visible_) {
            continue;
        }
        Rect part;
        BoxState childState =
            useCaches ? child->cachedSubtreeBox(part) : child->computeSubtreeBox(part, false);
        if (childState == BoxState::Unknown) {
            return BoxState::Unknown;
        }
        if (childState == BoxState::Known) {
            include(child->getNodeToParentTransform().applyToRect(part));
        }
    }
    return state;
}

// Empty and Unknown both answer false, and the subtree is then visited as usual. In checking mode
// the fresh box bypasses the descendants' caches too, as a stale one there would spoil the
// comparison.
bool Node::subtreeCulled(Renderer& renderer, const AffineTransform& transform) const {
    Rect box;
    BoxState state = cachedSubtreeBox(box);
    if (renderer.isCheckingSubtreeBoxes()) {
        Rect fresh;
        BoxState freshState = computeSubtreeBox(fresh, false);
        if (freshState != state || (state == BoxState::Known && !(fresh == box))) {
            // Some class changed its picture without drawnRectChanged(): draw the subtree.
            renderer.countStaleSubtreeBox();
            log("stale subtree box on node '%s'", name_.c_str());
            return false;
        }
    }
    return state == BoxState::Known && !renderer.mayShow(transform, box);
}

void Node::forgetWorldTransform() {
    if (!worldTransformValid_) {
        return;
    }
    worldTransformValid_ = false;
    for (const auto& child : children_) {
        child->forgetWorldTransform();
    }
}

// Scales, turns, then shifts so that the anchor lands on the position. Example: size 100 by 40,
// anchor (0.5, 0.5), position (200, 100), y skew 180. Then a is -1 and d is 1, tx is 200 + 50 =
// 250 and ty is 100 - 20 = 80; the left edge maps to x 250 and the right edge to 150, a mirror
// image about the same centre.
AffineTransform Node::getNodeToParentTransform() const {
    if (localTransformValid_) {
        return localTransform_;
    }
    // The x axis turns by the y skew and the y axis by the x skew; equal skews are a rotation.
    SineCosine xAxis = clockwiseTurn(rotationY_);
    SineCosine yAxis = clockwiseTurn(rotationX_);
    AffineTransform t;
    t.a = xAxis.cosine * scaleX_;
    t.b = xAxis.sine * scaleX_;
    t.c = -yAxis.sine * scaleY_;
    t.d = yAxis.cosine * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    localTransform_ = t;
    localTransformValid_ = true;
    return t;
}

// Asking the parent first fills the caches from the root down. forgetWorldTransform() depends on
// this: a cached node below an uncached parent would be missed by its early return.
AffineTransform Node::getNodeToWorldTransform() const {
    if (!worldTransformValid_) {
        worldTransform_ = parent_
                              ? parent_->getNodeToWorldTransform().after(getNodeToParentTransform())
                              : getNodeToParentTransform();
        worldTransformValid_ = true;
    }
    return worldTransform_;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Covers the content size only: children and pictures reaching beyond it are left out.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Multiplies fractions up to the root: 128 under a parent of 128 gives about 0.252, so 64.
// Rounding happens once, at the end, so deep trees do not lose a step per level.
uint8_t Node::getDisplayedOpacity() const {
    float opacity = opacity_ / 255.0f;
    for (const Node* p = parent_; p; p = p->parent_) {
        opacity *= p->opacity_ / 255.0f;
    }
    return static_cast<uint8_t>(std::lround(opacity * 255.0f));
}

// The flag is set before the children are walked, so a child added meanwhile enters through
// addChild(); the check on running_ then keeps it from entering twice. The parent check skips
// those removed meanwhile, which the copied list keeps alive.
void Node::onEnter() {
    running_ = true;
    resume();
    // Copied: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

// The flag falls before the children exit, so that a node added here by one of their callbacks is
// not entered.
void Node::onExit() {
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children = children_;
    for (const auto& child : children) {
        child->cleanup();
    }
}

Action* Node::runAction(Action* action) {
    // A node paused by pause() holds new actions too, even when it had none before.
    actionManager().addAction(action, this, !running_ || scheduler().isTargetPaused(this));
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

bool Node::areActionsPaused() const {
    return actionEntry_ && actionEntry_->paused;
}

// Paused when scheduled outside a running scene; the resume() in onEnter() starts it.
void Node::schedule(SchedulerCallback callback, float interval, const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0,
                         !running_, key);
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, this);
}

void Node::scheduleUpdate() {
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

void Node::update(float) {}

void Node::pause() {
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// Takes the parent's transform as an argument rather than from the world cache, so drawing follows
// whatever transform the caller passes. A hidden node ends the walk for its whole subtree.
void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!visible_) {
        return;
    }
    renderer.countVisit();
    AffineTransform transform = parentTransform.after(getNodeToParentTransform());
    if (cullsSubtree_ && renderer.isCulling() && subtreeCulled(renderer, transform)) {
        renderer.countCulled();
        renderer.countSubtreeCulled();
        return;
    }
    float opacity = parentOpacity * (opacity_ / 255.0f);
    visitChildren(renderer, transform, opacity);
}

// Culls this one picture, not the children. A node without a known rectangle is drawn regardless.
void Node::drawUnlessCulled(Renderer& renderer, const AffineTransform& transform, float opacity) {
    Rect drawn;
    if (renderer.isCulling() && getDrawnRect(drawn) && !renderer.mayShow(transform, drawn)) {
        renderer.countCulled();
        return;
    }
    draw(renderer, transform, opacity);
}

bool Node::getDrawnRect(Rect&) const {
    return false;
}

// Children with negative z-order are drawn behind this node's picture, the rest in front. With z
// -1, 0 and 2 the order is -1, the node itself, 0, 2. The second loop continues from the same
// index, which works only because the list is sorted.
void Node::visitChildren(Renderer& renderer, const AffineTransform& transform, float opacity) {
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visit(renderer, transform, opacity);
    }
    drawUnlessCulled(renderer, transform, opacity);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, transform, opacity);
    }
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

// Must keep the same order as visitChildren(), so that the last node listed is the one drawn on
// top. Hidden nodes are left out with their subtrees, but culling plays no part here.
void Node::visitForEvents(std::vector<Node*>& order) {
    if (!visible_) {
        return;
    }
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        children_[i]->visitForEvents(order);
    }
    order.push_back(this);
    for (; i < children_.size(); ++i) {
        children_[i]->visitForEvents(order);
    }
}

}  // namespace engine
