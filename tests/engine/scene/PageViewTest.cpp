/*
 * Drives a three-page view with simulated touches and checks which page it settles on, where the
 * pages stand on the screen and what gets reported. The fixture's callbacks append to two lists:
 * taps receives the index of a card that fired, turns the page index after a reported turn. Tests
 * move the view by finger or by call, let kTurnDuration pass where a turn has to finish, then
 * compare positions exactly. Turns made by finger are reported, while pages set or scrolled to by
 * call are not.
 */
#include "engine/scene/PageView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/WidgetTest.h"

namespace {

using engine::MenuItemSprite;
using engine::Node;
using engine::PageView;
using engine::Vec2;

// Level cards: three full-screen pages, each with a 200 x 300 point card at its centre, and a gap
// of -15 % of the width so that the neighbours' edges show.
class PageViewTest : public widgets_test::WidgetTest {
protected:
    // -153.6 points, which puts the centres of neighbouring pages 1024 - 153.6 = 870.4 points
    // apart.
    static constexpr float kGap = 1024 * -0.15f;
    static constexpr float kPitch = 1024 + kGap;

    PageViewTest() {
        // 400 x 600 pixels give a card of 200 x 300 points, so on the current page it covers x 412
        // to 612 and y 234 to 534.
        addFrame("level_map_bg.png", 400, 600);
        pages = PageView::create({1024, 768});
        for (int i = 0; i < 3; ++i) {
            Node* page = Node::create();
            page->setAnchorPoint({0.5f, 0.5f});
            auto* card = MenuItemSprite::create(
                engine::Sprite::createWithSpriteFrameName("level_map_bg.png"),
                engine::Sprite::createWithSpriteFrameName("level_map_bg.png"),
                [this, i](engine::Ref*) { taps.push_back(i); });
            card->setPosition(512, 384);
            page->addChild(card);
            pages->addPage(page);
        }
        // Set once the pages are in, so the view has to place pages it already holds.
        pages->setPageGap(kGap);
        pages->setPageTurnedCallback(
            [this](PageView* view) { turns.push_back(view->getCurrentPageIndex()); });
        scene->addChild(pages);
    }

    // Where a page's centre is on the screen.
    Vec2 centreOf(int page) const { return pages->getPage(page)->convertToWorldSpace({512, 384}); }

    void drag(float fromX, float toX) {
        harness.touchDown({fromX, 400});
        harness.touchMove({(fromX + toX) / 2, 400});
        harness.touchMove({toX, 400});
        harness.touchUp({toX, 400});
    }

    PageView* pages = nullptr;
    std::vector<int> taps;
    std::vector<int> turns;
};

TEST_F(PageViewTest, CurrentPageFillsTheViewAndNeighboursSitOneSlotAway) {
    pages->setCurrentPageIndex(1);

    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(centreOf(1), Vec2(512, 384));
    // 512 - 870.4 = -358.4 for the page before, 1382.4 for the page after.
    EXPECT_EQ(centreOf(0), Vec2(512 - kPitch, 384));
    EXPECT_EQ(centreOf(2), Vec2(512 + kPitch, 384));
    EXPECT_EQ(pages->getPage(1)->getContentSize(), engine::Size(1024, 768));
    EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, PagesOutsideTheListAreIgnored) {
    pages->setCurrentPageIndex(2);
    pages->setCurrentPageIndex(3);
    pages->scrollToPage(-1);

    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_EQ(pages->getPage(3), nullptr);
}

struct DragCase {
    int startPage;
    float fromX;
    float toX;
    int endPage;
};

class PageViewDragTest : public PageViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PageViewDragTest, ReleaseTurnsToTheNearestPageOrOnePageForASwipe) {
    const DragCase& c = GetParam();
    pages->setCurrentPageIndex(c.startPage);

    drag(c.fromX, c.toX);
    // The index names the target as soon as the finger lifts; the pages need the turn's duration
    // to arrive there.
    EXPECT_EQ(pages->getCurrentPageIndex(), c.endPage);
    harness.advance(PageView::kTurnDuration);

    EXPECT_EQ(centreOf(c.endPage), Vec2(512, 384));
    EXPECT_TRUE(taps.empty());
    // Springing back to the same page reports nothing, and a turn across two pages is reported
    // once, with the page it ends on.
    if (c.endPage == c.startPage) {
        EXPECT_TRUE(turns.empty());
    } else {
        EXPECT_EQ(turns, std::vector<int>{c.endPage});
    }
}

// Half a slot is 435.2 points. A drag of 200 stays short of that and turns one page as a swipe,
// while 100 does not. A drag of 1800 covers 1800 / 870.4 = 2.07 slots and so lands two pages on.
INSTANTIATE_TEST_SUITE_P(
    Drags, PageViewDragTest,
    ::testing::Values(DragCase{0, 700, 600, 0},      // too short to turn: back to the page
                      DragCase{0, 700, 500, 1},      // a swipe to the left: the next page
                      DragCase{1, 300, 500, 0},      // a swipe to the right: the previous page
                      DragCase{0, 1000, -800, 2},    // two slots' worth
                      DragCase{0, 300, 1000, 0},     // nothing before the first page
                      DragCase{2, 900, -1000, 2}));  // nothing after the last

TEST_F(PageViewTest, DragHeldMidWayShowsThePagesWhereTheFingerIs) {
    harness.touchDown({700, 400});
    harness.touchMove({600, 400});

    // 512 - 100: the page follows the finger by the full distance, with nothing held back for
    // telling a drag from a tap.
    EXPECT_EQ(centreOf(0), Vec2(412, 384));
    harness.touchUp({600, 400});
}

TEST_F(PageViewTest, TapOnACardFiresItAndTurnsNothing) {
    pages->setCurrentPageIndex(1);

    harness.touchDown({500, 400});
    auto* card = dynamic_cast<MenuItemSprite*>(pages->getPage(1)->getChildren()[0].get());
    EXPECT_TRUE(card->isSelected());
    // A shift of 5 by 3 points still counts as a tap; the next test shows that 20 points do not.
    harness.touchMove({505, 403});
    harness.touchUp({505, 403});

    EXPECT_EQ(taps, std::vector<int>{1});
    EXPECT_TRUE(turns.empty());
    EXPECT_FALSE(card->isSelected());
    EXPECT_EQ(centreOf(1), Vec2(512, 384));
}

TEST_F(PageViewTest, DragThatStartsOnACardDoesNotFireIt) {
    harness.touchDown({500, 400});
    harness.touchMove({480, 400});
    auto* card = dynamic_cast<MenuItemSprite*>(pages->getPage(0)->getChildren()[0].get());
    EXPECT_FALSE(card->isSelected());
    // Returning to the starting point does not turn the drag back into a tap.
    harness.touchMove({500, 400});
    harness.touchUp({500, 400});

    EXPECT_TRUE(taps.empty());
}

TEST_F(PageViewTest, TapWhileTurningLetsTheTurnFinish) {
    drag(700, 500);
    // Three frames leave the turn to page 1 under way when the tap comes.
    harness.step(3);

    // At y 700 the tap is above the cards' top edge at 534, so it misses them wherever the pages
    // are by then.
    harness.tap({100, 700});
    harness.advance(PageView::kTurnDuration);

    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(centreOf(1), Vec2(512, 384));
    EXPECT_EQ(turns, std::vector<int>{1});
}

TEST_F(PageViewTest, TapBesideTheCardsFiresNothing) {
    harness.tap({100, 700});

    EXPECT_TRUE(taps.empty());
}

TEST_F(PageViewTest, ScrollToPageTurnsWithoutReportingAndLandsExactly) {
    pages->scrollToPage(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    harness.step(1);
    // The index changes at once, but after one frame the page is still on its way.
    EXPECT_NE(centreOf(2), Vec2(512, 384));

    harness.advance(PageView::kTurnDuration);

    EXPECT_EQ(centreOf(2), Vec2(512, 384));
    EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, GapChangedLaterMovesThePages) {
    pages->setCurrentPageIndex(1);

    // Without a gap the slots are 1024 points apart. The current page must stay centred, so the
    // scroll position has to change along with the pages.
    pages->setPageGap(0);

    EXPECT_EQ(centreOf(1), Vec2(512, 384));
    EXPECT_EQ(centreOf(2), Vec2(512 + 1024, 384));
}

TEST_F(PageViewTest, ContentIsClippedToTheView) {
    EXPECT_TRUE(pages->getScrollView()->isClippingToBounds());
    EXPECT_EQ(pages->getScrollView()->getViewSize(), engine::Size(1024, 768));
}

}  // namespace
