/*
 * Chooses one promotional item from a cached list and sends it to the host as an advert or to the
 * delegate as a popup. showScreen() walks the list in order, asks isShow() about each item and
 * passes the first match to showItem(), then drops the delegate. A caller that wants popups must
 * therefore call setDelegate() before each showScreen(). The rule helpers at the end work on plain
 * strings and numbers and keep no state.
 */
#include "ui/ScreenUtil.h"

#include <cstdint>
#include <vector>

#include "host/HostBridge.h"
#include "net/ServerStrings.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"
#include "ui/ScreenUtilDelegate.h"
#include "util/NumberText.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr const char* kSwitchKey = "open_screen";
constexpr const char* kAlways = "1";
constexpr const char* kAdvertPlatform = "admobscreen";
constexpr int kReloadPoint = 1;
constexpr int kPopWinButtons = 2;

struct CountingRule {
    // -1 marks a part that was not given; isComplete() needs all three to differ from it.
    int64_t startnum = -1;
    int64_t addnum = -1;
    int64_t removenum = -1;

    bool isComplete() const { return startnum != -1 && addnum != -1 && removenum != -1; }
};

// Pieces that are not exactly one key and one value are skipped, so "1" or ",3,8," gives an
// incomplete rule rather than an error. When a key is repeated, the last value wins.
CountingRule readCountingRule(const std::string& params) {
    CountingRule rule;
    for (const std::string& piece : TolvaCommentUtil::splitStr(params, "&")) {
        const std::vector<std::string> pair = TolvaCommentUtil::splitStr(piece, "=");
        if (pair.size() != 2) {
            continue;
        }
        const int64_t value = NumberText::toInt(pair[1]);
        if (pair[0] == "startnum") {
            rule.startnum = value;
        } else if (pair[0] == "addnum") {
            rule.addnum = value;
        } else if (pair[0] == "removenum") {
            rule.removenum = value;
        }
    }
    return rule;
}

}  // namespace

ScreenUtil::~ScreenUtil() = default;

void ScreenUtil::initScreen(int point) {
    // A switch not configured yet counts as on here, so the list can be loaded early, while
    // showScreen() treats it as off.
    if (UserDefaultUtil::getVersionConfigForInt(kSwitchKey, 1) != 1) {
        return;
    }
    // Point 1 always reads the list again; other points read it only while it is empty.
    if (point == kReloadPoint || appItems_.empty()) {
        appItems_ = DBDataAccess::getInstance()->getAppItemList();
    }
}

void ScreenUtil::showScreen(int point) {
    // Before the first remote configuration the feature is off.
    if (UserDefaultUtil::getVersionConfigForInt(kSwitchKey, 0) == 1) {
        if (appItems_.empty()) {
            appItems_ = DBDataAccess::getInstance()->getAppItemList();
        }
        for (const AppItemInfo& item : appItems_) {
            if (isShow(item, point)) {
                // Only the first match counts, even when its platform is not one shown here.
                // A copy: the delegate may reload the list while it shows the item.
                const AppItemInfo chosen = item;
                showItem(chosen);
                break;
            }
        }
    }
    delegate_ = nullptr;
}

void ScreenUtil::showItem(const AppItemInfo& item) {
    if (isPopWinPlatform(item.platform)) {
        showPopWin(item);
    } else if (item.platform == kAdvertPlatform) {
        host::HostBridge::getInstance().callStaticVoidMethod(
            "AppActivity", "showScreenAd", kScreenAdSignature,
            {item.platform, item.screenAppID, item.screenAppSecret});
    }
}

bool ScreenUtil::isPopWinPlatform(const std::string& platform) {
    return platform == "comment" || platform == "enjoy" || platform == "weburl" ||
           platform == "checkin";
}

void ScreenUtil::showPopWin(const AppItemInfo& item) {
    // Only popups need a delegate; adverts go to the host without one.
    if (!delegate_) {
        return;
    }
    PopWinInfo info;
    info.popType = item.platform;
    const std::vector<std::string> pieces = TolvaCommentUtil::splitStr(item.platformName, "#");
    // "Hello#Play more" gives the title "Hello" and the content "Play more"; without a "#" the
    // whole text becomes the content. Pieces after the second are ignored.
    if (pieces.size() >= 2) {
        info.title = pieces[0];
        info.content = pieces[1];
    } else {
        info.content = item.platformName;
    }
    // The confirm button opens this address; the web API's text reaches the browser only when
    // it is a plain web address.
    info.url = ServerStrings::openableAddressOrEmpty(item.appSecret);
    info.buttonNum = kPopWinButtons;
    info.gemstoneNum = 0;
    // Cleared before the call, so a showing started from inside it cannot reach the same delegate
    // unless it is set again.
    ScreenUtilDelegate* delegate = delegate_;
    delegate_ = nullptr;
    delegate->screenUtilShowPopWin(info, item.platform);
}

// The commas on both sides keep 3 from matching inside ",13,". A list must therefore begin and end
// with a comma: "3,8" matches neither number.
bool ScreenUtil::listsNumber(const std::string& rule, int number) {
    return rule.find("," + NumberText::fromInt(number) + ",") != std::string::npos;
}

bool ScreenUtil::isShow(const AppItemInfo& item, int point) const {
    if (item.screenStatus != 1 || item.platform.empty()) {
        return false;
    }
    // Tested before the comment check, so an item with the rule "1" shows even when the player has
    // already commented.
    if (item.screenGamePoint == kAlways) {
        return true;
    }
    if ((item.platform == "comment" || item.platform == "enjoy") &&
        UserDefaultUtil::isHaveComment()) {
        return false;
    }
    if (listsNumber(item.screenGamePoint, point) || isShowWithParams(item.screenGamePoint, point)) {
        return true;
    }
    // Either rule is enough: when the point does not match, the count of finished battles may
    // still show the item.
    const int finished = UserDefaultUtil::getGameOverCount();
    return listsNumber(item.screenGameSubject, finished) ||
           isShowWithParams(item.screenGameSubject, finished);
}

// With startnum=3, addnum=3 and removenum=6 the numbers 3, 9 and 15 match, while 6 and 12 are left
// out. The start number matches before removenum is looked at.
bool ScreenUtil::isShowWithParams(const std::string& params, int number) {
    const CountingRule rule = readCountingRule(params);
    if (!rule.isComplete()) {
        return false;
    }
    if (number == rule.startnum) {
        return true;
    }
    // Testing addnum > 0 first, and removenum == 0 below, keeps both remainders from dividing by
    // zero.
    if (rule.startnum < number && rule.addnum > 0 && (number - rule.startnum) % rule.addnum == 0) {
        return rule.removenum == 0 || number % rule.removenum != 0;
    }
    return false;
}
