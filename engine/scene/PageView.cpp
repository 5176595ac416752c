/*
 * Turns touches on a row of pages into page turns or taps. The pages sit in a child ScrollView
 * that clips and moves them, while this view's listener decides what a touch means. A touch runs
 * from began through moves to ended or cancelled: tracking_ says one is being followed, dragging_
 * that it has left the tap slop. currentPage_ is the page aimed for, so the scroll offset may
 * still be on its way there.
 */
#include "engine/scene/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/base/Touch.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"

namespace engine {
namespace {

MenuItem* touchableItemAt(const Vec2& worldPoint, Node* node);

// Walks backwards because children are kept in drawing order, so the first hit is the topmost.
// belowParent picks the children with a negative z-order; false picks those at zero or above.
MenuItem* touchableItemAmong(const Vec2& worldPoint, const std::vector<RefPtr<Node>>& children,
                             bool belowParent) {
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (((*it)->getLocalZOrder() < 0) != belowParent) {
            continue;
        }
        if (MenuItem* item = touchableItemAt(worldPoint, it->get())) {
            return item;
        }
    }
    return nullptr;
}

// The item drawn topmost under the point in the subtree: children above the node first, then the
// node, then the children below it.
MenuItem* touchableItemAt(const Vec2& worldPoint, Node* node) {
    // A hidden node hides its subtree, so none of its descendants can be hit either.
    if (!node->isVisible()) {
        return nullptr;
    }
    if (MenuItem* above = touchableItemAmong(worldPoint, node->getChildren(), false)) {
        return above;
    }
    auto* item = dynamic_cast<MenuItem*>(node);
    if (item && item->isTouchable() && item->hitTest(worldPoint)) {
        return item;
    }
    return touchableItemAmong(worldPoint, node->getChildren(), true);
}

}  // namespace

PageView* PageView::create(const Size& viewSize) {
    return createAutoreleased<PageView>(viewSize);
}

PageView::~PageView() = default;

bool PageView::init(const Size& viewSize) {
    if (!Node::init()) {
        return false;
    }
    viewSize_ = viewSize;
    setContentSize(viewSize);
    scrollView_ = ScrollView::create(viewSize);
    scrollView_->setDirection(ScrollView::Direction::Horizontal);
    // The page view reads the drags itself: it tells taps from drags and turns whole pages.
    scrollView_->setTouchEnabled(false);
    Node::addChild(scrollView_);
    layoutPages();

    // The callbacks hold a bare this: the view owns the listener, and a counted reference back
    // would form a cycle.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    return true;
}

void PageView::onEnter() {
    Node::onEnter();
    // Registered on every entry: a removal with clean-up drops the view's listeners.
    if (!listener_->isRegistered()) {
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_.get(), this);
    }
}

void PageView::onExit() {
    // Forgets a touch in progress, so that its later moves and end are ignored and no card stays
    // selected.
    tracking_ = false;
    dragging_ = false;
    releasePressedCard();
    Node::onExit();
}

void PageView::setSwallowTouches(bool swallow) {
    listener_->setSwallowTouches(swallow);
}

void PageView::addPage(Node* page) {
    insertPage(page, getPageCount());
}

void PageView::insertPage(Node* page, int index) {
    if (!page || page->getParent()) {
        return;
    }
    index = std::clamp(index, 0, getPageCount());
    pages_.insert(pages_.begin() + index, RefPtr<Node>(page));
    scrollView_->addChild(page);
    page->setContentSize(viewSize_);
    layoutPages();
}

Node* PageView::getPage(int index) const {
    return isValidPage(index) ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
}

void PageView::setPageGap(float gap) {
    gap_ = gap;
    layoutPages();
}

float PageView::slotPitch() const {
    return viewSize_.width + gap_;
}

// Later pages need a more negative offset: with a view 400 wide and a gap of -40 the pitch is 360,
// and page 2 rests at -720.
Vec2 PageView::offsetOfPage(int index) const {
    return {-static_cast<float>(index) * slotPitch(), 0};
}

void PageView::layoutPages() {
    for (int i = 0; i < getPageCount(); ++i) {
        Node* page = getPage(i);
        const Vec2& anchor = page->getAnchorPoint();
        // A position places the anchor point, so the anchor's share of the view is added to the
        // slot's start. At pitch 360 and width 400, page 1 with anchor 0.5 goes to x = 360 + 200 =
        // 560.
        page->setPosition(static_cast<float>(i) * slotPitch() + anchor.x * viewSize_.width,
                          anchor.y * viewSize_.height);
    }
    // Three pages at that pitch span 400 + 2 * 360 = 1120, which lets the offset reach exactly
    // -720, the last page's place.
    float span =
        viewSize_.width + static_cast<float>(std::max(0, getPageCount() - 1)) * slotPitch();
    // The content size must be set before the offset, because the scroll view bounds the offset by
    // it.
    scrollView_->setContentSize({std::max(span, viewSize_.width), viewSize_.height});
    scrollView_->setContentOffset(offsetOfPage(currentPage_));
}

void PageView::setCurrentPageIndex(int index) {
    if (isValidPage(index)) {
        currentPage_ = index;
        scrollView_->setContentOffset(offsetOfPage(index));
    }
}

void PageView::scrollToPage(int index) {
    if (isValidPage(index)) {
        // Changes at once, so the index already names the goal while the view is still turning.
        currentPage_ = index;
        scrollView_->setContentOffsetInDuration(offsetOfPage(index), kTurnDuration);
    }
}

// Rounds the drag to whole slots, then lets a short swipe count as one. At pitch 360 a drag of -60
// rounds to 0 but passes the threshold of 54, so it moves one page on; -600 rounds to two pages.
// The result stays within the first and last page.
int PageView::pageAfterDrag(float displacement) const {
    float pitch = slotPitch();
    if (pitch <= 0 || getPageCount() == 0) {
        return currentPage_;
    }
    // Dragging the pages to the left (a negative displacement) brings later pages in.
    auto pagesMoved = static_cast<int>(std::lround(-displacement / pitch));
    if (pagesMoved == 0 && std::abs(displacement) >= kTurnFraction * pitch) {
        pagesMoved = displacement < 0 ? 1 : -1;
    }
    return std::clamp(currentPage_ + pagesMoved, 0, getPageCount() - 1);
}

bool PageView::onTouchBegan(Touch* touch) {
    // One touch is followed at a time; a second finger is refused until the first is done.
    if (tracking_ || !isVisibleInTree() || !scrollView_->isInsideView(touch->getLocation())) {
        return false;
    }
    tracking_ = true;
    dragging_ = false;
    touchStart_ = touch->getLocation();
    // A finger on a turning view holds it where it is.
    offsetAtTouch_ = scrollView_->getContentOffset();
    // Setting the offset it already has still matters: setContentOffset() also stops the running
    // turn.
    scrollView_->setContentOffset(offsetAtTouch_);
    pressedCard_ = touchableItemAt(touch->getLocation(), scrollView_->getContainer());
    if (pressedCard_) {
        pressedCard_->selected();
    }
    return true;
}

// There is no way back to a tap within the same touch, even if the finger returns to its start.
void PageView::startDragging() {
    dragging_ = true;
    releasePressedCard();
}

void PageView::onTouchMoved(Touch* touch) {
    if (!tracking_) {
        return;
    }
    if (!dragging_ && touch->getLocation().distance(touchStart_) > kTapSlop) {
        startDragging();
    }
    if (dragging_) {
        // Measured from where the finger came down, so the travel within the tap slop counts.
        Vec2 travel = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touchStart_);
        // Added to the starting offset, not summed move by move: after a pull past the last page,
        // the pages follow again only once the finger is back in range.
        scrollView_->setContentOffset(offsetAtTouch_ + Vec2(travel.x, 0));
    }
}

void PageView::onTouchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    // The page-turned handler or the card's action may drop the last other reference to this view.
    RefPtr<PageView> keepAlive(this);
    tracking_ = false;
    if (dragging_) {
        settle();
    } else {
        // A tap on a turning view lets the turn go on.
        scrollToPage(currentPage_);
    }
    // Taken out of the member first, so an onExit() set off by the action finds no card to
    // release, and the local reference keeps the card alive through activate().
    RefPtr<MenuItem> card = std::move(pressedCard_);
    if (!card) {
        return;
    }
    card->unselected();
    // Checked again at release: the finger may have slid off the card, or the card may have become
    // untouchable since the press.
    if (!dragging_ && card->isTouchable() && card->hitTest(touch->getLocation())) {
        card->activate();
    }
}

void PageView::onTouchCancelled(Touch*) {
    if (tracking_) {
        tracking_ = false;
        releasePressedCard();
        // Returns to the page that was current, so a cancelled drag turns nothing and calls no
        // handler.
        scrollToPage(currentPage_);
    }
}

// Measures from the current page's resting place, not from where the touch began, so a view caught
// in mid-turn counts the distance it still had to go. With page 1 resting at -360, a release at
// -420 gives -60 and turns to page 2. The handler runs as the turn starts, not when it ends.
void PageView::settle() {
    float displacement = scrollView_->getContentOffset().x - offsetOfPage(currentPage_).x;
    int previous = currentPage_;
    scrollToPage(pageAfterDrag(displacement));
    if (currentPage_ != previous && onPageTurned_) {
        // A handler that replaces itself must not destroy the one that is running.
        PageTurnedCallback turned = onPageTurned_;
        turned(this);
    }
}

void PageView::releasePressedCard() {
    if (RefPtr<MenuItem> card = std::move(pressedCard_)) {
        card->unselected();
    }
}

}  // namespace engine
