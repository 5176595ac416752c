#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Texture;

// A textured or plain quad: the node-space rectangle `rect`, placed in the world by `transform`.
// With a texture, `textureRect` (in texture pixels) is the picture's part, stored turned 90
// degrees clockwise when `textureRotated` is set; flips mirror the picture inside the quad.
struct QuadCommand {
    AffineTransform transform;
    Rect rect;
    const Texture* texture = nullptr;
    Rect textureRect;
    bool textureRotated = false;
    bool flipX = false;
    bool flipY = false;
    Color4B color;
};

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string fontFile;
    float fontSize = 12;
    // Zero width: one line as wide as the text; otherwise lines wrap inside the box.
    Size dimensions;
    TextAlignment alignment = TextAlignment::Left;
    VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top;
    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    int outlineSize = 0;
};

struct TextCommand {
    AffineTransform transform;
    Rect rect;
    std::string text;
    TextStyle style;
    Color4B color;
};

// What the last drawing visit did.
struct DrawCounts {
    unsigned nodesVisited = 0;
    // Nodes whose picture lay wholly outside the visible rectangle and was not submitted.
    unsigned nodesCulled = 0;
    // Nodes whose whole subtree lay outside and was skipped (each also counts as culled).
    unsigned subtreesCulled = 0;
    // Subtree boxes found out of date by the check (setCheckingSubtreeBoxes); always 0 in a
    // sound tree.
    unsigned staleSubtreeBoxes = 0;
};

// Receives the scene's drawing, node by node in draw order, in design points.
//
// While a visible rectangle is set (the director sets the screen's for a frame), the visit culls:
// a node whose picture lies wholly outside the rectangle, or outside a clip set inside it, is not
// submitted, and a node that culls its subtree (Node::setCullsSubtree) skips the subtree when the
// subtree's box lies outside. Nothing of such a picture would reach the screen, so the pixels are
// the same.
class Renderer {
public:
    virtual ~Renderer() = default;

    void beginVisibleArea(const Rect& worldRect);
    void endVisibleArea();
    // On by default; off submits everything, as a check of the culling.
    void setCulling(bool culling) { culling_ = culling; }
    bool isCulling() const { return culling_; }
    // On, every cached subtree box the visit relies on is compared with one worked out afresh;
    // a stale one is counted and logged, and its subtree drawn. Off by default: it costs a walk
    // of each such subtree.
    void setCheckingSubtreeBoxes(bool checking) { checkingSubtreeBoxes_ = checking; }
    bool isCheckingSubtreeBoxes() const { return checkingSubtreeBoxes_; }
    // Whether the node-space rectangle, placed by `transform`, may show in the visible area.
    bool mayShow(const AffineTransform& transform, const Rect& rect) const;
    // A clip (pushClip) that narrows the visible area too; each clip() is ended by unclip().
    void clip(const Rect& worldRect);
    void unclip();

    void resetDrawCounts() { counts_ = {}; }
    const DrawCounts& getDrawCounts() const { return counts_; }
    void countVisit() { ++counts_.nodesVisited; }
    void countCulled() { ++counts_.nodesCulled; }
    void countSubtreeCulled() { ++counts_.subtreesCulled; }
    void countStaleSubtreeBox() {
        ++counts_.staleSubtreeBoxes;
        ++staleSubtreeBoxesSeen_;
    }
    // Over every frame since the renderer was made, for checks across a whole run.
    unsigned staleSubtreeBoxesSeen() const { return staleSubtreeBoxesSeen_; }

    virtual void beginFrame() {}
    virtual void endFrame() {}
    virtual void drawQuad(const QuadCommand& command) = 0;
    virtual void drawText(const TextCommand& command) = 0;
    // Clips what follows to a world-space rectangle, inside any clip already set.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    virtual Size measureText(const TextStyle& style, const std::string& text) = 0;

private:
    // Innermost last; empty while no visible area is set.
    std::vector<Rect> visibleAreas_;
    bool culling_ = true;
    bool checkingSubtreeBoxes_ = false;
    DrawCounts counts_;
    unsigned staleSubtreeBoxesSeen_ = 0;
};

}  // namespace engine
