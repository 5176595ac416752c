/*
 * Plays the whole wave update between the game and a real server process, and is compiled when the
 * path of a server binary is defined. The fixture imports content with extra wave rows, serves it
 * on a local port and points the web client there. Each launch then slips a tap between that
 * client and the main menu, and the test steps frames until the tap or the stored settings show
 * that an answer has arrived. Prompts, page numbers, database rows and the request stamp are
 * checked along the way.
 */
#ifdef HEARTHWARD_SERVER_BINARY

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/CurlHttpClient.h"
#include "engine/services/HttpClient.h"
#include "engine/testing/Harness.h"
#include "net/HttpClientData.h"
#include "net/HttpClientDataDelegate.h"
#include "scenes/GameMain.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/server/ChildProcess.h"
#include "ui/PopWinLayer.h"

namespace {

// Enough rows to fill at least three download pages, which the test checks.
constexpr int kNewWaveRows = 1200;
// The new rows take ids 5000 to 6199. They are counted by id from here on, so shipped rows have to
// stay below this number.
constexpr int kFirstNewWaveId = 5000;
constexpr const char* kShareAddress = "https://share.example.org/hearthward";

// Passes the web client's reports on to the main menu and notes them, so that the test knows
// when an answer has been handled.
struct ReportTap : HttpClientDataDelegate {
    // The tag is noted before the menu handles it, but the test polls between frames, so by then
    // the menu has finished as well.
    void dataRequestCompleted(std::string tag) override {
        tags.push_back(tag);
        menu->dataRequestCompleted(tag);
    }
    void dataRequestCompleted(std::string tag, int value) override {
        // Other integer reports are passed on without being noted, and saw() does not know about
        // tags that arrive with a value.
        if (tag == HttpClientData::kTagTFLevelMonsterCount) {
            count = value;
        }
        menu->dataRequestCompleted(tag, value);
    }
    bool saw(const std::string& tag) const {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }

    // Not owned, and it has to be set before the first report comes in.
    HttpClientDataDelegate* menu = nullptr;
    std::vector<std::string> tags;
    // Empty means no answer yet, which must stay distinct from the answer 0 that the second launch
    // expects.
    std::optional<int> count;
};

// The launch against the web API server of this build, started on a free loopback port with
// its own SQLite file, whose content has wave rows the shipped database does not.
class MainMenuServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        serverDir_ = harness_.writableDir() + "../server/";
        std::filesystem::create_directories(serverDir_ + "content");
        writeContentWithNewWaves(serverDir_ + "content/");
        // Import and configuration each run to their end before the server starts on the same
        // database file.
        ASSERT_EQ(runServerCommand({"import", serverDir_ + "content"}), 0);
        ASSERT_EQ(runServerCommand({"config", "version", "openScreen=0",
                                    std::string("appShareUrl=") + kShareAddress}),
                  0);
        server_ = std::make_unique<servertest::ChildProcess>(
            serverCommand({"serve", "--port", "0", "--rate-limit", "0", "--quiet"}));
        std::string line;
        ASSERT_TRUE(server_->waitForLine("serving ", line));
        // Takes what follows the last colon: a line ending in ":40123" gives 40123.
        const int port = std::stoi(line.substr(line.rfind(':') + 1));

        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR "/");
        engine::HttpClient::setInstance(std::make_unique<engine::CurlHttpClient>(
            engine::Director::getInstance().getMainThreadQueue()));
        // Dropping the instance makes the next call build a fresh one, so the address has to be
        // set after this.
        HttpClientData::destoryInstance();
        HttpClientData::getInstance()->setApiBaseUrl("http://127.0.0.1:" + std::to_string(port));
    }

    void TearDown() override {
        engine::Director::getInstance().reset();
        // The delegate may still be the tap, a member of this fixture, so it is detached before
        // the fixture goes away.
        HttpClientData::getInstance()->setDelegate(nullptr);
        HttpClientData::destoryInstance();
        engine::HttpClient::setInstance(nullptr);
        // Null when the setup failed before the server was started; TearDown runs in that case
        // too.
        if (server_) {
            server_->kill(SIGTERM);
            server_->wait();
        }
    }

    // Builds the full command line around a subcommand: {"import", dir} becomes the binary,
    // "import", dir, "--database" and the path of server.db. This keeps the import, the
    // configuration and the server on one file.
    std::vector<std::string> serverCommand(std::vector<std::string> args) const {
        args.insert(args.begin(), HEARTHWARD_SERVER_BINARY);
        args.push_back("--database");
        args.push_back(serverDir_ + "server.db");
        return args;
    }

    int runServerCommand(const std::vector<std::string>& args) const {
        servertest::ChildProcess command(serverCommand(args));
        std::string line;
        // The output is read to its end before waiting, so unread output cannot hold the command
        // up.
        while (command.readLine(line)) {
        }
        return command.wait();
    }

    static void writeContentWithNewWaves(const std::string& dir) {
        for (const char* script : {"schema.sql", "content.sql"}) {
            std::filesystem::copy_file(std::string(HEARTHWARD_SOURCE_DIR) + "/data/" + script,
                                       dir + script);
        }
        // The recursive query starts at 5000 and adds one while i is below 6199, giving 1200 rows,
        // all for batch 1 of level 1 on page 1. The temporary stream closes at the end of the
        // statement, so the file is complete before the import reads it.
        std::ofstream(dir + "zz_new_waves.sql")
            << "INSERT INTO t_tf_level_monster (id, page_id, level_num, batch_num, seq_id,\n"
               "  monster_path, monster_id, monster_num, monster_hp, monster_diemoney)\n"
               "WITH RECURSIVE n(i) AS (SELECT "
            << kFirstNewWaveId << " UNION ALL SELECT i + 1 FROM n WHERE i < "
            << kFirstNewWaveId + kNewWaveRows - 1
            << ")\n"
               "SELECT i, 1, 1, 1, i, 1, 1, 1, 10, 5 FROM n;\n";
    }

    // Launches as the executable does and puts the tap between the web client and the menu.
    GameMain* launch() {
        // Forgets the previous launch's tags and count; otherwise a wait in the second launch
        // would end at once on old answers.
        tap_ = ReportTap();
        application_ = std::make_unique<GameApplication>();
        application_->applicationDidFinishLaunching();
        HttpClientData* client = HttpClientData::getInstance();
        // Launching leaves the menu as the client's delegate, so it is fetched here and the tap
        // takes its place. The swap comes before the first frame is stepped, so that answers
        // handled in a frame pass through the tap.
        tap_.menu = client->getDelegate();
        client->setDelegate(&tap_);
        harness_.step(1);
        return runningMenu();
    }

    static GameMain* runningMenu() {
        for (const auto& child : engine::Director::getInstance().getRunningScene()->getChildren()) {
            if (auto* menu = dynamic_cast<GameMain*>(child.get())) {
                return menu;
            }
        }
        return nullptr;
    }

    // The pointers hold only as long as the menu keeps its popups, so the list is fetched again
    // after frames have run.
    static std::vector<PopWinLayer*> menuPopups() {
        std::vector<PopWinLayer*> popups;
        for (const auto& child : runningMenu()->getChildren()) {
            if (auto* popup = dynamic_cast<PopWinLayer*>(child.get())) {
                popups.push_back(popup);
            }
        }
        return popups;
    }

    // Runs frames until `done` holds; the answers come from another process, so no number of
    // frames is known in advance, only a bound far beyond what loopback needs.
    bool runUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last.
        for (int frame = 0; frame < kFrameBound; ++frame) {
            if (done()) {
                return true;
            }
            harness_.step(1);
        }
        return done();
    }

    static int newWaveRowsInGameDb() {
        return DBUtil::getInstance()->searchDataCount(
            "select count(*) from t_tf_level_monster where id >= " +
            std::to_string(kFirstNewWaveId));
    }

    // SQLite answers a single "ok" for a sound database. No row at all gives an empty string,
    // which fails the comparison as well.
    static std::string integrity() {
        const DBRowSet rows = DBUtil::getInstance()->searchData("PRAGMA integrity_check");
        return rows.empty() || rows[0].empty() ? "" : rows[0].begin()->second;
    }

    static constexpr int kFrameBound = 500000;

    engine::testing::Harness harness_;
    std::string serverDir_;
    std::unique_ptr<servertest::ChildProcess> server_;
    std::unique_ptr<GameApplication> application_;
    ReportTap tap_;
};

TEST_F(MainMenuServerTest, TheFirstLaunchDownloadsTheNewerWavesAndTheNextOneFindsNothingNew) {
    GameMain* menu = launch();
    ASSERT_NE(menu, nullptr);

    // The launch's base data, then the menu's version check.
    ASSERT_TRUE(runUntil([] { return !UserDefaultUtil::getTFBaseDataRequestTime().empty(); }));
    ASSERT_TRUE(runUntil([this] { return tap_.saw(HttpClientData::kTagVersion); }));
    // This address was stored by the config command in SetUp, so it can have come from the server
    // alone.
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appshare_url", ""), kShareAddress);

    // The count of newer wave rows and the prompt that shows it.
    ASSERT_TRUE(runUntil([this] { return tap_.count.has_value(); }));
    // A lower bound, since shipped rows may count as newer too.
    ASSERT_GE(*tap_.count, kNewWaveRows);
    std::vector<PopWinLayer*> popups = menuPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getPopWinInfo().content, GameMain::waveUpdatePrompt(*tap_.count, "en"));
    const std::string shippedStamp = UserDefaultUtil::getTFLevelMonterRequestTime();

    // Several pages under the loading animation, merged at the end.
    popups[0]->toOK(nullptr);
    harness_.step(1);
    ASSERT_NE(menu->getLoading(), nullptr);
    EXPECT_TRUE(menu->getLoading()->isVisible());
    EXPECT_TRUE(HttpClientData::getInstance()->isWaveDownloadRunning());
    ASSERT_TRUE(runUntil([this] { return tap_.saw(HttpClientData::kTagTFLevelMonster); }));
    EXPECT_EQ(HttpClientData::getInstance()->getWaveDownloadOutcome(),
              HttpClientData::WaveDownloadOutcome::Finished);
    // Division rounded up: with 500 rows to a page, 1200 rows would give 1699 / 500 = 3.
    const int pagesWithRows =
        (*tap_.count + HttpClientData::kWavePageRows - 1) / HttpClientData::kWavePageRows;
    EXPECT_GE(pagesWithRows, 3);
    // The page number ends one past the last page that has rows.
    EXPECT_EQ(HttpClientData::getInstance()->getWavePageNumber(), pagesWithRows + 1);
    EXPECT_FALSE(menu->getLoading()->isVisible());
    popups = menuPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getPopWinInfo().content, "Update completed!");
    EXPECT_EQ(newWaveRowsInGameDb(), kNewWaveRows);
    EXPECT_EQ(integrity(), "ok");
    const std::string stamp = UserDefaultUtil::getTFLevelMonterRequestTime();
    EXPECT_FALSE(stamp.empty());
    // A moved stamp is what lets the next launch ask for later rows and get none.
    EXPECT_NE(stamp, shippedStamp);

    // The next launch: the server has nothing newer, so nobody is asked anything.
    popups[0]->toOK(nullptr);
    harness_.step(1);
    menu = launch();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(runUntil([this] { return tap_.count.has_value(); }));
    EXPECT_EQ(*tap_.count, 0);
    // Leaves time for a prompt to appear, so that finding none means something.
    harness_.advance(1);
    EXPECT_TRUE(menuPopups().empty());
    EXPECT_FALSE(HttpClientData::getInstance()->isWaveDownloadRunning());
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), stamp);
    EXPECT_EQ(newWaveRowsInGameDb(), kNewWaveRows);
}

}  // namespace

#endif  // HEARTHWARD_SERVER_BINARY
