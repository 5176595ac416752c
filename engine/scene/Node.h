#pragma once

#include <string>
#include <vector>

#include "engine/base/Scheduler.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Action;
class ActionManager;
struct ActionEntry;
class Renderer;
class Scene;

// An element of the scene tree. A parent holds its children, ordered by local z-order and then by
// the order they were added. Position is the anchor point's place in the parent's space; rotation
// is clockwise in degrees. While a node is not part of a running scene its callbacks and actions
// are paused.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    // Nodes made and not yet destroyed, in the whole process.
    static std::size_t getLiveNodeCount();
    virtual bool init();

    // Tree.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // The scene this node belongs to, or null.
    Scene* getScene() const;

    // Geometry.
    // Inline: every walking monster moves every frame, and most moves find nothing cached to
    // forget.
    virtual void setPosition(const Vec2& position) {
        position_ = position;
        transformChanged();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotationX_; }
    // Separate clockwise rotations of the node's y axis (x skew) and x axis (y skew): a y skew of
    // 180 mirrors the node left to right.
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationX_; }
    float getRotationSkewY() const { return rotationY_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Whether this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // The node's rectangle (0, 0, content size) in its parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // Colour tints the node's own picture or text; opacity also reaches its children.
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // The opacity after the ancestors' opacities are applied.
    uint8_t getDisplayedOpacity() const;

    // Life cycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and callbacks and removes scene-graph listeners, here and in the subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    // Whether the action manager holds this node's actions paused; false while it has none.
    bool areActionsPaused() const;

    // Callbacks. Keys name a callback within this node.
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt);
    void pause();
    void resume();

    // Drawing. A node whose own picture lies outside the renderer's visible area is not drawn
    // (see Renderer); its children are still visited.
    void visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& transform, float opacity);
    // The node-space rectangle that draw() covers, for culling; false when it is not known, and
    // the node is then always drawn.
    virtual bool getDrawnRect(Rect& rect) const;
    // Opt-in, for nodes with a few children that move together (a unit with its parts): while the
    // box of this node's subtree lies wholly outside the visible area, the visit skips the whole
    // subtree. The box is computed from the pictures in the subtree and kept until one of them
    // moves, changes or leaves, so it holds whatever the subtree does.
    void setCullsSubtree(bool culls) { cullsSubtree_ = culls; }
    bool cullsSubtree() const { return cullsSubtree_; }
    // The node-space box of this node's picture and its visible descendants' pictures; false when
    // one of them has no known rectangle, or there is no picture at all.
    bool getSubtreeDrawnRect(Rect& rect) const;

    // Listeners drawn in this order receive touches top first; see EventDispatcher.
    virtual void visitForEvents(std::vector<Node*>& order);

    Node();

protected:
    ~Node() override;

    // Children drawn from this node's own draw (clipping) can override the child walk.
    virtual void visitChildren(Renderer& renderer, const AffineTransform& transform, float opacity);
    void sortChildren();
    // draw(), unless the renderer culls this node's picture.
    void drawUnlessCulled(Renderer& renderer, const AffineTransform& transform, float opacity);
    // A node whose getDrawnRect() answer changes other than with its content size calls this.
    void drawnRectChanged() { forgetSubtreeBox(); }
    // True for a node whose draw() may submit a picture that getDrawnRect() does not describe;
    // its subtree's box is then unknown. A node that draws nothing needs no override.
    virtual bool drawsOutsideKnownRect() const { return false; }

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void transformChanged() {
        localTransformValid_ = false;
        if (worldTransformValid_) {
            forgetWorldTransform();
        }
        if (parent_ && parent_->subtreeBoxValid_) {
            parent_->forgetSubtreeBox();
        }
    }
    // Drops the cached world transforms of this node and its subtree. A node whose world
    // transform is cached has a parent whose world transform is cached too, so the walk stops at
    // the first node that has none.
    void forgetWorldTransform();
    // Drops the cached subtree box of this node and of its ancestors. A node whose box is cached
    // has every visible descendant's box cached too, so the walk stops at the first node that has
    // none.
    void forgetSubtreeBox();
    void forgetParentSubtreeBox();
    enum class BoxState { Empty, Known, Unknown };
    BoxState cachedSubtreeBox(Rect& box) const;
    // The subtree's box worked out afresh, through the descendants' caches or not.
    BoxState computeSubtreeBox(Rect& box, bool useCaches) const;
    // Whether the visit may skip this subtree; checks the cached box against a fresh one first
    // when the renderer asks for it.
    bool subtreeCulled(Renderer& renderer, const AffineTransform& transform) const;

    std::vector<RefPtr<Node>> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    unsigned nextArrival_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotationX_ = 0;
    float rotationY_ = 0;
    bool visible_ = true;
    Color3B color_ = Color3B::WHITE;
    uint8_t opacity_ = 255;
    bool running_ = false;

    // Computed on demand, kept until the node moves, turns, scales or changes size or anchor
    // (and, for the world transform, until an ancestor does or the node changes parents).
    mutable AffineTransform localTransform_;
    mutable AffineTransform worldTransform_;
    mutable bool localTransformValid_ = false;
    mutable bool worldTransformValid_ = false;
    mutable Rect subtreeBox_;
    mutable BoxState subtreeBoxState_ = BoxState::Unknown;
    mutable bool subtreeBoxValid_ = false;
    bool cullsSubtree_ = false;

    friend class ActionManager;
    friend class EventDispatcher;
    // Observed: the action manager owns the entry while the node has actions.
    ActionEntry* actionEntry_ = nullptr;
    // Scene-graph listeners registered for this node: a node without any leaves the dispatcher
    // without a search.
    unsigned sceneGraphListeners_ = 0;
};

}  // namespace engine
