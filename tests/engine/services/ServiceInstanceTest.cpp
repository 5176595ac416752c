/*
 * Checks that the shared URL opener, alert box and screen capture can be swapped and, for the
 * opener and the capture, that a recording version is the default. Each test resets the instance
 * it touched, so that nothing recorded or installed carries over to later tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/AlertBox.h"
#include "engine/services/RecordingAlertBox.h"
#include "engine/services/RecordingScreenCapture.h"
#include "engine/services/RecordingUrlOpener.h"
#include "engine/services/ScreenCapture.h"
#include "engine/services/UrlOpener.h"

namespace engine {
namespace {

TEST(ServiceInstanceTest, UrlOpenerDefaultsToTheRecordingOne) {
    UrlOpener::setInstance(nullptr);
    auto* opener = dynamic_cast<RecordingUrlOpener*>(&UrlOpener::getInstance());
    ASSERT_NE(opener, nullptr);
    EXPECT_TRUE(UrlOpener::getInstance().openURL("https://example.org/?a=1&b=2"));
    // The address must come through unchanged, including the `&` in its query.
    EXPECT_EQ(opener->openedUrls, std::vector<std::string>{"https://example.org/?a=1&b=2"});
    UrlOpener::setInstance(nullptr);
}

TEST(ServiceInstanceTest, AlertBoxInstalledOneIsUsed) {
    auto installed = std::make_unique<RecordingAlertBox>();
    // Ownership moves to AlertBox on the next line, so this pointer is how the test still reaches
    // the recorder.
    RecordingAlertBox* alerts = installed.get();
    AlertBox::setInstance(std::move(installed));
    AlertBox::getInstance().showAlert("获得宝石", "您已获得5宝石!");
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0], (RecordingAlertBox::Alert{"获得宝石", "您已获得5宝石!"}));
    AlertBox::setInstance(nullptr);
}

TEST(ServiceInstanceTest, HeadlessScreenCaptureReportsNothingWrittenUnlessTold) {
    ScreenCapture::setInstance(nullptr);
    auto* capture = dynamic_cast<RecordingScreenCapture*>(&ScreenCapture::getInstance());
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(ScreenCapture::getInstance().capture("/tmp/shot.png"));
    // The default result is false because nothing is written; a test that needs a successful
    // capture sets it. The path is recorded either way, as the last check shows.
    capture->result = true;
    EXPECT_TRUE(ScreenCapture::getInstance().capture("/tmp/shot2.png"));
    EXPECT_EQ(capture->capturedPaths,
              (std::vector<std::string>{"/tmp/shot.png", "/tmp/shot2.png"}));
    ScreenCapture::setInstance(nullptr);
}

}  // namespace
}  // namespace engine
