/*
 * Checks that a node set to cull its subtree is skipped with everything below it when the box
 * around its parts is out of sight, and that this box keeps up with changes inside. Tests place
 * small units near an edge of the screen or of a scroll view, step a frame and read the renderer's
 * counts of visited nodes, quads, culled subtrees and stale boxes. Units are removed between cases
 * because the counts cover the whole scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

// A unit: a plain node holding two 20 x 10 point boxes, one at its origin and one 30 points up,
// drawn on the 1024 x 768 screen.
class SubtreeCullingTest : public widgets_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        addFrame("box.png", 40, 20);
        addFrame("wide.png", 400, 20);
        // A frame with no units in it gives the number of visits that the scene costs by itself;
        // tests subtract it.
        harness.step();
        sceneAlone = counts().nodesVisited;
    }

    Sprite* box(Vec2 position, Node* parent) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("box.png");
        // With the anchor at the lower left corner, a part's position is that corner, which keeps
        // the edge sums below simple.
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(position);
        parent->addChild(sprite);
        return sprite;
    }

    Node* unit(Vec2 position, bool cullsSubtree, Node* parent) {
        Node* node = Node::create();
        node->setCullsSubtree(cullsSubtree);
        node->setPosition(position);
        parent->addChild(node);
        // Both members point to the parts of the latest unit and are replaced by the next call.
        lower = box({0, 0}, node);
        upper = box({0, 30}, node);
        return node;
    }

    const engine::DrawCounts& counts() { return renderer().getDrawCounts(); }

    unsigned sceneAlone = 0;
    Sprite* lower = nullptr;
    Sprite* upper = nullptr;
};

struct UnitCase {
    const char* name;
    Vec2 position;
    float rotation;
    bool cullsSubtree;
    // 1 means that the visit stopped at the unit, 3 that it went on to both boxes.
    unsigned nodesVisited;  // the unit and its parts
    unsigned quads;
};

TEST_F(SubtreeCullingTest, AnOffScreenUnitThatCullsItsSubtreeSkipsItsParts) {
    // A box out of sight draws no quad even without subtree culling, as the third row shows;
    // culling saves the visits. At y -35 the upper box spans -5 to 5 and shows. Turned by -90 at y
    // -15, both boxes span -15 to 5; turned by 90 at y -5, they span -25 to -5. Unturned, that
    // last unit's lower box would show, so the box has to follow the rotation.
    const UnitCase cases[] = {
        {"on the screen", {500, 300}, 0, true, 3, 2},
        {"left of the screen, culling its subtree", {-100, 300}, 0, true, 1, 0},
        {"left of the screen, not culling its subtree", {-100, 300}, 0, false, 3, 0},
        {"below, its upper part across the edge", {500, -35}, 0, true, 3, 1},
        {"below, turned so its parts reach up", {500, -15}, -90, true, 3, 2},
        {"below, turned so its parts point down", {500, -5}, 90, true, 1, 0},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = unit(c.position, c.cullsSubtree, scene);
        node->setRotation(c.rotation);
        harness.step();
        EXPECT_EQ(counts().nodesVisited - sceneAlone, c.nodesVisited);
        EXPECT_EQ(renderer().quadCount(), c.quads);
        EXPECT_EQ(counts().subtreesCulled, c.nodesVisited == 1 ? 1u : 0u);
        EXPECT_EQ(counts().staleSubtreeBoxes, 0u);
        // Left in place, this unit would add its visits and quads to the next case.
        scene->removeChild(node);
    }
}

struct ChangeCase {
    const char* name;
    std::function<void()> change;
};

// Each change brings a part of a unit culled last frame onto the screen; the next frame draws it.
TEST_F(SubtreeCullingTest, TheSubtreeBoxFollowsWhatHappensInsideIt) {
    // The unit stands at x -30, so a part moved or added at 40 spans 10 to 30 on the screen.
    // Scaled by 4, the upper box is 80 points wide and reaches 50; the wide picture is 200 points
    // wide and reaches 170. The functions read upper when they run, so they act on the unit of
    // their own case.
    const ChangeCase changes[] = {
        {"a part moves", [this] { upper->setPosition(40, 0); }},
        {"a part grows", [this] { upper->setScale(4); }},
        {"a part takes a wider picture", [this] { upper->setSpriteFrame("wide.png"); }},
        {"a part is added",
         [this] {
             box({40, 0}, upper->getParent());
         }},
        {"a hidden part shows",
         [this] {
             Sprite* hidden = box({40, 0}, upper->getParent());
             hidden->setVisible(false);
             // A frame is drawn while the part is hidden, so the box is settled without it before
             // it shows.
             harness.step();
             EXPECT_EQ(renderer().quadCount(), 0u);
             hidden->setVisible(true);
         }},
        {"a part of a part moves",
         [this] {
             Sprite* inner = box({0, 0}, upper);
             // Settles the box with the inner part in it, so that the move below is a change two
             // levels down.
             harness.step();
             inner->setPosition(40, 0);
         }},
    };
    for (const ChangeCase& c : changes) {
        SCOPED_TRACE(c.name);
        // Just left of the screen: 20 points wide, 30 left of the edge.
        Node* node = unit({-30, 300}, true, scene);
        harness.step();
        // Proves that the unit was out of sight first; otherwise the check after the change would
        // show nothing.
        ASSERT_EQ(renderer().quadCount(), 0u);
        c.change();
        harness.step();
        EXPECT_GE(renderer().quadCount(), 1u);
        EXPECT_EQ(counts().subtreesCulled, 0u);
        EXPECT_EQ(counts().staleSubtreeBoxes, 0u);
        scene->removeChild(node);
    }
}

// A picture whose rectangle changes without telling its ancestors.
class CarelessBox : public Node {
public:
    static CarelessBox* create() { return engine::createAutoreleased<CarelessBox>(); }
    // Reports the same rectangle that draw() uses, so the box and the picture agree when measured
    // in the same frame.
    bool getDrawnRect(Rect& rect) const override {
        rect = drawn;
        return true;
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform,
              float) override {
        engine::QuadCommand quad;
        quad.transform = transform;
        quad.rect = drawn;
        renderer.drawQuad(quad);
    }
    // A plain field: writing to it tells no ancestor that the box has changed.
    Rect drawn{0, 0, 10, 10};
};

TEST_F(SubtreeCullingTest, AStaleBoxIsCountedAndItsSubtreeDrawn) {
    Node* node = Node::create();
    node->setCullsSubtree(true);
    node->setPosition(-30, 300);
    scene->addChild(node);
    CarelessBox* careless = CarelessBox::create();
    node->addChild(careless);
    harness.step();
    ASSERT_EQ(counts().subtreesCulled, 1u);

    // The box on record ends at -30 + 10 = -20, off the screen, while the picture now reaches 70.
    // The mismatch must be counted and the part drawn rather than lost.
    careless->drawn = Rect(0, 0, 100, 10);
    harness.step();
    EXPECT_EQ(counts().staleSubtreeBoxes, 1u);
    EXPECT_EQ(renderer().quadCount(), 1u);
}

TEST_F(SubtreeCullingTest, AScrolledScrollViewStillClipsExactly) {
    auto* view = engine::ScrollView::create({400, 300});
    view->setPosition(100, 100);
    view->setContentSize({400, 1200});
    scene->addChild(view);
    // Content at height y shows at 100 - 450 + y: 460 gives 110, 400 gives 50 and 415 gives 65.
    view->setContentOffset({0, -450});
    unit({10, 460}, true, view);  // inside the view: shows at y 110 and 140
    // Its boxes reach up to 90, below the view's lower edge at 100. It would be on the screen, so
    // culling has to go by the clip.
    unit({10, 400}, true, view);  // below the view, on the screen
    unit({10, 415}, true, view);  // its upper part inside the view
    harness.step();

    ASSERT_EQ(renderer().quadCount(), 3u);
    EXPECT_EQ(renderer().quads()[0].transform.applyToRect(renderer().quads()[0].rect),
              Rect(110, 110, 20, 10));
    EXPECT_EQ(renderer().quads()[1].transform.applyToRect(renderer().quads()[1].rect),
              Rect(110, 140, 20, 10));
    // From 95 to 105 across the view's edge: the box is handed over whole, and cutting it is left
    // to the clip.
    EXPECT_EQ(renderer().quads()[2].transform.applyToRect(renderer().quads()[2].rect),
              Rect(110, 95, 20, 10));
    EXPECT_EQ(counts().subtreesCulled, 1u);
}

}  // namespace
