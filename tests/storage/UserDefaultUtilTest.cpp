#include "storage/UserDefaultUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/storage/StorageFixture.h"

namespace storage_test {
namespace {

class UserDefaultUtilTest : public StorageFixture {};

class UserDefaultUtilInitTest : public UserDefaultUtilTest {
protected:
    void SetUp() override {
        UserDefaultUtilTest::SetUp();
        createWorkingCopy(
            "insert into t_tf_page (id, page_type, sort_by, status) values (1, 0, 1, 1);"
            "insert into t_tf_page (id, page_type, sort_by, status) values (2, 1, 2, 1);"
            "insert into t_tf_page (id, page_type, sort_by, status) values (0, 0, 3, 1);"
            "insert into t_tf_page (id, page_type, sort_by, status) values (4, 0, 4, 1);"
            "insert into t_tf_page (id, page_type, sort_by, status) values (5, 0, 5, 0);");
    }
};

TEST_F(UserDefaultUtilInitTest, AFirstLaunchSeedsTheWalletAndOpensTheStartPages) {
    UserDefaultUtil::init();
    reopenStore();

    EXPECT_TRUE(store().getBoolForKey("isHaveInit"));
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), 200);
    EXPECT_EQ(store().getIntegerForKey("iceSkillNum"), 3);
    EXPECT_EQ(store().getIntegerForKey("bombSkillNum"), 2);
    EXPECT_EQ(store().getIntegerForKey("bigBombSkillNum"), 1);
    for (int page : {1, 4}) {
        EXPECT_EQ(store().getIntegerForKey("userLevelIDWithPageid_" + std::to_string(page), -1), 1);
        EXPECT_TRUE(store().hasKey("isAllPassLevelWithPageid_" + std::to_string(page)));
        EXPECT_FALSE(UserDefaultUtil::getIsAllPassLevel(page));
    }
    for (int page : {0, 2, 5}) {
        EXPECT_FALSE(store().hasKey("userLevelIDWithPageid_" + std::to_string(page))) << page;
    }
}

TEST_F(UserDefaultUtilInitTest, ALaterLaunchKeepsTheWalletAndResetsThePerRunValues) {
    UserDefaultUtil::init();
    UserDefaultUtil::setUserGemStone(50);
    UserDefaultUtil::setIceSkillNum(0);
    UserDefaultUtil::setUserLevelID(1, 6);
    UserDefaultUtil::setGameOverCount(7);
    UserDefaultUtil::setHavaShowGuide(true);
    UserDefaultUtil::setIsUpdateFLevelMonter(false);
    reopenStore();

    UserDefaultUtil::init();
    reopenStore();

    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 50);
    EXPECT_EQ(UserDefaultUtil::getIceSkillNum(), 0);
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(1), 6);
    EXPECT_EQ(UserDefaultUtil::getGameOverCount(), 0);
    EXPECT_FALSE(UserDefaultUtil::isHaveShowGuide());
    EXPECT_TRUE(UserDefaultUtil::getIsUpdateFLevelMonter());
}

TEST_F(UserDefaultUtilTest, UnwrittenKeysReadAsTheirDefaults) {
    EXPECT_EQ(UserDefaultUtil::getUserLevelID(3), 1);
    EXPECT_FALSE(UserDefaultUtil::getIsAllPassLevel(3));
    EXPECT_EQ(UserDefaultUtil::getUserLevelStar(3, 1), 0);
    EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 0);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayPageCode(), "");
    EXPECT_TRUE(UserDefaultUtil::isOpenSound());
    EXPECT_TRUE(UserDefaultUtil::isOpenMusic());
    EXPECT_FALSE(UserDefaultUtil::isHaveComment());
    EXPECT_TRUE(UserDefaultUtil::getIsUpdateFLevelMonter());
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForInt("open_screen", 7), 7);
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appshare_url", "dflt"), "dflt");
}

TEST_F(UserDefaultUtilTest, KeysCarryPageLevelModeAndCategory) {
    UserDefaultUtil::setUserLevelID(4, 9);
    UserDefaultUtil::setIsAllPassLevel(4, true);
    UserDefaultUtil::setUserLevelStar(4, 12, 3);
    UserDefaultUtil::setUserScroeNum(1, 2, 345);
    reopenStore();

    EXPECT_EQ(store().getIntegerForKey("userLevelIDWithPageid_4"), 9);
    EXPECT_TRUE(store().getBoolForKey("isAllPassLevelWithPageid_4"));
    EXPECT_EQ(store().getIntegerForKey("userStarWithPageid4_levelid12"), 3);
    EXPECT_EQ(store().getIntegerForKey("userScroe_mode1_cat2"), 345);
    EXPECT_EQ(UserDefaultUtil::getUserScroeNum(1, 2), 345);
}

TEST_F(UserDefaultUtilTest, EverySetterReachesTheFileAtOnce) {
    UserDefaultUtil::setCurrPlayPageID(1);
    UserDefaultUtil::setCurrPlayPageCode("grass");
    UserDefaultUtil::setCurrPlayLevelID(5);
    UserDefaultUtil::setOpenSound(false);
    UserDefaultUtil::setHavaJionInUsertop(true);
    UserDefaultUtil::setUserNicename("Zoë");
    UserDefaultUtil::addHaveShowHelpTipOneCount();
    UserDefaultUtil::addShowTargetTipOneCount();
    UserDefaultUtil::addShowTargetTipOneCount();
    UserDefaultUtil::setTFBaseDataRequestTime("2024-01-01 10:00:00");
    reopenStore();

    EXPECT_EQ(UserDefaultUtil::getCurrPlayPageID(), 1);
    EXPECT_EQ(UserDefaultUtil::getCurrPlayPageCode(), "grass");
    EXPECT_EQ(UserDefaultUtil::getCurrPlayLevelID(), 5);
    EXPECT_FALSE(UserDefaultUtil::isOpenSound());
    EXPECT_TRUE(UserDefaultUtil::isHaveJionInUsertop());
    EXPECT_EQ(UserDefaultUtil::getUserNicename(), "Zoë");
    EXPECT_EQ(UserDefaultUtil::getHaveShowHelpTipCount(), 1);
    EXPECT_EQ(UserDefaultUtil::getShowTargetTipCount(), 2);
    EXPECT_EQ(UserDefaultUtil::getTFBaseDataRequestTime(), "2024-01-01 10:00:00");
}

struct StarCase {
    int stored;
    int offered;
    int kept;
};

class UserDefaultUtilStarTest : public UserDefaultUtilTest,
                                public ::testing::WithParamInterface<StarCase> {};

TEST_P(UserDefaultUtilStarTest, KeepsTheBestStarCount) {
    UserDefaultUtil::setUserLevelStar(1, 2, GetParam().stored);
    UserDefaultUtil::setUserLevelStar(1, 2, GetParam().offered);
    EXPECT_EQ(UserDefaultUtil::getUserLevelStar(1, 2), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Stars, UserDefaultUtilStarTest,
                         ::testing::Values(StarCase{3, 2, 3}, StarCase{1, 2, 2}, StarCase{2, 2, 2},
                                           StarCase{0, 1, 1}));

struct WalletCase {
    const char* name;
    int (*get)();
    void (*set)(int);
    void (*add)(int);
};

class UserDefaultUtilWalletTest : public UserDefaultUtilTest,
                                  public ::testing::WithParamInterface<WalletCase> {};

TEST_P(UserDefaultUtilWalletTest, SettersStopAtZeroAddersDoNot) {
    const WalletCase& c = GetParam();
    c.set(-5);
    EXPECT_EQ(c.get(), 0);
    c.set(3);
    c.add(-5);
    EXPECT_EQ(c.get(), -2);
    c.add(10);
    EXPECT_EQ(c.get(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, UserDefaultUtilWalletTest,
    ::testing::Values(
        WalletCase{"Gems", &UserDefaultUtil::getUserGemStone, &UserDefaultUtil::setUserGemStone,
                   &UserDefaultUtil::addUserGemStone},
        WalletCase{"Ice", &UserDefaultUtil::getIceSkillNum, &UserDefaultUtil::setIceSkillNum,
                   &UserDefaultUtil::addIceSkillNum},
        WalletCase{"Bomb", &UserDefaultUtil::getBombSkillNum, &UserDefaultUtil::setBombSkillNum,
                   &UserDefaultUtil::addBombSkillNum},
        WalletCase{"BigBomb", &UserDefaultUtil::getBigBombSkillNum,
                   &UserDefaultUtil::setBigBombSkillNum, &UserDefaultUtil::addBigBombSkillNum}),
    [](const ::testing::TestParamInfo<WalletCase>& param) { return param.param.name; });

class UserDefaultUtilGameOverTest : public UserDefaultUtilTest,
                                    public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(UserDefaultUtilGameOverTest, CountsUpToAHundredThenStartsAtOne) {
    UserDefaultUtil::setGameOverCount(GetParam().first);
    UserDefaultUtil::addGameOverOneCount();
    EXPECT_EQ(UserDefaultUtil::getGameOverCount(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Counts, UserDefaultUtilGameOverTest,
                         ::testing::Values(std::pair{0, 1}, std::pair{98, 99}, std::pair{99, 100},
                                           std::pair{100, 1}, std::pair{150, 1}));

TEST_F(UserDefaultUtilTest, TheReviewFlagBelongsToThisVersion) {
    store().setBoolForKey("isHaveComment0.9.0", true);
    EXPECT_FALSE(UserDefaultUtil::isHaveComment());

    UserDefaultUtil::setHaveComment(true);
    reopenStore();
    EXPECT_TRUE(UserDefaultUtil::isHaveComment());
    EXPECT_TRUE(store().getBoolForKey("isHaveComment1.0.0"));
}

struct ConfigCase {
    const char* stored;
    const char* name;
    const char* expected;
};

class UserDefaultUtilConfigTest : public UserDefaultUtilTest,
                                  public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(UserDefaultUtilConfigTest, FallsBackToTheCallersDefault) {
    store().setStringForKey("config_params", GetParam().stored);
    EXPECT_EQ(UserDefaultUtil::getConfigParamsWithKeyName(GetParam().name, "dflt"),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Params, UserDefaultUtilConfigTest,
                         ::testing::Values(ConfigCase{"", "addnum", "dflt"},
                                           ConfigCase{"startnum=3&addnum=4", "addnum", "4"},
                                           ConfigCase{"startnum=3&addnum=4", "removenum", "dflt"},
                                           ConfigCase{"addnum=&startnum=3", "addnum", "dflt"}));

}  // namespace
}  // namespace storage_test
