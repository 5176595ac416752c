/*
 * Checks which stored app item ScreenUtil shows at a given point, and in what form. A list is
 * stored, initScreen or showScreen brings it into a cache, and the first item in sort order that
 * passes isShow is used: a popup goes to the delegate, an advert to the host. The tests run from
 * the counting rule alone, through the rules of one item, to the cache, the popup's content and
 * the delegate's lifetime. ScreenUtil is a singleton, so tests that change the stored list reload
 * its cache with initScreen(1).
 */
#include "ui/ScreenUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "storage/UserDefaultUtil.h"
#include "tests/ui/AppItemsFixture.h"
#include "ui/ScreenUtilDelegate.h"

namespace {

// Keeps each popup request in the order it came. The list grows until a test clears it, so the
// tests compare its size as well as its entries.
struct RecordingScreenDelegate : ScreenUtilDelegate {
    void screenUtilShowPopWin(PopWinInfo info, std::string tag) override {
        shown.emplace_back(std::move(info), std::move(tag));
    }
    std::vector<std::pair<PopWinInfo, std::string>> shown;
};

class ScreenUtilTest : public AppItemsFixture {
protected:
    // Shows once at `point` with the recording delegate set, as the callers do.
    void showAt(int point) {
        // The delegate is set before each show because showScreen drops it afterwards. Setting it
        // once per test would let only the first popup through.
        ScreenUtil::getInstance()->setDelegate(&delegate_);
        ScreenUtil::getInstance()->showScreen(point);
    }

    RecordingScreenDelegate delegate_;
};

TEST(ScreenUtilCountingRuleTest, ShowsAtTheStartThenEveryStepLeavingOutMultiplesOfRemove) {
    struct Case {
        const char* params;
        int number;
        bool shown;
    };
    // A number qualifies when it is startnum or lies a whole number of addnum steps above it, and
    // is not a multiple of removenum. With 3, 3 and 4, the number 15 is four steps above 3 and
    // leaves 3 when divided by 4, so it shows; 12 is on a step too but is a multiple of 4. A
    // removenum of 0 excludes nothing, and an addnum of 0 leaves just the start.
    const Case cases[] = {
        {"startnum=3&addnum=3&removenum=0", 3, true},
        {"startnum=3&addnum=3&removenum=0", 6, true},
        {"startnum=3&addnum=3&removenum=0", 9, true},
        {"startnum=3&addnum=3&removenum=0", 4, false},
        {"startnum=3&addnum=3&removenum=0", 2, false},
        {"startnum=3&addnum=3&removenum=0", 0, false},
        {"startnum=3&addnum=3&removenum=4", 12, false},
        {"startnum=3&addnum=3&removenum=4", 24, false},
        {"startnum=3&addnum=3&removenum=4", 15, true},
        // Without removenum nothing qualifies, the start included.
        {"startnum=3&addnum=3", 3, false},
        {"startnum=3&addnum=3", 6, false},
        {"startnum=3&addnum=0&removenum=0", 3, true},
        {"startnum=3&addnum=0&removenum=0", 6, false},
        {"", 0, false},
        {"1", 1, false},
        // Later pieces override earlier ones; other keys and pieces that are not one pair are
        // passed over.
        {"startnum=1&startnum=5&addnum=5&removenum=0", 1, false},
        {"startnum=1&startnum=5&addnum=5&removenum=0", 10, true},
        {"other=2&startnum=2&addnum=2&removenum=0&x", 4, true},
        {"startnum=2=3&addnum=1&removenum=0", 2, false},
        // Values read like atoi: leading blanks and a sign, up to the first non-digit, none
        // giving 0.
        {"startnum= 2&addnum=+2x&removenum=0", 4, true},
        {"startnum=abc&addnum=1&removenum=0", 0, true},
        {"startnum=abc&addnum=1&removenum=0", 7, true},
        // Values far out of range saturate, and the arithmetic never overflows.
        {"startnum=-2147483648&addnum=1&removenum=0", 2147483647, true},
        {"startnum=99999999999&addnum=1&removenum=0", 2147483647, true},
        {"startnum=-2147483648&addnum=2147483647&removenum=-2147483648", 2147483646, true},
    };
    // The last rows need more than 32 bits: from -2147483648 to 2147483647 the distance is
    // 4294967295, and in the final row 4294967294 is exactly two steps of 2147483647.
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenUtil::isShowWithParams(c.params, c.number), c.shown)
            << "\"" << c.params << "\" at " << c.number;
    }
}

TEST_F(ScreenUtilTest, AnItemQualifiesByItsRulesInTheirOrder) {
    struct Case {
        const char* what;
        AppItemInfo item;
        int point;
        int finishedBattles;
        bool reviewed;
        bool shown;
    };
    AppItemInfo hidden = item(1, "weburl", "1");
    // The item carries the rule "1", which otherwise shows at any point, so the status alone must
    // keep it back.
    hidden.screenStatus = 0;
    // The order of the rules shows in the reviewed rows: "1" wins even for a reviewed comment or
    // enjoy item, while a listed point or subject does not. A review holds back those two
    // platforms, not a web page. Lists carry a comma on both sides of each number, so 38 is not
    // found in ",3,8,".
    const Case cases[] = {
        {"screen status not 1", hidden, 0, 0, false, false},
        {"no platform", item(1, "", "1"), 0, 0, false, false},
        {"always, though reviewed", item(1, "comment", "1"), 0, 0, true, true},
        {"always, enjoy reviewed", item(1, "enjoy", "1"), 7, 0, true, true},
        {"listed point, reviewed comment", item(1, "comment", ",0,"), 0, 0, true, false},
        {"listed subject, reviewed enjoy", item(1, "enjoy", "", ",5,"), 0, 5, true, false},
        {"listed point, reviewed web page", item(1, "weburl", ",0,"), 0, 0, true, true},
        {"listed point", item(1, "comment", ",3,8,"), 8, 0, false, true},
        {"listed point, first", item(1, "comment", ",3,8,"), 3, 0, false, true},
        {"digits of two listed points", item(1, "comment", ",3,8,"), 38, 0, false, false},
        {"point not listed", item(1, "comment", ",3,8,"), 0, 0, false, false},
        {"counted point", item(1, "checkin", "startnum=3&addnum=3&removenum=0"), 6, 0, false, true},
        {"listed subject at the fifth battle", item(1, "weburl", "", ",5,"), 0, 5, false, true},
        {"listed subject at the fourth battle", item(1, "weburl", "", ",5,"), 0, 4, false, false},
        {"counted subject", item(1, "weburl", "", "startnum=3&addnum=3&removenum=0"), 0, 6, false,
         true},
        {"the point rule sees the caller's point only", item(1, "weburl", ",5,"), 0, 5, false,
         false},
        {"the subject rule sees the battles only", item(1, "weburl", "", ",5,"), 5, 0, false,
         false},
    };
    for (const Case& c : cases) {
        // Both values are stored and would carry over from the row before, so each row sets them
        // anew.
        UserDefaultUtil::setGameOverCount(c.finishedBattles);
        UserDefaultUtil::setHaveComment(c.reviewed);
        EXPECT_EQ(ScreenUtil::getInstance()->isShow(c.item, c.point), c.shown) << c.what;
    }
}

TEST_F(ScreenUtilTest, BeforeAnyRemoteSwitchNothingShowsButTheCacheStillLoads) {
    storeItems({item(1, "weburl", "1"), item(2, "admobscreen", "1")});
    ScreenUtil::getInstance()->initScreen(0);
    // No remote switch has been stored yet, and the items are loaded all the same. What is held
    // back is the showing.
    EXPECT_EQ(ScreenUtil::getInstance()->getCachedItems().size(), 2u);
    showAt(0);
    EXPECT_TRUE(delegate_.shown.empty());
    EXPECT_TRUE(adverts_.empty());

    switchScreensOn(false);
    // The first instance has both items cached. A new one starts empty, which lets the next check
    // tell that initScreen loads nothing while the switch is off.
    ScreenUtil::destoryInstance();
    ScreenUtil::getInstance()->initScreen(0);
    EXPECT_TRUE(ScreenUtil::getInstance()->getCachedItems().empty());
    showAt(0);
    EXPECT_TRUE(delegate_.shown.empty());

    // No initScreen follows the switch, so showAt itself has to fill the empty cache to find the
    // item.
    switchScreensOn(true);
    showAt(0);
    ASSERT_EQ(delegate_.shown.size(), 1u);
}

TEST_F(ScreenUtilTest, TheCacheReloadsAtPointOneOrWhenEmptyOnly) {
    switchScreensOn(true);
    storeItems({item(1, "weburl", "1")});
    ScreenUtil::getInstance()->initScreen(0);
    // The stored list now holds another item, but the cache is filled and the point is 0, so the
    // web page from the first load is still shown.
    storeItems({item(2, "enjoy", "1")});
    ScreenUtil::getInstance()->initScreen(0);
    showAt(0);
    ASSERT_EQ(delegate_.shown.size(), 1u);
    EXPECT_EQ(delegate_.shown[0].second, "weburl");

    // Point 1 forces a reload even with a filled cache, and the replacement item comes through.
    ScreenUtil::getInstance()->initScreen(1);
    showAt(0);
    ASSERT_EQ(delegate_.shown.size(), 2u);
    EXPECT_EQ(delegate_.shown[1].second, "enjoy");
}

TEST_F(ScreenUtilTest, APopupTakesTitleAndTextFromThePlatformName) {
    struct Case {
        const char* platformName;
        const char* title;
        const char* content;
    };
    switchScreensOn(true);
    // The text before the first # is the title and the text up to the next # the content; a third
    // part is dropped. Without any # the whole text is content and the title stays empty. An empty
    // name still gives a popup.
    for (const Case& c : {Case{"Rate us#Five stars, please", "Rate us", "Five stars, please"},
                          Case{"A text without a title", "", "A text without a title"},
                          Case{"One#Two#Three", "One", "Two"}, Case{"#Only text", "", "Only text"},
                          Case{"", "", ""}}) {
        AppItemInfo comment = item(1, "comment", "1");
        comment.platformName = c.platformName;
        storeItems({comment});
        // Point 1 makes each round read its own item. Point 0 would keep the one cached in the
        // first round.
        ScreenUtil::getInstance()->initScreen(1);
        delegate_.shown.clear();
        showAt(0);
        ASSERT_EQ(delegate_.shown.size(), 1u) << c.platformName;
        const auto& [info, tag] = delegate_.shown[0];
        EXPECT_EQ(tag, "comment");
        EXPECT_EQ(info.popType, "comment");
        EXPECT_EQ(info.title, c.title) << c.platformName;
        EXPECT_EQ(info.content, c.content) << c.platformName;
        EXPECT_EQ(info.url, "https://example.org/item/1");
        EXPECT_EQ(info.buttonNum, 2);
        EXPECT_EQ(info.gemstoneNum, 0);
        EXPECT_TRUE(info.reserved1.empty());
        EXPECT_TRUE(info.reserved2.empty());
    }
}

TEST_F(ScreenUtilTest, OnlyThePlainWebAddressOfAnItemReachesThePopup) {
    struct Case {
        std::string address;
        bool kept;
    };
    switchScreensOn(true);
    // An address is kept when it starts with http or https in either case, has a host, holds no
    // blank or line break and is not overlong. The last one has 3020 characters and is refused.
    for (const Case& c :
         {Case{"https://example.org/rate?id=1", true}, Case{"HTTP://example.org", true},
          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
          Case{"market://details?id=1", false}, Case{"https://", false},
          Case{"https://exa mple.org", false}, Case{"https://example.org/\n", false},
          Case{"https://example.org/" + std::string(3000, 'a'), false}}) {
        AppItemInfo web = item(1, "weburl", "1");
        // The popup's url is taken from the item's appSecret, so the address under test goes
        // there.
        web.appSecret = c.address;
        storeItems({web});
        ScreenUtil::getInstance()->initScreen(1);
        delegate_.shown.clear();
        showAt(0);
        ASSERT_EQ(delegate_.shown.size(), 1u);
        // A refused address empties the url but does not hold back the popup.
        EXPECT_EQ(delegate_.shown[0].first.url, c.kept ? c.address : "") << c.address;
    }
}

TEST_F(ScreenUtilTest, TheFirstQualifyingItemDecidesEvenWhenItsPlatformIsUnknown) {
    switchScreensOn(true);
    // The banner item qualifies by "1" and ends the search, though nothing can be shown for it.
    // The comment item behind it must not step in.
    storeItems({item(1, "banner", "1"), item(2, "comment", "1")});
    showAt(0);
    EXPECT_TRUE(delegate_.shown.empty());
    EXPECT_TRUE(adverts_.empty());

    // The list is in sort order, not in the order stored.
    AppItemInfo later = item(3, "weburl", "1");
    later.sortby = 20;
    AppItemInfo earlier = item(4, "checkin", "1");
    earlier.sortby = 10;
    storeItems({later, earlier});
    // The banner list is still cached, so the new list needs the reload at point 1.
    ScreenUtil::getInstance()->initScreen(1);
    showAt(0);
    ASSERT_EQ(delegate_.shown.size(), 1u);
    EXPECT_EQ(delegate_.shown[0].second, "checkin");
}

TEST_F(ScreenUtilTest, AnAdvertItemGoesToTheHostWithItsScreenIdentifiers) {
    switchScreensOn(true);
    storeItems({item(7, "admobscreen", "1")});
    showAt(0);
    ASSERT_EQ(adverts_.size(), 1u);
    EXPECT_EQ(adverts_[0].platform, "admobscreen");
    // The fixture builds the identifiers from the item's id, here 7. The advert must carry the
    // screen ones.
    EXPECT_EQ(adverts_[0].appId, "screen-app-7");
    EXPECT_EQ(adverts_[0].appSecret, "screen-secret-7");
    EXPECT_TRUE(delegate_.shown.empty());

    // A host without interstitials: nothing happens.
    host::HostBridge::getInstance().clear();
    // The item still qualifies, but with the bridge cleared no call gets through, and the count
    // stays at the one advert from before.
    showAt(0);
    EXPECT_EQ(adverts_.size(), 1u);
}

TEST_F(ScreenUtilTest, ShowingForgetsTheDelegateWhateverItShowed) {
    switchScreensOn(true);
    struct Case {
        const char* what;
        AppItemList items;
    };
    // The four rows take different ways through showScreen, including the two that show nothing.
    // On each the delegate must be gone, so that ScreenUtil does not hold a pointer to a screen
    // that may since have been destroyed.
    for (const Case& c :
         {Case{"a popup", {item(1, "weburl", "1")}},
          Case{"an advert", {item(1, "admobscreen", "1")}},
          Case{"nothing qualifying", {item(1, "weburl", ",9,")}}, Case{"no items", {}}}) {
        storeItems(c.items);
        ScreenUtil::getInstance()->initScreen(1);
        showAt(0);
        EXPECT_EQ(ScreenUtil::getInstance()->getDelegate(), nullptr) << c.what;
    }
    // A popup needs a delegate: without one set again, nothing is shown.
    storeItems({item(1, "weburl", "1")});
    ScreenUtil::getInstance()->initScreen(1);
    delegate_.shown.clear();
    showAt(0);
    // Called directly, not through showAt, so no delegate is set. The one recorded popup is that
    // of the call before.
    ScreenUtil::getInstance()->showScreen(0);
    EXPECT_EQ(delegate_.shown.size(), 1u);
}

}  // namespace
