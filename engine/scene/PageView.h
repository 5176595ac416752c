#pragma once

#include <functional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class ScrollView;
class Touch;

// Pages side by side in a horizontally dragged, clipped view. Every page takes the view's size
// and sits in its own slot; slots are one view width apart plus the gap (a negative gap makes
// neighbours overlap into view). The current page's slot fills the view. A drag moves the pages
// within the first and last (no bounce); on release the view turns to the page nearest the view
// or, after a swipe of at least kTurnFraction of a slot, to the next page that way. A touch that
// travels less than kTapSlop is a tap instead: it presses and fires the enabled menu item of a
// page under it, as a menu would. The touch listener claims touches inside the view and does not
// swallow them by default.
class PageView : public Node {
public:
    using PageTurnedCallback = std::function<void(PageView*)>;

    static constexpr float kTapSlop = 10;
    static constexpr float kTurnFraction = 0.15f;
    static constexpr float kTurnDuration = 0.3f;

    static PageView* create(const Size& viewSize);

    using Node::init;
    bool init(const Size& viewSize);

    void addPage(Node* page);
    // An index past the end appends.
    void insertPage(Node* page, int index);
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    // Null outside the pages.
    Node* getPage(int index) const;
    void setPageGap(float gap);
    float getPageGap() const { return gap_; }

    // 0 while there are no pages.
    int getCurrentPageIndex() const { return currentPage_; }
    // Jump there; an index outside the pages is ignored.
    void setCurrentPageIndex(int index);
    // Turn there in kTurnDuration; an index outside the pages is ignored.
    void scrollToPage(int index);
    // Called when a drag has turned the view to another page (not for the calls above).
    void setPageTurnedCallback(PageTurnedCallback callback) { onPageTurned_ = std::move(callback); }

    void setSwallowTouches(bool swallow);
    ScrollView* getScrollView() const { return scrollView_; }

    void onEnter() override;
    void onExit() override;

    PageView() = default;

protected:
    ~PageView() override;

private:
    bool isValidPage(int index) const { return index >= 0 && index < getPageCount(); }
    float slotPitch() const;
    Vec2 offsetOfPage(int index) const;
    void layoutPages();
    // The page the view settles on after a drag that moved the pages by `displacement`.
    int pageAfterDrag(float displacement) const;

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void startDragging();
    void settle();
    void releasePressedCard();

    ScrollView* scrollView_ = nullptr;  // a child
    std::vector<RefPtr<Node>> pages_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    PageTurnedCallback onPageTurned_;
    Size viewSize_;
    float gap_ = 0;
    int currentPage_ = 0;

    bool tracking_ = false;
    bool dragging_ = false;
    Vec2 touchStart_;
    Vec2 offsetAtTouch_;
    RefPtr<MenuItem> pressedCard_;
};

}  // namespace engine
