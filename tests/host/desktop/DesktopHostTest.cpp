#include "host/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <map>

#include "host/HostBridge.h"

namespace {

host::DesktopHost::Environment environmentWith(std::map<std::string, std::string> variables) {
    return {[variables](const char* name) {
        auto it = variables.find(name);
        return it == variables.end() ? std::string() : it->second;
    }};
}

TEST(DesktopHostTest, LocaleBecomesALanguageTag) {
    struct Case {
        const char* locale;
        const char* tag;
    };
    for (const Case& c :
         {Case{"zh_TW.UTF-8", "zh-TW"}, Case{"en_GB", "en-GB"}, Case{"de_DE.UTF-8@euro", "de-DE"},
          Case{"C", ""}, Case{"POSIX", ""}, Case{"", ""}}) {
        EXPECT_EQ(host::DesktopHost::localeTag(c.locale), c.tag) << c.locale;
    }
}

TEST(DesktopHostTest, RegisteredMethodsAnswerThroughTheBridge) {
    host::HostBridge& bridge = host::HostBridge::getInstance();
    bridge.clear();
    host::DesktopHost::registerMethods(environmentWith({{"LANG", "zh_HK.UTF-8"}}));
    EXPECT_EQ(bridge.callStaticStringMethod("AppActivity", "getLanguage", "()Ljava/lang/String;"),
              "zh-HK");

    std::string info =
        bridge.callStaticStringMethod("AppActivity", "getDeviceInfo", "()Ljava/lang/String;");
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.front(), '&');
    EXPECT_NE(info.find("&lang=zh-HK"), std::string::npos);
    EXPECT_EQ(info.find_first_of(" ?#"), std::string::npos) << info;

    EXPECT_TRUE(host::DesktopHost::isSplashShown());
    bridge.callStaticVoidMethod("AppActivity", "removeImgView", "()V");
    EXPECT_FALSE(host::DesktopHost::isSplashShown());
    bridge.clear();
}

TEST(DesktopHostTest, LcAllWinsOverLang) {
    auto environment = environmentWith({{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}});
    host::HostBridge::getInstance().clear();
    host::DesktopHost::registerMethods(environment);
    EXPECT_EQ(host::HostBridge::getInstance().callStaticStringMethod("AppActivity", "getLanguage",
                                                                     "()Ljava/lang/String;"),
              "zh-TW");
    host::HostBridge::getInstance().clear();
}

}  // namespace
