/*
 * Checks the static accessors of UserDefaultUtil against a settings store in a temporary
 * directory. Most tests write through a setter, call reopenStore to drop the values in memory and
 * load the file again, then read through a getter or by the raw key. Raw keys pin the names under
 * which a player's data is saved, while getters pin the defaults and limits. Two groups need more
 * than the store: init takes its pages from the working database, and setVersionConfig also passes
 * a string to the host bridge.
 */
#include "storage/UserDefaultUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "host/HostBridge.h"
#include "storage/VersionConfig.h"
#include "tests/storage/StorageFixture.h"

namespace storage_test {
namespace {

// Gives a test an empty settings store but no working database, so tests that call init use the
// class below.
class UserDefaultUtilTest : public StorageFixture {};

class UserDefaultUtilInitTest : public UserDefaultUtilTest {
protected:
    // init looks up the pages in the working copy, so the database must exist before the call.
    // Pages 1 and 4 qualify as start pages. The other three each differ in one way: page 2 in its
    // page_type, page 0 in its id and page 5 in its status.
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
    // Everything below is read from the file, so a seed that init set but did not save would fail.
    reopenStore();

    EXPECT_TRUE(store().getBoolForKey("isHaveInit"));
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), 200);
    EXPECT_EQ(store().getIntegerForKey("iceSkillNum"), 3);
    EXPECT_EQ(store().getIntegerForKey("bombSkillNum"), 2);
    EXPECT_EQ(store().getIntegerForKey("bigBombSkillNum"), 1);
    for (int page : {1, 4}) {
        // The default of -1 tells a stored 1 from a missing key; getUserLevelID would return 1 for
        // both.
        EXPECT_EQ(store().getIntegerForKey("userLevelIDWithPageid_" + std::to_string(page), -1), 1);
        // An unwritten flag reads as false too, so only hasKey shows that init stored it.
        EXPECT_TRUE(store().hasKey("isAllPassLevelWithPageid_" + std::to_string(page)));
        EXPECT_FALSE(UserDefaultUtil::getIsAllPassLevel(page));
    }
    for (int page : {0, 2, 5}) {
        EXPECT_FALSE(store().hasKey("userLevelIDWithPageid_" + std::to_string(page))) << page;
    }
}

TEST_F(UserDefaultUtilInitTest, ALaterLaunchKeepsTheWalletAndResetsThePerRunValues) {
    // This first call stores isHaveInit, which makes the second call below count as a later
    // launch.
    UserDefaultUtil::init();
    UserDefaultUtil::setUserGemStone(50);
    // Zero is a real balance here: a later launch must not take it for an unset value and hand out
    // the 3 seeded skills again.
    UserDefaultUtil::setIceSkillNum(0);
    UserDefaultUtil::setUserLevelID(1, 6);
    // Level progress is kept as well, although init writes 1 for this page on a first launch.
    UserDefaultUtil::setGameOverCount(7);
    UserDefaultUtil::setHavaShowGuide(true);
    // This value and the two before it are the opposite of what init resets them to, so a reset
    // that is left out shows up.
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

// Pins what a player without any saved data gets: level 1 on a page, no stars, sound and music on.
// The two version config getters have no default of their own and return the one passed in.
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

// Pins the exact key text, because players' files already hold these keys and a changed spelling
// would lose their progress. Note that the star key has no underscore after Pageid: page 4, level
// 12 gives userStarWithPageid4_levelid12, whereas the level key for that page ends in Pageid_4.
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
    // A letter outside ASCII has to survive the way into the file and back.
    UserDefaultUtil::setUserNicename("Zoë");
    UserDefaultUtil::addHaveShowHelpTipOneCount();
    UserDefaultUtil::addShowTargetTipOneCount();
    UserDefaultUtil::addShowTargetTipOneCount();
    UserDefaultUtil::setTFBaseDataRequestTime("2024-01-01 10:00:00");
    // No save is asked for before this, so a setter that left its value in memory would fail
    // below.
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

// Two star counts written one after the other for the same level, and the one that should remain.
struct StarCase {
    int stored;
    int offered;
    int kept;
};

class UserDefaultUtilStarTest : public UserDefaultUtilTest,
                                public ::testing::WithParamInterface<StarCase> {};

TEST_P(UserDefaultUtilStarTest, KeepsTheBestStarCount) {
    // The key does not exist yet, so this write goes through whatever its value and sets the start
    // for the second one.
    UserDefaultUtil::setUserLevelStar(1, 2, GetParam().stored);
    UserDefaultUtil::setUserLevelStar(1, 2, GetParam().offered);
    EXPECT_EQ(UserDefaultUtil::getUserLevelStar(1, 2), GetParam().kept);
}

// The rows cover a worse result (3 then 2 keeps 3), a better one (1 then 2 gives 2), an equal one,
// and a first star after none.
INSTANTIATE_TEST_SUITE_P(Stars, UserDefaultUtilStarTest,
                         ::testing::Values(StarCase{3, 2, 3}, StarCase{1, 2, 2}, StarCase{2, 2, 2},
                                           StarCase{0, 1, 1}));

// Holds the accessors of one counter as plain function pointers, which works because they are
// static members. The same two tests can then run over four counters.
struct WalletCase {
    const char* name;
    int (*get)();
    void (*set)(int);
    void (*add)(int);
};

class UserDefaultUtilWalletTest : public UserDefaultUtilTest,
                                  public ::testing::WithParamInterface<WalletCase> {};

// A setter raises a negative amount to 0, but an adder may go below: 3 - 5 stays at -2, and adding
// 10 then gives 8. An adder that stopped at zero would end at 10.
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

// A sum beyond the range of int stays at the limit and does not wrap: the maximum plus 50 remains
// the maximum. Taking the maximum away again gives exactly 0, so no excess is remembered.
TEST_P(UserDefaultUtilWalletTest, AddersHoldAtTheLimitsOfInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const WalletCase& c = GetParam();
    c.set(kMax);
    c.add(50);
    EXPECT_EQ(c.get(), kMax);
    c.add(kMax);
    EXPECT_EQ(c.get(), kMax);
    c.add(-kMax);
    EXPECT_EQ(c.get(), 0);
    // The minimum can be reached only through the adder, since the setter would turn it into 0.
    // From 0 the sum fits exactly; the -1 after it is the step that has to be held.
    c.add(kMin);
    c.add(-1);
    EXPECT_EQ(c.get(), kMin);
    // The lowest int must also come through the text in the file unchanged.
    reopenStore();
    EXPECT_EQ(c.get(), kMin);
}

// The three functions in a row must belong to the same counter, as the tests read back through get
// what set and add wrote.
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

// The pair holds the count before the call and the count expected after it.
class UserDefaultUtilGameOverTest : public UserDefaultUtilTest,
                                    public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(UserDefaultUtilGameOverTest, CountsUpToAHundredThenStartsAtOne) {
    UserDefaultUtil::setGameOverCount(GetParam().first);
    UserDefaultUtil::addGameOverOneCount();
    EXPECT_EQ(UserDefaultUtil::getGameOverCount(), GetParam().second);
}

// 99 still goes up to 100, and from 100 on the next count is 1, not 0. The row with 150 shows that
// a stored value above the limit also starts again at 1 and does not go on to 151.
INSTANTIATE_TEST_SUITE_P(Counts, UserDefaultUtilGameOverTest,
                         ::testing::Values(std::pair{0, 1}, std::pair{98, 99}, std::pair{99, 100},
                                           std::pair{100, 1}, std::pair{150, 1}));

TEST_F(UserDefaultUtilTest, TheReviewFlagBelongsToThisVersion) {
    // The version is part of the key, so a flag left by 0.9.0 does not count for the running
    // version, 1.0.0.
    store().setBoolForKey("isHaveComment0.9.0", true);
    EXPECT_FALSE(UserDefaultUtil::isHaveComment());

    UserDefaultUtil::setHaveComment(true);
    reopenStore();
    EXPECT_TRUE(UserDefaultUtil::isHaveComment());
    // Ties the test to the current version string: when that changes, the key expected here has to
    // change with it.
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
    // Writes the key directly, without setVersionConfig, so only the parsing of the stored text is
    // tested and no host is needed.
    store().setStringForKey("config_params", GetParam().stored);
    EXPECT_EQ(UserDefaultUtil::getConfigParamsWithKeyName(GetParam().name, "dflt"),
              GetParam().expected);
}

// In "startnum=3&addnum=4" the pairs are split at & and the name from the value at =, so addnum
// gives 4. A name that does not occur gives the caller's default, and so does "addnum=", where the
// name occurs but has no value.
INSTANTIATE_TEST_SUITE_P(Params, UserDefaultUtilConfigTest,
                         ::testing::Values(ConfigCase{"", "addnum", "dflt"},
                                           ConfigCase{"startnum=3&addnum=4", "addnum", "4"},
                                           ConfigCase{"startnum=3&addnum=4", "removenum", "dflt"},
                                           ConfigCase{"addnum=&startnum=3", "addnum", "dflt"}));

// Puts a recording host behind the bridge, so tests can see what setVersionConfig passes on as
// well as what it stores.
class UserDefaultUtilVersionConfigTest : public UserDefaultUtilTest {
protected:
    void SetUp() override {
        UserDefaultUtilTest::SetUp();
        // The bridge is shared by the whole process, so methods registered elsewhere are dropped
        // before the test adds its own.
        host::HostBridge::getInstance().clear();
        // The signature is in JNI form: one Java String in, nothing back. The handler still
        // returns an empty string, because handlers on the bridge have a string result.
        host::HostBridge::getInstance().registerMethod("AppActivity", "setConfigParams",
                                                       "(Ljava/lang/String;)V",
                                                       [this](const host::HostArgs& args) {
                                                           handedToHost.push_back(args);
                                                           return std::string();
                                                       });
    }
    // The registered handler holds a pointer to this fixture, so it must be gone before the
    // fixture is destroyed.
    void TearDown() override {
        host::HostBridge::getInstance().clear();
        UserDefaultUtilTest::TearDown();
    }

    // The numbers from recommend to openCustomAd run from 1 to 8 without a repeat, so two keys
    // that were swapped would show up as wrong values.
    static VersionConfig fullConfig() {
        VersionConfig config;
        config.id = 7;
        config.name = "fendlyn";
        config.nickName = "nick";
        config.versionNumber = "1.0.0";
        config.app = 1310;
        config.type = 2;
        config.recommend = 1;
        config.recommendDescr = "try this";
        config.recommendUrl = "http://example.test/rec";
        config.openComment = 2;
        config.openDownload = 3;
        config.openWall = 4;
        config.openScreen = 5;
        config.openBaijin = 6;
        config.openQiucai = 7;
        config.openCustomAd = 8;
        config.appUrl = "http://example.test/store";
        config.appShareUrl = "http://example.test/share";
        config.appCommentUrl = "http://example.test/comment";
        // The general-purpose fields get a fixed meaning when stored: stringExtend3 goes to
        // appmore_url and stringExtend6 to config_params.
        config.stringExtend3 = "http://example.test/more";
        config.stringExtend6 = "startnum=3&addnum=4&removenum=0";
        return config;
    }

    // Gets one entry for a call to the host, in call order, so its size is also the number of
    // calls.
    std::vector<host::HostArgs> handedToHost;
};

TEST_F(UserDefaultUtilVersionConfigTest, StoresEveryKeyAndHandsTheParamsToTheHost) {
    UserDefaultUtil::setVersionConfig(fullConfig());
    reopenStore();

    const std::pair<const char*, int> numbers[] = {
        {"open_recommend", 1}, {"open_comment", 2}, {"open_download", 3}, {"open_wall", 4},
        {"open_screen", 5},    {"open_baijin", 6},  {"open_qiucai", 7},   {"open_custom_ad", 8}};
    // -1 is none of the stored numbers, so a missing key cannot pass for a value.
    for (const auto& [key, value] : numbers) {
        EXPECT_EQ(UserDefaultUtil::getVersionConfigForInt(key, -1), value) << key;
    }
    const std::pair<const char*, const char*> texts[] = {
        {"recommend_desc", "try this"},
        {"recommend_url", "http://example.test/rec"},
        {"appstore_url", "http://example.test/store"},
        {"appshare_url", "http://example.test/share"},
        {"appcomment_url", "http://example.test/comment"},
        {"appmore_url", "http://example.test/more"},
        {"config_params", "startnum=3&addnum=4&removenum=0"}};
    for (const auto& [key, value] : texts) {
        EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr(key, "unset"), value) << key;
    }
    // The same text serves two readers: the getter takes a single parameter out of it, while the
    // host receives it whole.
    EXPECT_EQ(UserDefaultUtil::getConfigParamsWithKeyName("addnum", "dflt"), "4");
    // These fields of the config are left out of the store on purpose of this check: a key with
    // one of their names would mean that setVersionConfig had begun to save them.
    for (const char* notStored : {"id", "name", "nickName", "versionNumber", "app", "type"}) {
        EXPECT_FALSE(store().hasKey(notStored)) << notStored;
    }
    ASSERT_EQ(handedToHost.size(), 1u);
    EXPECT_EQ(handedToHost[0], (host::HostArgs{std::string("startnum=3&addnum=4&removenum=0")}));
}

// A second config replaces the first completely. Its unset fields are written too and not skipped,
// so no value from an earlier config lives on.
TEST_F(UserDefaultUtilVersionConfigTest, AnEmptyConfigOverwritesTheEarlierValues) {
    UserDefaultUtil::setVersionConfig(fullConfig());
    UserDefaultUtil::setVersionConfig(VersionConfig{});
    reopenStore();

    // Reading 0 and not -1 shows that the key is still there and was overwritten, not removed.
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForInt("open_screen", -1), 0);
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("appshare_url", "unset"), "");
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForStr("config_params", "unset"), "");
    EXPECT_EQ(UserDefaultUtil::getConfigParamsWithKeyName("addnum", "dflt"), "dflt");
    // The host is called for the empty config as well, so it does not keep the parameters from the
    // first call.
    ASSERT_EQ(handedToHost.size(), 2u);
    EXPECT_EQ(handedToHost[1], (host::HostArgs{std::string()}));
}

TEST_F(UserDefaultUtilVersionConfigTest, AHostWithoutTheMethodStillGetsTheKeysStored) {
    // Undoes the registration from SetUp, so the call to the host finds no method. Storing the
    // keys must not depend on that call.
    host::HostBridge::getInstance().clear();
    UserDefaultUtil::setVersionConfig(fullConfig());
    reopenStore();
    EXPECT_EQ(UserDefaultUtil::getVersionConfigForInt("open_screen", -1), 5);
    // Confirms that the recording handler was really gone during the call.
    EXPECT_TRUE(handedToHost.empty());
}

}  // namespace
}  // namespace storage_test
