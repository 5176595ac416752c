/*
 * Launches the real GameApplication on a headless view and checks what the launch leaves behind:
 * resolution, search paths, host calls, database, sounds, requests and stored progress. Each test
 * gets a new fixture with its own harness and goes through launch(), except the one for drawing
 * attributes, which needs no view. Director, FileUtils, UserDefault and HostBridge are singletons
 * shared by all of them, so tests read results there and clean up what would carry over.
 */
#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Director.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/Harness.h"
#include "host/HostBridge.h"
#include "net/ServerReports.h"
#include "net/WebServerReports.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "util/Config.h"

#include <filesystem>

namespace {

class GameApplicationTest : public ::testing::Test {
protected:
    // The bridge outlives each test, so it is emptied on both sides: a method registered elsewhere
    // must not answer here, nor one from here elsewhere.
    void SetUp() override { host::HostBridge::getInstance().clear(); }
    void TearDown() override { host::HostBridge::getInstance().clear(); }

    // Launches on a headless view of the given frame size and returns the name it was given.
    std::string launch(GameApplication& application, engine::Size frame) {
        std::string viewName;
        // Starts without a view. The returned name is filled in only if the launch calls the
        // factory set below, and stays empty otherwise.
        engine::Director::getInstance().setBackend(nullptr);
        application.setViewFactory([&viewName, frame](const std::string& name) {
            viewName = name;
            return std::make_unique<engine::HeadlessBackend>(frame);
        });
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(application.applicationDidFinishLaunching());
        return viewName;
    }

    engine::testing::Harness harness;
};

TEST_F(GameApplicationTest, DesignHeightFollowsTheScreenAspect) {
    struct Case {
        engine::Size frame;
        engine::Size design;
    };
    // The design width stays 1024 and the height follows the frame: 1024 * 1080 / 1920 = 576 and
    // 1024 * 1536 / 2048 = 768. The content scale is 2 in both cases, although 1920 / 1024 is only
    // 1.875, so it does not depend on the frame.
    for (const Case& c : {Case{{1920, 1080}, {1024, 576}}, Case{{2048, 1536}, {1024, 768}}}) {
        GameApplication application;
        launch(application, c.frame);
        engine::Director& director = engine::Director::getInstance();
        EXPECT_EQ(director.getDesignResolutionSize(), c.design);
        EXPECT_EQ(director.getVisibleSize(), c.design);
        EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 2.0f);
        EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
        EXPECT_FALSE(director.isDisplayStats());
    }
}

TEST_F(GameApplicationTest, WindowIsNamedAfterTheGame) {
    GameApplication application;
    EXPECT_EQ(launch(application, {2048, 1536}), "Hearthward");
    EXPECT_EQ(application.getViewName(), "Hearthward");
}

TEST_F(GameApplicationTest, SearchesIphonehdBeforeRes) {
    // The picture present in both folders shows which one wins; the one present only in res shows
    // that the search goes on to the second folder. Plain words are enough as content, since the
    // files are read as text and never decoded.
    harness.writeResource("iphonehd/picture.png", "hd");
    harness.writeResource("res/picture.png", "sd");
    harness.writeResource("res/only-sd.png", "sd");
    GameApplication application;
    launch(application, {2048, 1536});
    engine::FileUtils& files = engine::FileUtils::getInstance();
    EXPECT_EQ(files.getStringFromFile("picture.png"), "hd");
    EXPECT_EQ(files.getStringFromFile("only-sd.png"), "sd");
}

TEST_F(GameApplicationTest, RemovesTheSplashOnlyWhenTheHostOffersIt) {
    {
        // The block ends this application before the second launch. launch() itself checks that
        // the missing method does not make the launch fail.
        GameApplication application;
        launch(application, {2048, 1536});  // no host method: skipped silently
    }
    int removed = 0;
    // Registered only after the first launch, so the expected count of 1 comes from the second
    // launch alone.
    host::HostBridge::getInstance().registerMethod("AppActivity", "removeImgView", "()V",
                                                   [&removed](const host::HostArgs&) {
                                                       ++removed;
                                                       return std::string();
                                                   });
    GameApplication application;
    launch(application, {2048, 1536});
    EXPECT_EQ(removed, 1);
}

TEST_F(GameApplicationTest, BackgroundAndForegroundOnlyStopAndRestartTheFrameLoop) {
    GameApplication application;
    launch(application, {2048, 1536});
    // Runs one frame before the scene and the frame count are noted for comparison.
    harness.step(1);
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.getRunningScene();
    harness.audio().playBackgroundMusic("sound/background.mp3", true);
    unsigned frames = director.getTotalFrames();

    application.applicationDidEnterBackground();
    // Five steps are asked for while the loop is stopped, and none may count as a frame.
    harness.step(5);
    EXPECT_EQ(director.getTotalFrames(), frames);
    EXPECT_FALSE(director.isAnimating());

    application.applicationWillEnterForeground();
    // Taken after the return but before the next frame, so the comparison shows whether that frame
    // added any time.
    double before = director.getElapsedTime();
    harness.step(1);
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
    EXPECT_DOUBLE_EQ(director.getElapsedTime(), before);  // the first frame back has delta 0
    EXPECT_EQ(director.getRunningScene(), scene);         // the launch did not run again
    // Looked at only after the return: the music started before the pause must not be left stopped
    // or paused.
    EXPECT_EQ(harness.audio().musicState, engine::RecordingAudio::MusicState::Playing);
}

TEST_F(GameApplicationTest, LaunchOpensTheDatabaseAndPreloadsEverySound) {
    // The launch needs a database among its resources to make the working copy from, and the
    // harness folder does not get one by itself.
    std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", harness.resourceRoot() + "game.db");
    GameApplication application;
    launch(application, {2048, 1536});

    std::string workingCopy = engine::FileUtils::getInstance().getWritablePath() + "game.db";
    // Fatal, because the queries below make sense only if the working copy exists.
    ASSERT_TRUE(std::filesystem::exists(workingCopy));
    EXPECT_EQ(DBUtil::getInstance()->getDBVersion(), "1.0.0");
    EXPECT_EQ(DBUtil::getInstance()->searchDataCount("select count(*) from app_items"), 1);
    EXPECT_EQ(harness.audio().preloadedMusic.size(), 7u);
    // 43 effects in three groups; kept as a sum so that a change in one group is easy to follow.
    EXPECT_EQ(harness.audio().preloadedEffects.size(), 9u + 23u + 11u);
    EXPECT_FLOAT_EQ(harness.audio().musicVolume, 1.0f);
}

// Runs the test from another working directory and goes back afterwards.
class WorkingDirectory {
public:
    // The old directory is saved in the initializer, before the body changes it. Declare the
    // object ahead of code that uses relative paths; leaving the scope restores the directory,
    // also after a failed ASSERT.
    explicit WorkingDirectory(const std::filesystem::path& directory)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

TEST_F(GameApplicationTest, TwoLaunchesWithARelativeDataDirectoryKeepProgressAndDownloads) {
    std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db", harness.resourceRoot() + "game.db");
    // The resource root ends in a slash, so the first parent_path() only removes that slash and
    // the second goes up one folder: "/a/res/" becomes "/a/res", then "/a". The relative "saves"
    // then lands beside the resources.
    WorkingDirectory inBase(
        std::filesystem::path(harness.resourceRoot()).parent_path().parent_path());
    // What the runner does with "--data-dir saves" before every launch.
    auto launchWithRelativeDataDir = [this] {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Has to come before the settings are opened, because their path is built from the
        // writable path.
        files.setWritablePath("saves");
        engine::UserDefault::getInstance().open(files.getWritablePath() + "UserDefault.xml");
        // Local to the lambda, so each call launches a new application object, while the
        // singletons live on between the two launches.
        GameApplication application;
        launch(application, {2048, 1536});
    };

    launchWithRelativeDataDir();
    UserDefaultUtil::addUserGemStone(55);
    UserDefaultUtil::setUserLevelStar(1, 1, 3);
    LevelMonster downloaded;
    // The query after the second launch looks for exactly this id.
    downloaded.id = 987654;
    downloaded.pageId = 1;
    downloaded.levelNum = 1;
    downloaded.batchNum = 99;
    downloaded.status = 1;
    DBDataAccess& data = *DBDataAccess::getInstance();
    // The calls depend on each other in this order: begin the batch, stage the row, merge it, end
    // the batch. Each is fatal on failure, since the later checks would then say nothing about the
    // second launch.
    ASSERT_TRUE(data.beginBatchLevelMonsterData());
    ASSERT_TRUE(data.addLevelMonsterTempWithInfo(downloaded));
    ASSERT_TRUE(data.addLevelMonsterData());
    ASSERT_TRUE(data.endBatchLevelMonsterData());
    UserDefaultUtil::setTFLevelMonterRequestTime("wave-stamp");

    launchWithRelativeDataDir();

    // 200 gems from the first seeding plus 55. If the second launch seeded again, this would be
    // 200.
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 255);
    EXPECT_EQ(UserDefaultUtil::getUserLevelStar(1, 1), 3);
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "wave-stamp");
    EXPECT_EQ(DBUtil::getInstance()->searchDataCount(
                  "select count(*) from t_tf_level_monster where id=987654"),
              1);
    // The path was set as "saves" but must come back absolute, so that it no longer depends on the
    // working directory.
    EXPECT_TRUE(
        std::filesystem::path(engine::FileUtils::getInstance().getWritablePath()).is_absolute());
    // This relative name works only while inBase is alive. No file name in the data folder may
    // contain "damaged" after the two launches.
    for (const auto& entry : std::filesystem::directory_iterator("saves")) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << entry.path();
    }
}

TEST_F(GameApplicationTest, TheLaunchAsksForAppItemsReportsThePlayerAndAsksForNewerBaseData) {
    GameApplication application;
    launch(application, {2048, 1536});
    std::vector<std::string> tags;
    for (const auto& sent : harness.http().sent()) {
        EXPECT_FALSE(sent.immediate);
        tags.push_back(sent.request.tag);
    }
    // Then the main menu, the first scene, asks for the version configuration.
    EXPECT_EQ(tags,
              (std::vector<std::string>{"appitem", "savemobileuser", "tfbasedata", "version"}));
    // The launch must have installed the web implementation. The instance is static and would
    // remain for later tests, so it is taken out again below.
    EXPECT_NE(dynamic_cast<WebServerReports*>(&ServerReports::getInstance()), nullptr);
    ServerReports::setInstance(nullptr);
}

TEST_F(GameApplicationTest, AsksForTheDrawingSurfaceItNeeds) {
    GameApplication application;
    application.initGLContextAttrs();
    // Read through the static getter, which is why neither a launch nor a view is needed here.
    engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

}  // namespace
