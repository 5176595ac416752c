/*
 * Checks the popup from the moment it is opened to the answer it gives its delegate, by tapping
 * its real buttons on a 1024 x 768 test screen. The fixture writes a small sprite sheet with known
 * picture sizes, so expected positions can be computed from those sizes. A test opens a popup,
 * either directly or through the message box singleton, presses a button, and then compares the
 * delegate's record, stored gems, opened addresses, sounds and scene children. Stored values and
 * recorded lists carry over from one case to the next inside a test, so looping tests reset them
 * at the start of each case.
 */
#include "ui/PopWinLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "storage/UserDefaultUtil.h"
#include "tests/ui/BattleUiFixture.h"
#include "ui/MessageBoxUtil.h"
#include "ui/PopWinLayerDelegate.h"
#include "util/Config.h"

namespace {

// These sizes go into the sheet written by SetUp and into the expected positions, so changing one
// moves both together.
constexpr float kPanelWidth = 500;
constexpr float kPanelHeight = 300;
// Different widths for every picture, so a button placed by another's width shows.
constexpr float kConfirmWidth = 160;
constexpr float kCommentWidth = 180;
constexpr float kIgnoreWidth = 120;
constexpr float kNextWidth = 140;
constexpr float kButtonHeight = 60;
// The panel sits in the middle of the 1024 x 768 screen, the buttons 0.26 of its height lower.
constexpr float kMiddleX = 512;
// 0.26 * 300 is 78, so button centres are expected at y = 306.
constexpr float kButtonY = 384 - 0.26f * kPanelHeight;

// Writes both kinds of answer into one list, with a prefix for the kind, so a single comparison
// proves which button answered, with which tag, how often and in what order.
struct RecordingDelegate : PopWinLayerDelegate {
    void popWinLayerOK(std::string tag) override {
        answers.push_back("ok:" + tag);
        // Read inside the callback, because a later look at the balance could not tell whether the
        // gems were paid before or after the delegate was told.
        gemsWhenAnswered = UserDefaultUtil::getUserGemStone();
    }
    void popWinLayerCancel(std::string tag) override { answers.push_back("cancel:" + tag); }

    std::vector<std::string> answers;
    // No test expects a balance of -1, so a callback that never ran cannot pass for one that saw
    // zero gems.
    int gemsWhenAnswered = -1;
};

class PopWinLayerTest : public BattleUiFixture {
protected:
    void SetUp() override {
        BattleUiFixture::SetUp();
        // The pictures must exist before a popup is built, since it finds them by frame name. Each
        // button has a normal and an "_on" picture of the same size, so pressing does not change
        // its extent.
        SheetFixture::write(harness_, "themes/layer/winpop/winpop_en.plist",
                            {{"win_pop_bg.png", {kPanelWidth, kPanelHeight}},
                             {"win_pop_confirm.png", {kConfirmWidth, kButtonHeight}},
                             {"win_pop_confirm_on.png", {kConfirmWidth, kButtonHeight}},
                             {"win_pop_comment.png", {kCommentWidth, kButtonHeight}},
                             {"win_pop_comment_on.png", {kCommentWidth, kButtonHeight}},
                             {"win_pop_ignore.png", {kIgnoreWidth, kButtonHeight}},
                             {"win_pop_ignore_on.png", {kIgnoreWidth, kButtonHeight}},
                             {"win_pop_next.png", {kNextWidth, kButtonHeight}},
                             {"win_pop_next_on.png", {kNextWidth, kButtonHeight}}});
        UserDefaultUtil::init();
    }

    void TearDown() override {
        // The singleton would otherwise outlive the test, so it is dropped while the base fixture
        // is still up.
        MessageBoxUtil::destoryInstance();
        BattleUiFixture::TearDown();
    }

    // Opens a popup as every opener does: create, delegate, tag, build, add.
    PopWinLayer* open(const PopWinInfo& info, const std::string& tag,
                      PopWinLayerDelegate* delegate) {
        // The pointer is not retained here. The tests use it only while the popup is still on
        // screen and look at the scene or the delegate once it has closed.
        PopWinLayer* popup = PopWinLayer::create();
        popup->setDelegate(delegate);
        popup->setPopWinTag(tag);
        popup->createPopUI(info);
        scene_->addChild(popup, 3);
        return popup;
    }

    // Leaves the gem count at the struct's default; tests that pay gems set it on the returned
    // value. With no url given, confirming has no address to open.
    static PopWinInfo twoButtons(const std::string& popType, const std::string& url = "") {
        PopWinInfo info;
        info.popType = popType;
        info.content = "Rate the game?";
        info.url = url;
        info.buttonNum = 2;
        return info;
    }

    // The button's own position is used directly as a screen point, which holds because the layout
    // tests expect button positions in screen coordinates, such as (512, 306) for a single button.
    void press(engine::MenuItemSprite* button) { harness_.tap(button->getPosition()); }

    // Reads the popup itself, so it may be called only while the popup is known to be alive.
    bool isShown(PopWinLayer* popup) const { return popup->getParent() == scene_; }

    int clicks() { return effectsPlayed(SOUND_FILE_ONCLICK); }

    // Turns a button image back into its picture name by comparing frame pointers with those in
    // the cache, so a failed check prints a name instead of an address. The sheet must still be
    // loaded when this is called. An image that is not a sprite, or one with a picture outside the
    // list, gives "?".
    static std::string frameOf(engine::Node* image) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        auto& cache = engine::SpriteFrameCache::getInstance();
        for (const char* name :
             {"win_pop_confirm.png", "win_pop_comment.png", "win_pop_ignore.png",
              "win_pop_next.png", "win_pop_confirm_on.png", "win_pop_comment_on.png",
              "win_pop_ignore_on.png", "win_pop_next_on.png"}) {
            if (sprite && sprite->getSpriteFrame() == cache.findSpriteFrame(name)) {
                return name;
            }
        }
        return "?";
    }

    std::vector<std::string> textsDrawn() {
        // One frame has to run first, so that the renderer's list reflects the scene as it is now.
        harness_.step(1);
        std::vector<std::string> texts;
        for (const engine::TextCommand& text : harness_.backend().getHeadlessRenderer().texts()) {
            texts.push_back(text.text);
        }
        return texts;
    }

    // Google Test builds a new fixture object for each test, so the record starts empty there;
    // only loops inside a test have to clear it.
    RecordingDelegate delegate_;
};

// The box comes from MessageBoxUtil, which sets the tag and names itself as delegate, so this also
// covers the fields it fills in for the caller.
TEST_F(PopWinLayerTest, AMessageBoxShowsItsTextWithOneCentredButtonThatClosesIt) {
    PopWinLayer* box = MessageBoxUtil::getInstance()->createMessageBox(scene_, "A title", "Saved.");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), scene_);
    EXPECT_EQ(box->getLocalZOrder(), MessageBoxUtil::kZOrder);
    EXPECT_EQ(box->getPopWinTag(), "messageBox");
    EXPECT_EQ(box->getDelegate(), MessageBoxUtil::getInstance());
    const PopWinInfo& info = box->getPopWinInfo();
    EXPECT_EQ(info.popType, "messageBox");
    EXPECT_EQ(info.title, "A title");
    EXPECT_EQ(info.buttonNum, 1);
    EXPECT_EQ(info.gemstoneNum, 0);
    EXPECT_TRUE(info.url.empty() && info.reserved1.empty() && info.reserved2.empty());

    EXPECT_EQ(box->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(box->getColorAlpha(), 128);
    EXPECT_EQ(box->getPanel()->getPosition(), engine::Vec2(kMiddleX, 384));
    engine::Label* text = box->getContentLabel();
    EXPECT_EQ(text->getParent(), box->getPanel());
    // The label is a child of the panel, so its place is measured from the panel's corner: (250,
    // 195), with a text area of 450 x 150.
    EXPECT_EQ(text->getPosition(), engine::Vec2(0.5f * kPanelWidth, 0.65f * kPanelHeight));
    EXPECT_EQ(text->getDimensions(), engine::Size(0.9f * kPanelWidth, 0.5f * kPanelHeight));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(text->getColor(), (engine::Color3B{254, 255, 236}));
    EXPECT_EQ(text->getStyle().outlineColor, (engine::Color4B{90, 61, 29, 255}));
    EXPECT_EQ(text->getStyle().fontSize, 24);
    // A one-button popup still has a cancel button; it is hidden, not absent, so getCancelButton
    // can be used here.
    EXPECT_FALSE(box->getCancelButton()->isVisible());
    EXPECT_EQ(box->getOkButton()->getPosition(), engine::Vec2(kMiddleX, kButtonY));
    // Only the content is drawn. The title is kept in the info, as checked above, but does not
    // appear as text.
    EXPECT_EQ(textsDrawn(), std::vector<std::string>{"Saved."});

    press(box->getOkButton());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// A null parent is answered with a null result, so callers that may have no parent must check what
// they get back.
TEST_F(PopWinLayerTest, AMessageBoxWithoutAParentShowsNothing) {
    EXPECT_EQ(MessageBoxUtil::getInstance()->createMessageBox(nullptr, "", "Saved."), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// The kind picks the pictures and the count picks the layout. With two buttons each stands 0.6 of
// its own width from the middle: for "comment" that is 512 + 108 = 620 for confirm and 512 - 84 =
// 428 for cancel. A count of 0 is laid out like 2, while 1 centres confirm and hides cancel, which
// keeps its picture all the same.
TEST_F(PopWinLayerTest, ButtonPicturesAndPlacesFollowTheKindAndTheButtonCount) {
    struct Case {
        const char* popType;
        int buttonNum;
        const char* okFrame;
        const char* cancelFrame;
        float okX;
        float cancelX;  // 0: hidden
    };
    const Case cases[] = {
        {"comment", 2, "win_pop_comment.png", "win_pop_next.png", kMiddleX + 0.6f * kCommentWidth,
         kMiddleX - 0.6f * kNextWidth},
        {"weburl", 0, "win_pop_confirm.png", "win_pop_ignore.png", kMiddleX + 0.6f * kConfirmWidth,
         kMiddleX - 0.6f * kIgnoreWidth},
        {"comment", 1, "win_pop_comment.png", "win_pop_next.png", kMiddleX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popType) + " with " + std::to_string(c.buttonNum));
        PopWinInfo info = twoButtons(c.popType);
        info.buttonNum = c.buttonNum;
        PopWinLayer* popup = open(info, "promo", &delegate_);
        engine::MenuItemSprite* ok = popup->getOkButton();
        engine::MenuItemSprite* cancel = popup->getCancelButton();
        EXPECT_EQ(frameOf(ok->getNormalImage()), c.okFrame);
        EXPECT_EQ(frameOf(cancel->getNormalImage()), c.cancelFrame);
        // Builds the pressed name by inserting before the four characters of ".png":
        // "win_pop_comment.png" becomes "win_pop_comment_on.png".
        EXPECT_EQ(frameOf(ok->getSelectedImage()),
                  std::string(c.okFrame).insert(std::string(c.okFrame).size() - 4, "_on"));
        EXPECT_EQ(ok->getPosition(), engine::Vec2(c.okX, kButtonY));
        EXPECT_EQ(cancel->isVisible(), c.cancelX != 0);
        if (c.cancelX != 0) {
            EXPECT_EQ(cancel->getPosition(), engine::Vec2(c.cancelX, kButtonY));
        }
        // Done last, because leaving the screen also takes the sheet out of the cache and frameOf
        // needs it.
        popup->removeFromParent();
    }
}

// The review mark needs both the "comment" kind and an address that was opened. Without an address
// the popup still answers its delegate and closes, but leaves the mark unset.
TEST_F(PopWinLayerTest, ConfirmOpensTheAddressAndOnlyAReviewMarksTheGameReviewed) {
    struct Case {
        const char* popType;
        const char* url;
        bool opened;
        bool reviewed;
    };
    const Case cases[] = {
        {"comment", "https://example.org/review", true, true},
        {"comment", "", false, false},
        {"weburl", "https://example.org/news", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popType) + " '" + c.url + "'");
        // The mark is stored, so without this reset the first case's true would still be there for
        // the other two.
        UserDefaultUtil::setHaveComment(false);
        harness_.urlOpener().openedUrls.clear();
        delegate_.answers.clear();
        PopWinLayer* popup = open(twoButtons(c.popType, c.url), "promo", &delegate_);
        press(popup->getOkButton());
        EXPECT_EQ(harness_.urlOpener().openedUrls,
                  c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(UserDefaultUtil::isHaveComment(), c.reviewed);
        EXPECT_EQ(delegate_.answers, std::vector<std::string>{"ok:promo"});
        EXPECT_EQ(scene_->getChildrenCount(), 0u);
    }
}

// The popup is given an address that confirm would open and mark as reviewed, so the empty list
// and the unset mark show that cancel skips that path.
TEST_F(PopWinLayerTest, CancelTellsTheDelegateAndOpensNothing) {
    PopWinLayer* popup =
        open(twoButtons("comment", "https://example.org/review"), "promo", &delegate_);
    press(popup->getCancelButton());
    EXPECT_EQ(delegate_.answers, std::vector<std::string>{"cancel:promo"});
    EXPECT_TRUE(harness_.urlOpener().openedUrls.empty());
    EXPECT_FALSE(UserDefaultUtil::isHaveComment());
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// The panel covers x 262 to 762 and y 234 to 534, so (20, 20) lies outside it, while (512, 429) is
// the centre of the text and above the buttons. Both taps have to be swallowed without a sound or
// an answer.
TEST_F(PopWinLayerTest, TouchesBesideTheButtonsReachNothingBelowAndCloseNothing) {
    addLayerBelow(0);
    PopWinLayer* popup = open(twoButtons("comment"), "promo", &delegate_);
    // Outside the panel, then on the panel's text.
    harness_.tap({20, 20});
    harness_.tap({kMiddleX, 384 + 0.15f * kPanelHeight});
    EXPECT_EQ(touchesBelow_, 0);
    EXPECT_TRUE(isShown(popup));
    EXPECT_TRUE(delegate_.answers.empty());
    EXPECT_EQ(clicks(), 0);

    press(popup->getCancelButton());
    // The same tap now gets through, which proves the lower layer was listening all along. A count
    // of exactly 1 also shows that the press on cancel did not leak down to it.
    harness_.tap({20, 20});
    EXPECT_EQ(touchesBelow_, 1);
}

// The checks sit on both sides of the half second, at 0.45 and 0.55. Until then the popup stays
// open and nothing is paid, shown or answered; afterwards the balance goes from 10 to 15. The
// paused pass fails if the delay depends on the director's running clock.
TEST_F(PopWinLayerTest, GemsComeHalfASecondAfterConfirmEvenWhileTheDirectorIsPaused) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        UserDefaultUtil::setUserGemStone(10);
        harness_.alertBox().alerts.clear();
        delegate_.answers.clear();
        if (paused) {
            engine::Director::getInstance().pause();
        }
        PopWinInfo info = twoButtons("checkin");
        info.gemstoneNum = 5;
        PopWinLayer* popup = open(info, "gift", &delegate_);
        press(popup->getOkButton());
        harness_.advance(0.45);
        EXPECT_TRUE(isShown(popup));
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 10);
        EXPECT_TRUE(harness_.alertBox().alerts.empty());
        EXPECT_TRUE(delegate_.answers.empty());

        harness_.advance(0.1);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 15);
        EXPECT_EQ(harness_.alertBox().alerts,
                  (std::vector<engine::RecordingAlertBox::Alert>{{"获得宝石", "您已获得5宝石!"}}));
        EXPECT_EQ(delegate_.answers, std::vector<std::string>{"ok:gift"});
        // The delegate already saw 15, so payment has to come before the answer; a delegate that
        // refreshes a gem display relies on this order.
        EXPECT_EQ(delegate_.gemsWhenAnswered, 15);
        EXPECT_EQ(scene_->getChildrenCount(), 0u);
        // Runs in both passes, so the pause does not reach past this test's loop.
        engine::Director::getInstance().resume();
    }
}

// While gems are pending the popup stays on screen with its buttons in reach, so a second press is
// possible. It must not pay again, open the address again or turn the confirm into a cancel: 5
// gems and not 10, one address, one "ok:gift".
TEST_F(PopWinLayerTest, OnlyTheFirstPressCounts) {
    struct Case {
        const char* name;
        bool secondIsCancel;
    };
    for (const Case& c : {Case{"confirm twice", false}, Case{"confirm then cancel", true}}) {
        SCOPED_TRACE(c.name);
        UserDefaultUtil::setUserGemStone(0);
        harness_.urlOpener().openedUrls.clear();
        delegate_.answers.clear();
        // Sounds add up over both cases, so the clicks are compared as a difference.
        const int clicksBefore = clicks();
        PopWinInfo info = twoButtons("enjoy", "https://example.org/app");
        info.gemstoneNum = 5;
        PopWinLayer* popup = open(info, "gift", &delegate_);
        press(popup->getOkButton());
        harness_.advance(0.2);
        // Pressed again while the gems are on their way, by touch and by a direct call.
        press(c.secondIsCancel ? popup->getCancelButton() : popup->getOkButton());
        if (c.secondIsCancel) {
            popup->toCancel(nullptr);
        } else {
            // Calling the handler directly bypasses the button, so blocking touches alone would
            // not be enough; the handlers themselves must ignore a second call.
            popup->toOK(nullptr);
        }
        harness_.advance(1);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 5);
        EXPECT_EQ(harness_.urlOpener().openedUrls.size(), 1u);
        EXPECT_EQ(delegate_.answers, std::vector<std::string>{"ok:gift"});
        EXPECT_EQ(clicks() - clicksBefore, 1);
    }
}

// Taken away 0.2 seconds after confirm, well before the half second is up. The pending payment
// must end with the popup, because running it later would reach a popup that has left the scene.
TEST_F(PopWinLayerTest, APopupTakenAwayBeforeItsGemsGrantsNothing) {
    UserDefaultUtil::setUserGemStone(0);
    PopWinInfo info = twoButtons("checkin");
    info.gemstoneNum = 5;
    PopWinLayer* popup = open(info, "gift", &delegate_);
    press(popup->getOkButton());
    harness_.advance(0.2);
    popup->removeFromParentAndCleanup(true);
    harness_.advance(1);
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 0);
    EXPECT_TRUE(delegate_.answers.empty());
    EXPECT_TRUE(harness_.alertBox().alerts.empty());
}

// Both popups have z-order 3, so the one added later is on top. Its confirm button at x = 608
// overlaps the first popup's at x = 620, so this press would also hit the lower one if touches
// were not swallowed.
TEST_F(PopWinLayerTest, StackedPopupsAnswerWithTheirOwnTagsTopFirst) {
    PopWinLayer* first = open(twoButtons("comment"), "first", &delegate_);
    PopWinLayer* second = open(twoButtons("weburl"), "second", &delegate_);
    press(second->getOkButton());
    EXPECT_EQ(delegate_.answers, std::vector<std::string>{"ok:second"});
    EXPECT_TRUE(isShown(first));
    press(first->getCancelButton());
    EXPECT_EQ(delegate_.answers, (std::vector<std::string>{"ok:second", "cancel:first"}));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(PopWinLayerTest, ALongTextIsCutOnACharacterBoundary) {
    struct Case {
        std::string content;
        std::string shown;
    };
    // "宝" takes three bytes: 200 of them are 600, and 169 whole ones leave room for the ellipsis.
    std::string gems;
    for (int i = 0; i < 200; ++i) {
        gems += "宝";
    }
    // The limit counts bytes, and the ellipsis takes three of them in UTF-8. Exactly 512 letters
    // stay whole, while 513 are cut to 509 + 3 = 512. For the three-byte character, 169 * 3 + 3 =
    // 510 fits, but 170 would need 513, so the result stays below the limit instead of splitting a
    // character.
    const Case cases[] = {
        {"Saved.", "Saved."},
        {std::string(512, 'a'), std::string(512, 'a')},
        {std::string(513, 'a'), std::string(509, 'a') + "\u2026"},
        {gems, gems.substr(0, 169 * 3) + "\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.size());
        PopWinLayer* box = MessageBoxUtil::getInstance()->createMessageBox(scene_, "", c.content);
        EXPECT_EQ(box->getContentLabel()->getString(), c.shown);
        EXPECT_LE(box->getContentLabel()->getString().size(), PopWinLayer::kMaxContentBytes);
        box->removeFromParent();
    }
}

// The frames are cached only while the popup is on screen. Code that looks up one of these names
// after the popup has closed gets null.
TEST_F(PopWinLayerTest, LeavingTheScreenTakesTheSheetAway) {
    PopWinLayer* box = MessageBoxUtil::getInstance()->createMessageBox(scene_, "", "Saved.");
    auto& cache = engine::SpriteFrameCache::getInstance();
    EXPECT_NE(cache.findSpriteFrame("win_pop_bg.png"), nullptr);
    press(box->getOkButton());
    EXPECT_EQ(cache.findSpriteFrame("win_pop_bg.png"), nullptr);
}

}  // namespace
