/*
 * Drives the main menu the way a player and the server would and checks the results: button
 * layout, the prompt and download of wave data, rewarded videos, sharing and the ways out of the
 * scene. Typically a test opens the menu, answers its requests by tag, moves time through
 * harness_, then reads popups, sent URLs, stored settings and the delegates of the singletons.
 * Order matters, because the count request goes out only once the version request has been
 * answered, and pages are requested only after the prompt is confirmed. HttpClientData and
 * UserDefaultUtil outlive a menu, so the looping download tests reset them for each case.
 */
#include "scenes/GameMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "host/HostBridge.h"
#include "scenes/GameLevel.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/scenes/MainMenuFixture.h"
#include "ui/EscapeKey.h"
#include "ui/ShareLayer.h"
#include "util/Config.h"
#include "util/VideoUtil.h"

namespace {

// Compared for exact equality, so the full-width comma after the name is part of the expected text
// and must match the menu's own string byte for byte.
const std::string kShareEn =
    "I am playing Hearthward，challenging strategy tower defense game, you have to try it!";

using Outcome = HttpClientData::WaveDownloadOutcome;

// Expected positions are worked out from this height and a horizontal centre of 512.
constexpr float kScreenHeight = 768;

class GameMainTest : public MainMenuFixture {
protected:
    // The tests number their downloaded rows from 900000, so rows with lower ids stay out of the
    // count and zero means that nothing of a download was kept.
    static int downloadedRows() {
        return DBUtil::getInstance()->searchDataCount(
            "select count(*) from t_tf_level_monster where id >= 900000");
    }

    // A host whose rewarded video the test ends.
    void offerVideos() {
        // The handler just counts the request and returns an empty string. The video stays pending
        // until the test reports its end through VideoUtil::setShowVideoIsSucess.
        host::HostBridge::getInstance().registerMethod("AppActivity", "playVungle", "()V",
                                                       [this](const host::HostArgs&) {
                                                           ++videosAsked_;
                                                           return std::string();
                                                       });
    }

    // Compares frame pointers with the cache's entry, not image contents. A null node or one that
    // is not a sprite gives false, since the cast then yields null.
    static bool shows(engine::Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ==
                             engine::SpriteFrameCache::getInstance().findSpriteFrame(frame);
    }

    // Runs the conversation up to the wave prompt: the version answer, then the count.
    PopWinLayer* promptFor(int count) {
        // The version answer has to come first, because it is what makes the menu send the count
        // request answered next. EXPECT does not stop the helper, so callers check the returned
        // pointer; it is null when the count leads to no popup.
        EXPECT_TRUE(answer(HttpClientData::kTagVersion, versionAnswer(0)));
        EXPECT_TRUE(answer(HttpClientData::kTagTFLevelMonsterCount, countAnswer(count)));
        const std::vector<PopWinLayer*> popups = menuPopups();
        return popups.empty() ? nullptr : popups.back();
    }

    int clicks() { return effectsPlayed(SOUND_FILE_ONCLICK); }

    int videosAsked_ = 0;
};

// The expected values are computed from the picture sizes and the screen height. The start button,
// for example, sits at 0.48 * 768 = 368.64, and the share button 1.2 start button heights below
// it.
TEST_F(GameMainTest, TheTitleAndTheThreeButtonsSitWhereTheScreenPutsThem) {
    GameMain* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getBackground()->getPosition(), engine::Vec2(512, kScreenHeight / 2));
    EXPECT_FLOAT_EQ(menu->getBackground()->getScale(), kScreenHeight / kBackgroundHeight);
    const float startY = 0.48f * kScreenHeight;
    EXPECT_EQ(menu->getStartItem()->getPosition(), engine::Vec2(512, startY));
    EXPECT_EQ(menu->getShareItem()->getPosition(), engine::Vec2(512, startY - 1.2f * kStartHeight));
    EXPECT_EQ(menu->getFreeGemsItem()->getPosition(),
              engine::Vec2(0.8f * kVideoWidth, kScreenHeight - 0.7f * kVideoHeight));
    EXPECT_EQ(harness_.audio().currentMusic, "sound/background.mp3");
    // Opening the menu is enough to send the version request, and it sends exactly one.
    EXPECT_EQ(sentUrls(HttpClientData::kTagVersion).size(), 1u);
}

TEST_F(GameMainTest, TheVideoButtonAlternatesItsTwoPicturesEverySecond) {
    GameMain* menu = openMenu();
    engine::Node* picture = menu->getFreeGemsItem()->getNormalImage();
    // The checks fall at 0.5, 1.5 and 2.5 seconds, in the middle of each one-second picture, so a
    // frame more or less at the switch cannot change the result.
    harness_.advance(0.5);
    EXPECT_TRUE(shows(picture, "main_watch_video_1.png"));
    harness_.advance(1.0);
    EXPECT_TRUE(shows(picture, "main_watch_video_2.png"));
    harness_.advance(1.0);
    EXPECT_TRUE(shows(picture, "main_watch_video_1.png"));
}

// Even a failed or unreadable version answer must lead to the count request, otherwise a bad reply
// would keep the wave data from being updated for the whole run.
TEST_F(GameMainTest, TheWaveCountIsAskedForOnceARunWhateverTheVersionAnswer) {
    struct Case {
        const char* what;
        long status;
        std::string body;
    };
    for (const Case& c : {Case{"an answer", 200, versionAnswer(0)},
                          Case{"a server error", 500, "oops"}, Case{"not JSON", 200, "<html>"}}) {
        // A new client together with the flag set again stands for a new run of the game. Without
        // both, the second case would start with the count already asked for.
        HttpClientData::destoryInstance();
        UserDefaultUtil::setIsUpdateFLevelMonter(true);
        // The list of sent URLs keeps growing across the cases, so each case measures from its own
        // starting number.
        const std::size_t countsBefore = sentUrls(HttpClientData::kTagTFLevelMonsterCount).size();
        openMenu();
        ASSERT_TRUE(answer(HttpClientData::kTagVersion, c.body, c.status)) << c.what;
        EXPECT_EQ(sentUrls(HttpClientData::kTagTFLevelMonsterCount).size(), countsBefore + 1)
            << c.what;
        // The flag is already cleared once the count request has been sent, before any answer to
        // it, which is what stops the second opening below from asking again.
        EXPECT_FALSE(UserDefaultUtil::getIsUpdateFLevelMonter()) << c.what;

        // Back on the main menu later in the run: the version again, the count not.
        openMenu();
        ASSERT_TRUE(answer(HttpClientData::kTagVersion, c.body, c.status)) << c.what;
        EXPECT_EQ(sentUrls(HttpClientData::kTagTFLevelMonsterCount).size(), countsBefore + 1)
            << c.what;
    }
    // Three cases with two openings each give 3 * 2 = 6 version requests.
    EXPECT_EQ(sentUrls(HttpClientData::kTagVersion).size(), 6u);
}

TEST_F(GameMainTest, TheWavePromptShowsTheCountWithOneButtonAndOnlyForNewerRows) {
    struct Case {
        int count;
        bool prompted;
    };
    for (const Case& c : {Case{3, true}, Case{1, true}, Case{0, false}, Case{-5, false}}) {
        HttpClientData::destoryInstance();
        UserDefaultUtil::setIsUpdateFLevelMonter(true);
        openMenu();
        PopWinLayer* prompt = promptFor(c.count);
        // A count of 0 or -5 must give no prompt at all, while 1 is already enough for one.
        ASSERT_EQ(prompt != nullptr, c.prompted) << c.count;
        // Without a prompt there is nothing to inspect, and the checks below would dereference
        // null.
        if (!prompt) {
            continue;
        }
        EXPECT_EQ(prompt->getLocalZOrder(), GameMain::kPopWinZOrder);
        EXPECT_EQ(prompt->getPopWinTag(), GameMain::kDownloadPromptTag);
        const PopWinInfo& info = prompt->getPopWinInfo();
        EXPECT_EQ(info.popType, GameMain::kDownloadPromptTag);
        EXPECT_EQ(info.buttonNum, 1);
        EXPECT_EQ(info.gemstoneNum, 0);
        EXPECT_TRUE(info.title.empty());
        EXPECT_EQ(info.content, std::to_string(c.count) +
                                    " configuration data need to be updated, please update!");
        // The popup still has a cancel button object when buttonNum is 1; it is hidden, so the
        // test looks at visibility and not at null.
        EXPECT_FALSE(prompt->getCancelButton()->isVisible());
    }
}

// The escape key must neither dismiss the prompt nor count as a confirmation: the popup stays the
// same object and no page is requested.
TEST_F(GameMainTest, EscapeLeavesTheOneButtonWavePromptToItsButton) {
    openMenu();
    PopWinLayer* prompt = promptFor(3);
    ASSERT_NE(prompt, nullptr);

    EXPECT_FALSE(EscapeKey::closeTopmostPopup());
    // Frames pass before the check, so that a removal put off to a later frame would show up too.
    harness_.step(2);
    EXPECT_EQ(menuPopups(), std::vector<PopWinLayer*>{prompt});
    EXPECT_TRUE(sentUrls(HttpClientData::kTagTFLevelMonster).empty());
}

// Calls the static text functions directly with a language code, so no menu is opened. The numbers
// 3 and 20 check that the count and the gems are put into the sentence, and the punctuation, half
// or full width, has to match exactly.
TEST_F(GameMainTest, TheMenusTextsComeInEachLanguage) {
    struct Case {
        const char* language;
        std::string prompt;
        std::string completed;
        std::string failed;
        std::string gems;
        std::string noGems;
        std::string share;
    };
    const Case cases[] = {
        {"en", "3 configuration data need to be updated, please update!", "Update completed!",
         "Update failed, please try again later!", "You've got 20 gems!",
         "Gems failed,video was not finished！", kShareEn},
        {"tw", "發現有3條數據需要更新，請更新!", "更新完成!", "更新失敗，請稍後再試!",
         "您已獲得20寶石!", "獲得寶石失敗，視頻沒有觀看完!",
         "我在玩《守望爐火》，極具挑戰的策略塔防遊戲，你也來試試！"},
        {"zh", "发现有3条配置数据需要更新，请更新!", "更新完成!", "更新失败，请稍后再试!",
         "您已获得20宝石!", "获得宝石失败，视频没有观看完!",
         "我在玩《守望炉火》，极具挑战的策略塔防游戏，你也来试试！"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameMain::waveUpdatePrompt(3, c.language), c.prompt);
        EXPECT_EQ(GameMain::updateCompletedMessage(c.language), c.completed);
        EXPECT_EQ(GameMain::updateFailedMessage(c.language), c.failed);
        EXPECT_EQ(GameMain::videoGemsMessage(20, c.language), c.gems);
        EXPECT_EQ(GameMain::videoFailedMessage(c.language), c.noGems);
        EXPECT_EQ(GameMain::shareText(c.language), c.share);
    }
}

// Follows a successful download from the tap on the prompt to the popup at its end. Rows, request
// time and outcome are read after the last page, when all of them must have been stored.
TEST_F(GameMainTest, ConfirmingDownloadsUnderAModalLoadingAnimationUntilTheLastPage) {
    GameMain* menu = openMenu();
    PopWinLayer* prompt = promptFor(501);
    ASSERT_NE(prompt, nullptr);
    harness_.tap(prompt->getOkButton()->getPosition());
    // The closed prompt leaves the menu's children by the next frame, so the popup list is read
    // after a step.
    harness_.step(1);
    EXPECT_TRUE(menuPopups().empty());

    engine::Sprite* loading = menu->getLoading();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getTag(), GameMain::kLoadingTag);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->getPosition(), engine::Vec2(512, 0.8f * kLoadingSize));
    EXPECT_TRUE(shows(loading, "main_bigprogress_1.png"));
    // Each picture lasts half a second, so the third advance reaches 1.5 seconds and the animation
    // is back at its first picture.
    harness_.advance(0.5);
    EXPECT_TRUE(shows(loading, "main_bigprogress_2.png"));
    harness_.advance(0.5);
    EXPECT_TRUE(shows(loading, "main_bigprogress_3.png"));
    harness_.advance(0.5);
    EXPECT_TRUE(shows(loading, "main_bigprogress_1.png"));

    // The start button waits while the download runs.
    const int clicksBefore = clicks();
    harness_.tap(menu->getStartItem()->getPosition());
    // The tap goes through touch handling, which the loading animation blocks, while this direct
    // call bypasses it. The handler must therefore refuse by itself as well, without even playing
    // the click sound.
    menu->touchStartGame(nullptr);
    harness_.step(2);
    EXPECT_EQ(runningMenu(), menu);
    EXPECT_EQ(clicks(), clicksBefore);

    // Two pages of rows, then the empty page that ends the download.
    ASSERT_TRUE(answer(HttpClientData::kTagTFLevelMonster, wavePage(900000, 500)));
    // A page with a single row does not end the download, although it is shorter than the one
    // before. Another page is requested, and the empty one finishes it: 500 + 1 = 501 rows from 3
    // requests.
    ASSERT_TRUE(answer(HttpClientData::kTagTFLevelMonster, wavePage(900500, 1)));
    EXPECT_TRUE(loading->isVisible());
    EXPECT_TRUE(menuPopups().empty());
    // The time sent with the closing page is the one stored as the request time, as checked below.
    ASSERT_TRUE(answer(HttpClientData::kTagTFLevelMonster, wavePage(0, 0, "2024-05-01 10:00:00")));

    EXPECT_FALSE(loading->isVisible());
    EXPECT_EQ(HttpClientData::getInstance()->getWaveDownloadOutcome(), Outcome::Finished);
    EXPECT_EQ(downloadedRows(), 501);
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "2024-05-01 10:00:00");
    const std::vector<PopWinLayer*> popups = menuPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getPopWinInfo().content, "Update completed!");
    EXPECT_EQ(sentUrls(HttpClientData::kTagTFLevelMonster).size(), 3u);

    // Afterwards the menu works again.
    harness_.tap(popups[0]->getOkButton()->getPosition());
    harness_.step(1);
    harness_.tap(menu->getStartItem()->getPosition());
    harness_.step(2);
    EXPECT_EQ(runningMenu(), nullptr);
}

// Whatever goes wrong, the player gets the same message, the old request time stays, no row is
// kept and the start button works again.
TEST_F(GameMainTest, AFailedDownloadEndsTheLoadingAnimationAndSaysSo) {
    struct Case {
        const char* what;
        long status;  // 0: the connection breaks
        std::string body;
    };
    const Case cases[] = {
        {"a server error on the first page", 500, "{}"},
        {"a broken connection", 0, ""},
        {"not JSON", 200, "<html>busy</html>"},
        {"an array", 200, "[1,2,3]"},
    };
    for (const Case& c : cases) {
        HttpClientData::destoryInstance();
        UserDefaultUtil::setIsUpdateFLevelMonter(true);
        // A recognisable value, so that the check below can tell an untouched time from one
        // overwritten by the failed download.
        UserDefaultUtil::setTFLevelMonterRequestTime("before");
        GameMain* menu = openMenu();
        PopWinLayer* prompt = promptFor(2);
        ASSERT_NE(prompt, nullptr) << c.what;
        prompt->toOK(nullptr);
        harness_.step(1);
        // One good page arrives before each failure. The row count of 0 at the end thus shows that
        // rows already received are dropped, not just that none came.
        ASSERT_TRUE(answer(HttpClientData::kTagTFLevelMonster, wavePage(900000, 2))) << c.what;
        // Status 0 marks the case without any HTTP answer, which goes through the transport
        // failure instead of an answer with a body.
        if (c.status == 0) {
            ASSERT_TRUE(failTransport(HttpClientData::kTagTFLevelMonster)) << c.what;
        } else {
            ASSERT_TRUE(answer(HttpClientData::kTagTFLevelMonster, c.body, c.status)) << c.what;
        }
        EXPECT_FALSE(menu->getLoading()->isVisible()) << c.what;
        EXPECT_EQ(HttpClientData::getInstance()->getWaveDownloadOutcome(), Outcome::Failed)
            << c.what;
        const std::vector<PopWinLayer*> popups = menuPopups();
        ASSERT_EQ(popups.size(), 1u) << c.what;
        EXPECT_EQ(popups[0]->getPopWinInfo().content, "Update failed, please try again later!")
            << c.what;
        EXPECT_EQ(downloadedRows(), 0) << c.what;
        EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "before") << c.what;

        popups[0]->toOK(nullptr);
        harness_.step(1);
        harness_.tap(menu->getStartItem()->getPosition());
        harness_.step(2);
        // The old menu may be gone after the scene change, so the pointer is only compared and
        // must not be dereferenced here.
        EXPECT_NE(runningMenu(), menu) << c.what;
    }
}

TEST_F(GameMainTest, StartOpensTheFirstPagesLevelSelectionAndWithdrawsTheMenu) {
    // Values other than the expected ones, so that the reset to page 1, "grass" and level 0 can be
    // seen.
    UserDefaultUtil::setCurrPlayPageID(2);
    UserDefaultUtil::setCurrPlayPageCode("snow");
    UserDefaultUtil::setCurrPlayLevelID(7);
    offerVideos();
    GameMain* menu = openMenu();
    // A pending video makes the menu the delegate of VideoUtil, which gives the start button
    // something to withdraw from.
    menu->touchFreeGemStone(nullptr);
    ASSERT_TRUE(menu->isVideoPending());
    harness_.tap(menu->getStartItem()->getPosition());

    EXPECT_EQ(UserDefaultUtil::getCurrPlayPageID(), 1);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayPageCode(), "grass");
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 0);
    // Both delegates are checked before any further frame runs: the tap itself must clear them,
    // not the later destruction of the scene.
    EXPECT_EQ(HttpClientData::getInstance()->getDelegate(), nullptr);
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
    harness_.step(2);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<GameLevel*>(scene->getChildren().front().get()), nullptr);
}

// Here the scene is replaced from outside, without any of the menu's buttons, so the delegates
// must be cleared by the menu's leaving itself.
TEST_F(GameMainTest, LeavingAnyWayWithdrawsTheMenuAndLateAnswersAreStoredForNobody) {
    offerVideos();
    GameMain* menu = openMenu();
    menu->touchFreeGemStone(nullptr);
    EXPECT_EQ(HttpClientData::getInstance()->getDelegate(), menu);
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), menu);
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    harness_.step(1);
    EXPECT_EQ(HttpClientData::getInstance()->getDelegate(), nullptr);
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);

    const int gems = UserDefaultUtil::getUserGemStone();
    // The video result and the version answer both arrive after the menu has gone. The answer's
    // setting is still stored, but no count request follows and no gems are paid, even after three
    // seconds for delayed work.
    VideoUtil::setShowVideoIsSucess("1");
    ASSERT_TRUE(answer(HttpClientData::kTagVersion, versionAnswer(1)));
    harness_.advance(3);
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForInt("open_screen", 0), 1);
    EXPECT_TRUE(sentUrls(HttpClientData::kTagTFLevelMonsterCount).empty());
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), gems);
}

// Leaving counts as cancelling, not failing. The page already received must not reach the table,
// and the request time must stay, so the same rows can be asked for again.
TEST_F(GameMainTest, LeavingDuringADownloadEndsItKeepingNothing) {
    UserDefaultUtil::setTFLevelMonterRequestTime("before");
    openMenu();
    PopWinLayer* prompt = promptFor(2);
    ASSERT_NE(prompt, nullptr);
    prompt->toOK(nullptr);
    harness_.step(1);
    ASSERT_TRUE(answer(HttpClientData::kTagTFLevelMonster, wavePage(900000, 2)));
    ASSERT_TRUE(HttpClientData::getInstance()->isWaveDownloadRunning());

    engine::Director::getInstance().replaceScene(engine::Scene::create());
    harness_.step(1);
    EXPECT_FALSE(HttpClientData::getInstance()->isWaveDownloadRunning());
    EXPECT_EQ(HttpClientData::getInstance()->getWaveDownloadOutcome(), Outcome::Cancelled);
    // The result of answer() is ignored on purpose, since the cancelled download may have no
    // request left to answer. If one is still there, its closing page must change nothing.
    answer(HttpClientData::kTagTFLevelMonster, wavePage(0, 0, "after"));
    EXPECT_EQ(downloadedRows(), 0);
    EXPECT_EQ(UserDefaultUtil::getTFLevelMonterRequestTime(), "before");
}

// Payment and message are separate steps: the gems are added during the report itself, the popup
// follows after a delay.
TEST_F(GameMainTest, AWatchedVideoPaysTwentyGemsAtOnceAndSaysSoAMomentLater) {
    struct Case {
        const char* result;
        int gems;
        std::string message;
    };
    offerVideos();
    for (const Case& c : {Case{"1", 20, "You've got 20 gems!"},
                          Case{"0", 0, "Gems failed,video was not finished！"}}) {
        GameMain* menu = openMenu();
        const int before = UserDefaultUtil::getUserGemStone();
        harness_.tap(menu->getFreeGemsItem()->getPosition());
        ASSERT_TRUE(menu->isVideoPending());
        VideoUtil::setShowVideoIsSucess(c.result);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), before + c.gems) << c.result;
        // A second report of the same video pays nothing.
        VideoUtil::setShowVideoIsSucess(c.result);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), before + c.gems) << c.result;
        // The popup is absent at 0.15 seconds and present at 0.25, which brackets its delay
        // without depending on an exact frame.
        harness_.advance(0.15);
        EXPECT_TRUE(menuPopups().empty()) << c.result;
        harness_.advance(0.1);
        const std::vector<PopWinLayer*> popups = menuPopups();
        ASSERT_EQ(popups.size(), 1u) << c.result;
        EXPECT_EQ(popups[0]->getPopWinInfo().content, c.message);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), before + c.gems) << c.result;
    }
    // One request per case; the repeated reports did not start another video.
    EXPECT_EQ(videosAsked_, 2);
}

// offerVideos() is not called, so the host has no method to play a video. The menu must then not
// stay registered as delegate, waiting for a report that will not come.
TEST_F(GameMainTest, WithoutAVideoOnTheHostNothingIsPending) {
    GameMain* menu = openMenu();
    menu->touchFreeGemStone(nullptr);
    EXPECT_FALSE(menu->isVideoPending());
    EXPECT_EQ(VideoUtil::getInstance()->getDelegate(), nullptr);
}

TEST_F(GameMainTest, ThePromotionalScreenComesTwoSecondsAfterTheVersionAnswer) {
    storeItems({item(1, "weburl", "1")});
    GameMain* menu = openMenu();
    // Longer than the two-second delay, with the request still unanswered: the delay runs from the
    // answer, not from the opening of the menu.
    harness_.advance(2.5);
    EXPECT_TRUE(menuPopups().empty());

    ASSERT_TRUE(answer(HttpClientData::kTagVersion, versionAnswer(1)));
    // 1.9 seconds is still too early, and the next 0.1 completes the two seconds.
    harness_.advance(1.9);
    EXPECT_TRUE(menuPopups().empty());
    harness_.advance(0.1);
    const std::vector<PopWinLayer*> popups = menuPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getPopWinTag(), "weburl");
    EXPECT_EQ(popups[0]->getLocalZOrder(), GameMain::kPopWinZOrder);
    EXPECT_EQ(popups[0]->getDelegate(), menu);
    // Once the popup is shown, ScreenUtil holds no delegate any more; the popup itself reports to
    // the menu.
    EXPECT_EQ(ScreenUtil::getInstance()->getDelegate(), nullptr);
}

TEST_F(GameMainTest, ShareOpensTheSharePopupWithTheGamesText) {
    GameMain* menu = openMenu();
    harness_.tap(menu->getShareItem()->getPosition());
    ShareLayer* share = nullptr;
    // Keeps the first ShareLayer among the children, as the cast gives null for the buttons and
    // other nodes.
    for (const auto& child : menu->getChildren()) {
        share = share ? share : dynamic_cast<ShareLayer*>(child.get());
    }
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getLocalZOrder(), GameMain::kShareZOrder);
    EXPECT_EQ(share->getShareText(), kShareEn);
    EXPECT_TRUE(share->getShareXY());
    EXPECT_EQ(share->getDelegate(), menu);
    EXPECT_EQ(clicks(), 1);
}

// Starts from level selection without a main menu before it, so the single version request at the
// end must come from the newly created menu.
TEST_F(GameMainTest, LevelSelectionsBackButtonReturnsToANewMainMenu) {
    engine::Director::getInstance().replaceScene(GameLevel::createScene());
    harness_.step(1);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    auto* level = dynamic_cast<GameLevel*>(scene->getChildren().front().get());
    ASSERT_NE(level, nullptr);
    level->toBack(nullptr);
    // The scene change takes effect in a later frame, so the running scene is looked at only after
    // stepping.
    harness_.step(2);
    ASSERT_NE(runningMenu(), nullptr);
    EXPECT_EQ(sentUrls(HttpClientData::kTagVersion).size(), 1u);
}

}  // namespace
