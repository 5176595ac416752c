#pragma once

#include <string>

#include "storage/AppItemInfo.h"
#include "util/Singleton.h"

class ScreenUtilDelegate;

// The promotional-screen controller. At the main menu and after each battle it picks the first
// app item whose showing rules match and shows it: an interstitial advert through the host, or a
// popup laid over the delegate screen. The remote "open_screen" switch turns it all off.
//
// A showing rule is "1" (always), a list such as ",3,8," (those numbers), or a counting rule
// "startnum=3&addnum=3&removenum=0" (3, 6, 9, ... leaving out multiples of removenum unless it
// is 0). The item's point rule is tested with the caller's point, its subject rule with the
// number of battles finished in this run.
class ScreenUtil : public Singleton<ScreenUtil> {
public:
    static constexpr const char* kScreenAdSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    virtual ~ScreenUtil();

    virtual ScreenUtilDelegate* getDelegate() const { return delegate_; }
    // Good for the next showScreen only: showing forgets it, so that a screen that has gone
    // cannot be reached by a later showing.
    virtual void setDelegate(ScreenUtilDelegate* delegate) { delegate_ = delegate; }

    // Loads the app items once (point 1: again), unless the switch is off.
    void initScreen(int point);
    // Shows at most one item, then forgets the delegate.
    void showScreen(int point);
    bool isShow(const AppItemInfo& item, int point) const;
    static bool isShowWithParams(const std::string& params, int number);

    const AppItemList& getCachedItems() const { return appItems_; }

private:
    ScreenUtil() = default;
    friend class Singleton<ScreenUtil>;

    void showItem(const AppItemInfo& item);
    void showPopWin(const AppItemInfo& item);
    static bool isPopWinPlatform(const std::string& platform);
    static bool listsNumber(const std::string& rule, int number);

    AppItemList appItems_;
    ScreenUtilDelegate* delegate_ = nullptr;  // not owned
};
