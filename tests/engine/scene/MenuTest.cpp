/*
 * Drives menus through simulated touches and checks which item fires, which image shows and which
 * listeners underneath still get the touch. Most tests build one button through the fixture, whose
 * default callback counts into a shared press counter, and then touch at or around its centre.
 * Counting listeners stand in for the layers below or around a menu. Two further tests remove the
 * menu or its items from within a callback and watch when the button is destroyed.
 */
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::Node;
using engine::Sprite;
using engine::Vec2;

// A touch listener on a layer that claims every touch and counts what reaches it.
struct CountingListener {
    int began = 0;
    int moved = 0;
    int ended = 0;

    // The callbacks capture this object, so it must stay in place for as long as touches can reach
    // the listener. The node gives the listener its rank: what is drawn above it is asked first.
    void attachTo(Node* node, bool swallow) {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The count is at least 1 after the increment, so the result is true and the listener
        // claims the touch.
        listener->onTouchBegan = [this](engine::Touch*) { return ++began > 0; };
        listener->onTouchMoved = [this](engine::Touch*) { ++moved; };
        listener->onTouchEnded = [this](engine::Touch*) { ++ended; };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, node);
    }
};

// A button that notes its destruction, to show when a removed menu really goes.
class JournalButton : public MenuItemSprite {
public:
    // The flag is set only after construction, and the destructor writes through it without a
    // check. Pass a valid pointer to a variable that outlives the button.
    static JournalButton* create(Node* normal, Node* selected, bool* destroyed) {
        auto* button =
            engine::createAutoreleased<JournalButton>(normal, selected, nullptr, Callback{});
        button->destroyed_ = destroyed;
        return button;
    }
    ~JournalButton() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

class MenuTest : public widgets_test::WidgetTest {
protected:
    // The frames must be registered before a test makes a button, because makeButton looks them up
    // by name. At 80 x 60 pixels they give the 40 x 30 point size that the touch positions rely
    // on.
    MenuTest() {
        addFrame("home_pause.png", 80, 60);
        addFrame("home_pause_on.png", 80, 60);
        addFrame("home_pause_disabled.png", 80, 60);
    }

    // A 40 x 30 point button centred at `centre` that counts its presses.
    MenuItemSprite* makeButton(Vec2 centre, int* counter) {
        // The counter is captured as a pointer, so it has to live as long as the button can be
        // pressed.
        MenuItemSprite* made =
            MenuItemSprite::create(Sprite::createWithSpriteFrameName("home_pause.png"),
                                   Sprite::createWithSpriteFrameName("home_pause_on.png"),
                                   Sprite::createWithSpriteFrameName("home_pause_disabled.png"),
                                   [counter](engine::Ref*) { ++*counter; });
        made->setPosition(centre);
        return made;
    }

    // A menu on a layer of the scene with one button at (500, 400).
    void buildMenu(Node* parent) {
        // With a size of 40 x 30 the button covers x from 480 to 520 and y from 385 to 415.
        button = makeButton({500, 400}, &presses);
        menu = Menu::create({button});
        parent->addChild(menu);
    }

    int presses = 0;
    MenuItemSprite* button = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, PressShowsTheSelectedImageAndReleaseInsideFiresOnce) {
    buildMenu(scene);
    Node* sender = nullptr;
    // This replaces the counting callback from makeButton, so it has to raise the press count
    // itself.
    button->setCallback([&](engine::Ref* ref) {
        sender = dynamic_cast<Node*>(ref);
        ++presses;
    });

    harness.touchDown({510, 405});
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(button->getShownImage(), button->getSelectedImage());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    // Touching down selects the item but does not fire it yet.
    EXPECT_EQ(presses, 0);

    harness.touchUp({512, 406});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(sender, button);
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_FALSE(button->getSelectedImage()->isVisible());
}

// The item stays the target of the touch while the finger is away, which is why moving back to
// (515, 410) selects it again. What counts for firing is where the touch ends.
TEST_F(MenuTest, ReleaseOutsideTheItemDoesNotFireAndComingBackSelectsAgain) {
    buildMenu(scene);

    harness.touchDown({500, 400});
    harness.touchMove({600, 400});
    EXPECT_FALSE(button->isSelected());
    harness.touchMove({515, 410});
    EXPECT_TRUE(button->isSelected());
    harness.touchMove({600, 400});
    harness.touchUp({600, 400});

    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(button->isSelected());
}

// The first two taps hit opposite corners, (520, 415) and (480, 385), and count. The third is one
// point past the right edge, so the total is 2.
TEST_F(MenuTest, BordersOfTheItemCountAsInside) {
    buildMenu(scene);

    harness.tap({520, 415});
    harness.tap({480, 385});
    harness.tap({521, 400});

    EXPECT_EQ(presses, 2);
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledImageAndLetsTheTouchThrough) {
    Node* layer = engine::Layer::create();
    scene->addChild(layer);
    CountingListener below;
    // The listener does not swallow, and its layer lies below the menu, which is added to the
    // scene later. It therefore sees the tap only if the menu declines it.
    below.attachTo(layer, false);
    buildMenu(scene);

    button->setEnabled(false);
    harness.tap({500, 400});

    EXPECT_EQ(button->getShownImage(), button->getDisabledImage());
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(below.began, 1);
}

// The item is hidden first and then an ancestor of the menu, so visibility has to be checked all
// the way up. The last tap shows that nothing was left blocked afterwards.
TEST_F(MenuTest, ItemOrMenuUnderAnInvisibleNodeIgnoresTouches) {
    Node* panel = Node::create();
    scene->addChild(panel);
    buildMenu(panel);

    button->setVisible(false);
    harness.tap({500, 400});
    EXPECT_EQ(presses, 0);

    button->setVisible(true);
    panel->setVisible(false);
    harness.tap({500, 400});
    EXPECT_EQ(presses, 0);

    panel->setVisible(true);
    harness.tap({500, 400});
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, ItemActingOnPressFiresOnTheTouchDownOnly) {
    buildMenu(scene);
    button->setActivateOnPress(true);

    harness.touchDown({500, 400});
    EXPECT_EQ(presses, 1);
    // The release must not fire a second time, so the count stays at 1.
    harness.touchUp({500, 400});
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, TransparentItemsAreStillHit) {
    buildMenu(scene);
    button->setOpacity(0);
    int clearPresses = 0;
    MenuItem* clear = MenuItem::create([&](engine::Ref*) { ++clearPresses; });
    // A bare item has no image to take a size from, so its touch area comes from the content size
    // set here.
    clear->setContentSize({84, 84});
    clear->setPosition(200, 200);
    menu->addChild(clear);

    harness.tap({500, 400});
    harness.tap({230, 230});

    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clearPresses, 1);
}

TEST_F(MenuTest, TouchesOnItemsAreSwallowedAndOthersPassOn) {
    Node* layer = engine::Layer::create();
    scene->addChild(layer);
    CountingListener below;
    below.attachTo(layer, false);
    buildMenu(scene);

    harness.touchDown({500, 400});
    harness.touchMove({505, 400});
    harness.touchUp({505, 400});
    // The menu claimed and swallowed the touch at its start, so the layer below did not even see
    // it begin.
    EXPECT_EQ(below.began, 0);
    EXPECT_EQ(presses, 1);

    harness.tap({100, 100});
    EXPECT_EQ(below.began, 1);
}

TEST_F(MenuTest, ModalLayerBlocksWhatIsUnderItWhileItsOwnMenuWorks) {
    Node* battle = engine::Layer::create();
    scene->addChild(battle);
    CountingListener map;
    map.attachTo(battle, false);
    buildMenu(battle);

    engine::LayerColor* modal = engine::LayerColor::create({0, 0, 0, 128});
    CountingListener blocker;
    // This listener swallows, unlike the one on the map, and so acts as the barrier for touches
    // that the modal layer's own menu leaves alone.
    blocker.attachTo(modal, true);
    int resumes = 0;
    modal->addChild(Menu::create({makeButton({300, 300}, &resumes)}), 1);
    scene->addChild(modal);

    harness.tap({300, 300});
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(blocker.began, 0);

    // This point is on the battle's button, yet the blocker claims the tap before the battle's
    // menu or the map is asked.
    harness.tap({500, 400});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(map.began, 0);
    EXPECT_EQ(blocker.began, 1);
}

TEST_F(MenuTest, CallbackThatRemovesTheMenuLeavesMenuAndItemValidUntilItReturns) {
    bool destroyed = false;
    JournalButton* item =
        JournalButton::create(Sprite::createWithSpriteFrameName("home_pause.png"),
                              Sprite::createWithSpriteFrameName("home_pause_on.png"), &destroyed);
    item->setPosition(500, 400);
    menu = Menu::create({item});
    scene->addChild(menu);
    // Running a frame drops the autoreleased references from creation. From here the scene tree
    // holds the menu, so the removal in the callback really tests who keeps it alive.
    harness.step();
    bool validInside = false;
    item->setCallback([&](engine::Ref* sender) {
        menu->removeFromParent();
        auto* self = dynamic_cast<MenuItem*>(sender);
        // The menu has left the scene and stopped running, but the item is still its child and
        // both can be used until the callback returns.
        validInside = !destroyed && self->getParent() == menu && !menu->isRunning();
    });

    harness.tap({500, 400});

    EXPECT_TRUE(validInside);
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    harness.step();
    EXPECT_TRUE(destroyed);
}

TEST_F(MenuTest, CallbackThatReplacesTheSceneAndEmptiesTheMenuFinishesSafely) {
    bool destroyed = false;
    JournalButton* item = JournalButton::create(Sprite::createWithSpriteFrameName("home_pause.png"),
                                                nullptr, &destroyed);
    item->setPosition(500, 400);
    menu = Menu::create({item});
    scene->addChild(menu);
    harness.step();
    // Created after the step on purpose: the new scene is autoreleased, and a frame run before
    // replaceScene takes it could destroy it.
    engine::Scene* next = engine::Scene::create();
    item->setCallback([&](engine::Ref*) {
        // The item being pressed is removed from its menu here, while its own callback is still
        // running.
        menu->removeAllChildren();
        engine::Director::getInstance().replaceScene(next);
    });

    harness.tap({500, 400});
    EXPECT_FALSE(destroyed);
    // The frame completes the change of scene and lets the removed button go.
    harness.step();

    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), next);
    EXPECT_TRUE(destroyed);
}

TEST_F(MenuTest, ReplacedImagesTakeTheOldOnesPlaceAndTheItemsSize) {
    buildMenu(scene);
    addFrame("home_bomb_cancel.png", 100, 100);
    Sprite* cancel = Sprite::createWithSpriteFrameName("home_bomb_cancel.png");

    button->setNormalImage(cancel);

    EXPECT_EQ(button->getNormalImage(), cancel);
    EXPECT_EQ(cancel->getParent(), button);
    // Still three children for three states: the old normal image was dropped when the new one
    // came in. The size follows the new picture, 100 pixels giving 50 points.
    EXPECT_EQ(button->getChildrenCount(), 3u);
    EXPECT_EQ(button->getContentSize(), engine::Size(50, 50));
    EXPECT_EQ(button->getShownImage(), cancel);
}

TEST_F(MenuTest, OnePictureMayServeTwoStates) {
    buildMenu(scene);
    Sprite* both = Sprite::createWithSpriteFrameName("home_pause_on.png");

    button->setNormalImage(both);
    button->setSelectedImage(both);
    // The picture gives up the normal state but still serves the selected one, so replacing it
    // here must not detach it from the button.
    button->setNormalImage(Sprite::createWithSpriteFrameName("home_pause.png"));

    EXPECT_EQ(both->getParent(), button);
    harness.touchDown({500, 400});
    EXPECT_TRUE(both->isVisible());
    harness.touchUp({500, 400});
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, ItemColourTintsEveryStateImage) {
    buildMenu(scene);

    button->setColor({100, 100, 100});

    for (Node* image :
         {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
        EXPECT_EQ(image->getColor(), (engine::Color3B{100, 100, 100}));
    }
}

}  // namespace
