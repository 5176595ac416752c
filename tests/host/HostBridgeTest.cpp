/*
 * Exercises both directions of HostBridge: calls from the game into methods that a host
 * registered, and calls from the host into native entries that the game registered. Each test
 * registers a lambda that records what reaches it, calls through the bridge and compares the
 * record. The bridge is one shared instance, so the fixture clears it before and after each test,
 * and nothing registered in one test can answer in the next.
 */
#include "host/HostBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::HostArgs;
using host::HostBridge;

constexpr const char* kShareSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V";

class HostBridgeTest : public ::testing::Test {
protected:
    HostBridgeTest() { bridge.clear(); }
    // The registered lambdas hold references to locals of the test body, which are gone by now, so
    // they must not stay behind in the shared bridge.
    ~HostBridgeTest() override { bridge.clear(); }

    HostBridge& bridge = HostBridge::getInstance();
};

TEST_F(HostBridgeTest, UnresolvedMethodsAreSkippedAndTextResultsAreEmpty) {
    int calls = 0;
    bridge.registerMethod("AppActivity", "getLanguage", "()Ljava/lang/String;",
                          [&calls](const HostArgs&) {
                              ++calls;
                              return std::string("zh-TW");
                          });
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    // Each row changes one part of the class, method and signature registered above. A lookup that
    // ignored that part would return "zh-TW" and raise calls.
    const Case unresolved[] = {
        {"AppActivity", "getDeviceInfo", "()Ljava/lang/String;"},  // not offered
        {"OtherActivity", "getLanguage", "()Ljava/lang/String;"},  // wrong class
        {"AppActivity", "getLanguage", "()V"},                     // wrong signature
    };
    for (const Case& c : unresolved) {
        EXPECT_EQ(bridge.callStaticStringMethod(c.className, c.method, c.signature), "")
            << c.method << c.signature;
        bridge.callStaticVoidMethod(c.className, c.method, c.signature);
        EXPECT_FALSE(bridge.hasMethod(c.className, c.method, c.signature));
    }
    bridge.callStaticVoidMethod("AppActivity", "removeImgView", "()V");
    // Checked before the matching call below, which then proves that the registration works and
    // that the zero came from the lookup.
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(bridge.callStaticStringMethod("AppActivity", "getLanguage", "()Ljava/lang/String;"),
              "zh-TW");
    EXPECT_EQ(calls, 1);
}

TEST_F(HostBridgeTest, RegisteredMethodReceivesItsArguments) {
    HostArgs received;
    bridge.registerMethod("AppActivity", "shareTo", kShareSignature,
                          [&received](const HostArgs& args) {
                              received = args;
                              return std::string();
                          });
    bridge.callStaticVoidMethod("AppActivity", "shareTo", kShareSignature,
                                {std::string("I am playing"), std::string("share.png"),
                                 std::string("https://example.org/"), true});
    EXPECT_EQ(received, (HostArgs{std::string("I am playing"), std::string("share.png"),
                                  std::string("https://example.org/"), true}));
}

TEST_F(HostBridgeTest, UnregisteredMethodIsUnresolvedAgain) {
    int calls = 0;
    bridge.registerMethod("AppActivity", "playVungle", "()V", [&calls](const HostArgs&) {
        ++calls;
        return std::string();
    });
    bridge.callStaticVoidMethod("AppActivity", "playVungle", "()V");
    bridge.unregisterMethod("AppActivity", "playVungle", "()V");
    bridge.callStaticVoidMethod("AppActivity", "playVungle", "()V");
    // One call came before unregisterMethod and one after it, so a count of 1 means that only the
    // first got through.
    EXPECT_EQ(calls, 1);
}

TEST_F(HostBridgeTest, HostCallsTheNativeEntryTheCoreRegistered) {
    std::vector<std::string> results;
    // Without a registered entry callNative returns false, which tells the host that nobody took
    // the value.
    EXPECT_FALSE(bridge.callNative("JniTestHelper", "setShowVideoIsSucess", "1"));

    bridge.registerNative("JniTestHelper", "setShowVideoIsSucess",
                          [&results](const std::string& value) { results.push_back(value); });
    EXPECT_TRUE(bridge.callNative("JniTestHelper", "setShowVideoIsSucess", "1"));
    EXPECT_TRUE(bridge.callNative("JniTestHelper", "setShowVideoIsSucess", "0"));
    EXPECT_FALSE(bridge.callNative("JniTestHelper", "otherEntry", "1"));
    EXPECT_THAT(results, ::testing::ElementsAre("1", "0"));
}

}  // namespace
