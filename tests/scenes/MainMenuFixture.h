#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/PngCodec.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "net/HttpClientData.h"
#include "scenes/GameMain.h"
#include "tests/ui/AppItemsFixture.h"
#include "ui/ShareLayer.h"
#include "util/VideoUtil.h"

// The main menu on the shipped database with a fresh progress store (as at launch: the wave
// count still to be asked for), its sheets replaced by fixtures of the generated pictures'
// sizes, the web client fresh and talking to the harness's recording HTTP client.
class MainMenuFixture : public AppItemsFixture {
protected:
    static constexpr float kStartWidth = 320;
    static constexpr float kStartHeight = 100;
    static constexpr float kVideoWidth = 160;
    static constexpr float kVideoHeight = 120;
    static constexpr float kLoadingSize = 110;
    // The title picture, in points: shorter than the 768-point screen.
    static constexpr float kBackgroundWidth = 512;
    static constexpr float kBackgroundHeight = 384;

    void SetUp() override {
        AppItemsFixture::SetUp();
        HttpClientData::destoryInstance();
        VideoUtil::destoryInstance();
        SheetFixture::write(harness_, GameMain::sheetPath(),
                            {{"main_start_game.png", {kStartWidth, kStartHeight}},
                             {"main_start_game_on.png", {kStartWidth, kStartHeight}},
                             {"main_share_friend.png", {kStartWidth, kStartHeight}},
                             {"main_share_friend_on.png", {kStartWidth, kStartHeight}},
                             {"main_watch_video_1.png", {kVideoWidth, kVideoHeight}},
                             {"main_watch_video_2.png", {kVideoWidth, kVideoHeight}},
                             {"main_watch_video_on.png", {kVideoWidth, kVideoHeight}},
                             {"main_bigprogress_1.png", {kLoadingSize, kLoadingSize}},
                             {"main_bigprogress_2.png", {kLoadingSize, kLoadingSize}},
                             {"main_bigprogress_3.png", {kLoadingSize, kLoadingSize}}});
        SheetFixture::write(harness_, ShareLayer::sheetPath(),
                            {{"share_bg.png", {560, 220}},
                             {"share_wxsession.png", {110, 110}},
                             {"share_wxsession_on.png", {110, 110}},
                             {"share_wxtimeline.png", {110, 110}},
                             {"share_wxtimeline_on.png", {110, 110}},
                             {"share_close.png", {50, 50}},
                             {"share_close_on.png", {50, 50}}});
        writePicture(GameMain::backgroundPicture(), kBackgroundWidth, kBackgroundHeight);
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        HttpClientData::destoryInstance();
        VideoUtil::destoryInstance();
        AppItemsFixture::TearDown();
    }

    void writePicture(const std::string& name, float widthPoints, float heightPoints) {
        engine::Image image;
        image.width = static_cast<int>(2 * widthPoints);
        image.height = static_cast<int>(2 * heightPoints);
        image.pixels.assign(image.byteCount(), 200);
        const std::vector<uint8_t> png = engine::PngCodec::encode(image);
        harness_.writeResource(name, std::string(png.begin(), png.end()));
    }

    // Opens a new main menu as level selection's back button does, and lets it enter.
    GameMain* openMenu() {
        engine::Director::getInstance().replaceScene(GameMain::createScene());
        harness_.step(1);
        return runningMenu();
    }

    static GameMain* runningMenu() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        for (const auto& child : scene->getChildren()) {
            if (auto* menu = dynamic_cast<GameMain*>(child.get())) {
                return menu;
            }
        }
        return nullptr;
    }

    // The requests sent with `tag`, oldest first.
    std::vector<std::string> sentUrls(const std::string& tag) {
        std::vector<std::string> urls;
        for (const auto& sent : harness_.http().sent()) {
            if (sent.request.tag == tag) {
                urls.push_back(sent.request.url);
            }
        }
        return urls;
    }

    // Answers the oldest open request of `tag` and delivers the answer. False when none is open.
    bool answer(const std::string& tag, const std::string& body, long status = 200) {
        const std::optional<std::size_t> index = harness_.http().findPending(tag);
        if (!index) {
            return false;
        }
        harness_.http().respond(*index, status, body);
        harness_.step(1);
        return true;
    }

    bool failTransport(const std::string& tag) {
        const std::optional<std::size_t> index = harness_.http().findPending(tag);
        if (!index) {
            return false;
        }
        harness_.http().failTransport(*index, "connection reset");
        harness_.step(1);
        return true;
    }

    static std::string versionAnswer(int openScreen) {
        return R"({"versions":[{"id":1,"name":"fendlyn","versionNumber":"1.0.0"}],)"
               R"("versionconfig":{"openScreen":)" +
               std::to_string(openScreen) + "}}";
    }

    static std::string countAnswer(int count) {
        return R"({"totalcount":)" + std::to_string(count) + "}";
    }

    // A wave page of `rows` rows with ids from `firstId`, or an empty last page.
    static std::string wavePage(int firstId, int rows, const std::string& requestTime = "") {
        std::string list;
        for (int id = firstId; id < firstId + rows; ++id) {
            list += std::string(list.empty() ? "" : ",") + R"({"id":)" + std::to_string(id) +
                    R"(,"pageId":1,"levelNum":1,"batchNum":1,"seqId":)" + std::to_string(id) +
                    R"(,"monsterPath":1,"monsterId":1,"monsterNum":1,"status":1})";
        }
        std::string body = R"({"tflevemonstelist":[)" + list + "]";
        if (!requestTime.empty()) {
            body += R"(,"requestTime":")" + requestTime + "\"";
        }
        return body + "}";
    }

    // The menu's popups, oldest first.
    static std::vector<PopWinLayer*> menuPopups() { return popupsOn(runningMenu()); }
};
