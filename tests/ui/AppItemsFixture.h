/*
 * Sets up tests of the promotional popups and interstitials on top of the battle UI fixture. SetUp
 * puts a copy of the database in the harness's resource folder, opens it, writes the popup's sheet
 * and registers a recording host method. Tests then store items, switch the screens on or off, and
 * read the outcome from `adverts_` and `popupsOn`. The screen controller and the host bridge are
 * shared by the whole process, so both are cleared before and after each test.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/HostBridge.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "storage/VersionConfig.h"
#include "tests/ui/BattleUiFixture.h"
#include "ui/PopWinLayer.h"
#include "ui/ScreenUtil.h"

// The shipped database and a fresh progress store over a running scene, the popup's sheet, and a
// host that records the interstitials it is asked for. The promotional-screen controller starts
// with an empty cache in every test.
class AppItemsFixture : public BattleUiFixture {
protected:
    struct AdvertCall {
        std::string platform;
        std::string appId;
        std::string appSecret;
    };

    void SetUp() override {
        BattleUiFixture::SetUp();
        // Tests delete and add rows, so they work on a copy. It has to be in place before the
        // database is opened, and copy_file throws if the target already exists.
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db",
                                   harness_.resourceRoot() + "game.db");
        DBUtil::getInstance()->initDB();
        UserDefaultUtil::init();
        SheetFixture::write(harness_, "themes/layer/winpop/winpop_en.plist",
                            {{"win_pop_bg.png", {500, 300}},
                             {"win_pop_confirm.png", {160, 60}},
                             {"win_pop_confirm_on.png", {160, 60}},
                             {"win_pop_comment.png", {160, 60}},
                             {"win_pop_comment_on.png", {160, 60}},
                             {"win_pop_ignore.png", {160, 60}},
                             {"win_pop_ignore_on.png", {160, 60}},
                             {"win_pop_next.png", {160, 60}},
                             {"win_pop_next_on.png", {160, 60}}});
        ScreenUtil::destoryInstance();
        host::HostBridge::getInstance().clear();
        host::HostBridge::getInstance().registerMethod(
            "AppActivity", "showScreenAd", ScreenUtil::kScreenAdSignature,
            [this](const host::HostArgs& args) {
                // A call with too few arguments or one that is not a string throws here instead of
                // being recorded.
                adverts_.push_back({std::get<std::string>(args.at(0)),
                                    std::get<std::string>(args.at(1)),
                                    std::get<std::string>(args.at(2))});
                return std::string();
            });
    }

    void TearDown() override {
        ScreenUtil::destoryInstance();
        // The registered method captures `this`, so it must leave the shared bridge before the
        // fixture is destroyed; a later call would write into a dead `adverts_`.
        host::HostBridge::getInstance().clear();
        BattleUiFixture::TearDown();
    }

    // Derives the fields from `id` so that items can be told apart: id 3 gives "item 3",
    // "screen-app-3" and sort position 3. Both status fields are set to 1.
    static AppItemInfo item(int id, const std::string& platform, const std::string& point,
                            const std::string& subject = "") {
        AppItemInfo info;
        info.id = id;
        info.name = "item " + std::to_string(id);
        info.platform = platform;
        info.platformName = "Title " + std::to_string(id) + "#Text " + std::to_string(id);
        info.appSecret = "https://example.org/item/" + std::to_string(id);
        info.screenAppID = "screen-app-" + std::to_string(id);
        info.screenAppSecret = "screen-secret-" + std::to_string(id);
        info.screenGamePoint = point;
        info.screenGameSubject = subject;
        info.sortby = id;
        info.screenStatus = 1;
        info.status = 1;
        return info;
    }

    // Replaces the app items of game.db.
    static void storeItems(const AppItemList& items) {
        // Deleting first keeps the shipped rows, and those of an earlier call, out of the new
        // list.
        EXPECT_TRUE(DBDataAccess::getInstance()->deleteItemData());
        EXPECT_TRUE(DBDataAccess::getInstance()->addItemData(items));
    }

    static void switchScreensOn(bool on) {
        // The whole configuration is written, so every field other than `openScreen` goes back to
        // its default.
        VersionConfig config;
        config.openScreen = on ? 1 : 0;
        UserDefaultUtil::setVersionConfig(config);
    }

    // The popups laid over `parent`, oldest first.
    static std::vector<PopWinLayer*> popupsOn(engine::Node* parent) {
        // Only direct children are searched, and the order is that of the parent's child list. The
        // pointers are not owned, so they must not be used once a popup is gone.
        std::vector<PopWinLayer*> popups;
        for (const auto& child : parent->getChildren()) {
            if (auto* popup = dynamic_cast<PopWinLayer*>(child.get())) {
                popups.push_back(popup);
            }
        }
        return popups;
    }

    std::vector<AdvertCall> adverts_;
};
