/*
 * Fills the process-wide instances with leftovers of an earlier game, calls
 * GameSingletons::reset() once and checks that none of them survive.
 */
#include "app/GameSingletons.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/GameManager.h"
#include "net/RecordingServerReports.h"
#include "net/ServerReports.h"
#include "ui/BattleScreens.h"
#include "ui/RecordingBattleScreens.h"
#include "ui/RecordingScreenNavigation.h"
#include "ui/ScreenNavigation.h"

namespace {

// Navigation that a test can tell from the recording one.
class CountingNavigation : public ScreenNavigation {
public:
    void goToLevelSelection() override {}
};

TEST(GameSingletonsTest, AResetLeavesTheBattleFreshAndTheServicesRecordingAgain) {
    LevelInfo level;
    level.id = 42;
    level.towerGradeMax = 3;
    GameManager::getInstance()->setCurrLevelInfo(level);
    ScreenNavigation::setInstance(std::make_unique<CountingNavigation>());
    // The static_casts below are unchecked, so each service must hold its recording type by then.
    // The test counts on a cleared instance being replaced by a recording one at the next
    // getInstance().
    BattleScreens::setInstance(nullptr);
    ServerReports::setInstance(nullptr);
    static_cast<RecordingBattleScreens&>(BattleScreens::getInstance()).requests.push_back({});
    static_cast<RecordingServerReports&>(ServerReports::getInstance()).requests.push_back({});

    GameSingletons::reset();

    EXPECT_EQ(GameManager::getInstance()->getCurrLevelInfo(), LevelInfo{});
    EXPECT_NE(dynamic_cast<RecordingScreenNavigation*>(&ScreenNavigation::getInstance()), nullptr);
    // The pointer form of dynamic_cast gives null for a wrong type, so the assertion ends the test
    // before requests is read.
    auto* screens = dynamic_cast<RecordingBattleScreens*>(&BattleScreens::getInstance());
    ASSERT_NE(screens, nullptr);
    EXPECT_TRUE(screens->requests.empty());
    auto* reports = dynamic_cast<RecordingServerReports*>(&ServerReports::getInstance());
    ASSERT_NE(reports, nullptr);
    EXPECT_TRUE(reports->requests.empty());
}

}  // namespace
