/*
 * Tests the shared GameManager: decoding level text into map geometry, tower lookup, skill flags
 * and level loading. The geometry tests go through decode(), which stores a level's strings and
 * then lays them out for one map height; pointOf() and spotOf() restate the grid formula for the
 * expected values. The manager is a single instance that outlives a test, so the fixture resets it
 * before and after. A second fixture adds a harness and the shipped database.
 */
#include "battle/GameManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "storage/DBUtil.h"
#include "tests/engine/assets/LogCapture.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Map coordinates of grid cells on a map 1000 points high.
constexpr float kMapHeight = 1000;
// Rows count down from the top while y grows upwards. Cell (3, 2) gives x = 84 + 50 = 134 and y =
// 1000 - (168 + 39) = 793.
Vec2 pointOf(int row, int column) {
    return {static_cast<float>(column - 1) * 84 + 50,
            kMapHeight - (static_cast<float>(row - 1) * 84 + 39)};
}
// The rectangle starts at its lower edge: row 1 spans y 910 to 994, so its centre, 952, lies 9
// points below pointOf() of that cell.
Rect spotOf(int row, int column) {
    return {static_cast<float>(column - 1) * 84 + 8,
            kMapHeight - (static_cast<float>(row - 1) * 84 + 90), 84, 84};
}

class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() { reset(); }
    ~GameManagerTest() override { reset(); }

    static void reset() {
        GameManager* game = GameManager::getInstance();
        game->setCurrLevelInfo({});
        game->initParams();
        game->setMonsterPathEndVec({});
        game->setMonsterPathWarningVec({});
        game->setGuideTowerRect({});
        game->setCurrArrowTowerList({});
        game->setCurrTurretTowerList({});
        game->setCurrThunderTowerList({});
        game->setCurrVenomTowerList({});
        game->setCurrLevelMonsterList({});
        game->setCurrMonsterList({});
    }

    // The level must be stored first, because setCurrLevelAllPath() decodes the strings of the
    // current level.
    static GameManager* decode(const std::string& path1, const std::string& path2 = {},
                               const std::string& spots = {}) {
        LevelInfo level;
        level.monsterPath1 = path1;
        level.monsterPath2 = path2;
        level.towerPath = spots;
        GameManager* game = GameManager::getInstance();
        game->setCurrLevelInfo(level);
        game->setCurrLevelAllPath(kMapHeight);
        return game;
    }
};

TEST_F(GameManagerTest, PlacesPathPointsAndSpotsOnTheGridForMapHeight1000) {
    GameManager* game = decode("1,1#3,2", {}, "1=1");

    EXPECT_EQ(game->getMonsterMovePosVec(), (std::vector<Vec2>{{50, 961}, {134, 793}}));
    EXPECT_EQ(game->getTowerRectVec(), (std::vector<Rect>{{8, 910, 84, 84}}));
    EXPECT_EQ(game->getLevelMapHeight(), kMapHeight);
}

TEST_F(GameManagerTest, AMapBeyondAnyPictureRefusesTheLevelsGeometryWithOneLogLine) {
    // This decode fills the lists, so finding them empty later shows that a refusal also drops
    // older geometry. The log capture starts after it and counts the refusal alone.
    GameManager* game = decode("1,1#3,2", "2,1#2,2", "1=1");
    assets_test::LogCapture log;
    game->setCurrLevelAllPath(3e9f);

    EXPECT_TRUE(game->getMonsterMovePosVec().empty());
    EXPECT_TRUE(game->getMonsterMovePosVec2().empty());
    EXPECT_TRUE(game->getTowerRectVec().empty());
    ASSERT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains("beyond any map"));
}

// Roles follow a piece's place in the text. Piece 2 is malformed, so the entry stays a default
// Vec2 instead of moving on to 1,3, which is next to last and so the warning.
TEST_F(GameManagerTest, GivesPathRolesByPieceNumberSkippingMalformedPieces) {
    GameManager* game = decode("1,1#x,2#1,3#1,4");

    EXPECT_EQ(game->getMonsterMovePosVec(),
              (std::vector<Vec2>{pointOf(1, 1), pointOf(1, 3), pointOf(1, 4)}));
    EXPECT_EQ(game->getMonsterPath1StartVec(), pointOf(1, 1));
    EXPECT_EQ(game->getMonsterPath1EntryVec(), Vec2());
    EXPECT_EQ(game->getMonsterPathWarningVec(), pointOf(1, 3));
    EXPECT_EQ(game->getMonsterPathEndVec(), pointOf(1, 4));
}

// The empty text after the last separator counts as piece 4, so the end is unset and 1,3 is next
// to last.
TEST_F(GameManagerTest, TrailingSeparatorLeavesTheEndUnsetAndMakesTheLastPointTheWarning) {
    GameManager* game = decode("1,1#1,2#1,3#");

    EXPECT_EQ(game->getMonsterMovePosVec().size(), 3u);
    EXPECT_EQ(game->getMonsterPath1EntryVec(), pointOf(1, 2));
    EXPECT_EQ(game->getMonsterPathWarningVec(), pointOf(1, 3));
    EXPECT_EQ(game->getMonsterPathEndVec(), Vec2());
}

// Both paths have their own start and entry, but end and warning are stored once, so row 5
// overwrites row 1.
TEST_F(GameManagerTest, PathTwoDecodedLastOwnsTheSharedEndAndWarning) {
    GameManager* game = decode("1,1#1,2#1,3#1,4", "5,1#5,2#5,3#5,4");

    EXPECT_EQ(game->getMonsterPath2StartVec(), pointOf(5, 1));
    EXPECT_EQ(game->getMonsterPath2EntryVec(), pointOf(5, 2));
    EXPECT_EQ(game->getMonsterPathWarningVec(), pointOf(5, 3));
    EXPECT_EQ(game->getMonsterPathEndVec(), pointOf(5, 4));
    EXPECT_EQ(game->getMovePositionsOfPath(2), game->getMonsterMovePosVec2());
    EXPECT_TRUE(game->getMovePositionsOfPath(3).empty());
}

// 7:5 adds no cell yet counts as the first item, so the guide is not passed on to 5=2.
TEST_F(GameManagerTest, ReversedRangeUsesUpTheGuideItemWithoutASpot) {
    GameManager* game = decode("", "", "4=7:5#5=2");

    EXPECT_EQ(game->getTowerRectVec(), (std::vector<Rect>{spotOf(5, 2)}));
    EXPECT_EQ(game->getGuideTowerRect(), Rect());
}

TEST_F(GameManagerTest, RangeAddsItsColumnsInOrderAndTheGuideIsItsLastCell) {
    GameManager* game = decode("", "", "4=5:7,9");

    EXPECT_EQ(game->getTowerRectVec(),
              (std::vector<Rect>{spotOf(4, 5), spotOf(4, 6), spotOf(4, 7), spotOf(4, 9)}));
    EXPECT_EQ(game->getGuideTowerRect(), spotOf(4, 7));
}

// After the first case, which holds two far corners of the grid, a valid 1,1 accompanies the bad
// piece, so a count of 1 means that only the bad one was dropped.
TEST_F(GameManagerTest, PiecesOutsideTheGridOrNotPlainIntegersAreSkipped) {
    struct Case {
        std::string path;
        size_t points;
    };
    // 1024 points wide and 1000 high: 12 columns and 11 rows.
    const std::vector<Case> cases = {
        {"1,12#11,1", 2}, {"1,13#1,1", 1}, {"0,1#1,1", 1},
        {"12,1#1,1", 1},  {"-1,1#1,1", 1}, {"99999999999,1#1,1", 1},
        {"1.5,1#1,1", 1}, {" 1,1#1,1", 1}, {"1,1,1#1,1", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.path)->getMonsterMovePosVec().size(), c.points) << c.path;
    }
}

// The empty decode supplies the map height that the grid is measured from. Columns INT_MIN to
// INT_MAX are cut to 1 to 12, whereas the codec's spot text drops such a range whole; row 40 adds
// nothing.
TEST_F(GameManagerTest, DirectSpotRowsStayInsideTheGridWhateverTheRange) {
    GameManager* game = decode("");

    game->setTowerRectVec(1, INT_MIN, INT_MAX, 1);
    game->setTowerRectVec(40, 1, 3, 2);

    ASSERT_EQ(game->getTowerRectVec().size(), 12u);
    EXPECT_EQ(game->getTowerRectVec().front(), spotOf(1, 1));
    EXPECT_EQ(game->getGuideTowerRect(), spotOf(1, 12));
}

// Decoding twice must replace, not append: 4 points, not 8. The next level has no path 2, and its
// two pieces are too few for an end or a warning, so values there would be leftovers.
TEST_F(GameManagerTest, DecodingAgainStartsAfreshForTheSameOrAnotherLevel) {
    GameManager* game = decode("1,1#1,2#1,3#1,4", "5,1#5,2#5,3#5,4", "2=2:3");
    game->setCurrLevelAllPath(kMapHeight);
    EXPECT_EQ(game->getMonsterMovePosVec().size(), 4u);
    EXPECT_EQ(game->getMonsterMovePosVec2().size(), 4u);
    EXPECT_EQ(game->getTowerRectVec().size(), 2u);

    decode("3,1#3,2", "", "9=1:5");

    EXPECT_EQ(game->getMonsterMovePosVec(), (std::vector<Vec2>{pointOf(3, 1), pointOf(3, 2)}));
    EXPECT_TRUE(game->getMonsterMovePosVec2().empty());
    EXPECT_EQ(game->getMonsterPath2StartVec(), Vec2());
    EXPECT_EQ(game->getMonsterPath2EntryVec(), Vec2());
    EXPECT_EQ(game->getMonsterPathEndVec(), Vec2());
    EXPECT_EQ(game->getMonsterPathWarningVec(), Vec2());
    EXPECT_EQ(game->getTowerRectVec().size(), 5u);
    EXPECT_EQ(game->getGuideTowerRect(), spotOf(9, 5));
}

TEST_F(GameManagerTest, EmptyLevelDecodesToNothing) {
    GameManager* game = decode("");

    EXPECT_TRUE(game->getMonsterMovePosVec().empty());
    EXPECT_TRUE(game->getTowerRectVec().empty());
    EXPECT_EQ(game->getMonsterPathEndVec(), Vec2());
}

// Type 1 reads the turret list. A missing grade, the empty list of type 0 and types 4 and -1 all
// give a default record with id 0.
TEST_F(GameManagerTest, TowerInfoIsTheFirstRecordOfTheGradeOrAnEmptyOne) {
    GameManager* game = GameManager::getInstance();
    TowerInfo grade1;
    grade1.id = 11;
    grade1.towerGrade = 1;
    TowerInfo grade2;
    grade2.id = 12;
    grade2.towerGrade = 2;
    game->setCurrTurretTowerList({grade1, grade2});

    EXPECT_EQ(game->getTowerInfo(1, 2).id, 12);
    EXPECT_EQ(game->getTowerInfo(1, 9).id, 0);
    EXPECT_EQ(game->getTowerInfo(0, 2).id, 0);
    EXPECT_EQ(game->getTowerInfo(4, 1).id, 0);
    EXPECT_EQ(game->getTowerInfo(-1, 1).id, 0);
}

TEST_F(GameManagerTest, LiveNumbersAndScrollAreZeroWithoutTheirLayers) {
    GameManager* game = GameManager::getInstance();

    EXPECT_EQ(game->getCurrLevelMoney(), 0);
    EXPECT_EQ(game->getCurrLevelBatch(), 0);
    EXPECT_EQ(game->getCurrLevelMaxBatch(), 0);
    EXPECT_EQ(game->getCurrLevelLife(), 0);
    EXPECT_EQ(game->getCurrLevelMaxLife(), 0);
    EXPECT_EQ(game->getMapScrollOffset(), Vec2());
}

// The level stores milliseconds: 3000 becomes 3 s. All four flags are raised so that a single one
// left set by initParams() fails the check.
TEST_F(GameManagerTest, IceTimeIsInSecondsAndLoadingClearsTheSkillFlags) {
    GameManager* game = GameManager::getInstance();
    LevelInfo level;
    level.iceLockTimer = 3000;
    game->setCurrLevelInfo(level);
    game->setIsInUseIce(true);
    game->setIsInUseBomb(true);
    game->setIsInUseBombAndTouch(true);
    game->setIsInUseBigBomb(true);

    EXPECT_FLOAT_EQ(game->getCurrLevelIceLockTimer(), 3.0f);
    game->initParams();
    EXPECT_FALSE(game->getIsInUseIce() || game->getIsInUseBomb() ||
                 game->getIsInUseBombAndTouch() || game->getIsInUseBigBomb());
}

// The last step leaves only the touch flag set, which alone is not aiming.
TEST_F(GameManagerTest, BombIsAimedOnlyWhileArmedAndNotYetDropped) {
    GameManager* game = GameManager::getInstance();
    game->setIsInUseBomb(true);
    EXPECT_TRUE(game->getIsBombBeingAimed());
    game->setIsInUseBombAndTouch(true);
    EXPECT_FALSE(game->getIsBombBeingAimed());
    game->setIsInUseBomb(false);
    EXPECT_FALSE(game->getIsBombBeingAimed());
}

// The shipped first page, installed as at launch.
class GameManagerShippedLevelTest : public GameManagerTest {
protected:
    // The harness member is built before this body, so its resource root exists for the copy,
    // which throws if a game.db is already there.
    GameManagerShippedLevelTest() {
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db",
                                   harness.resourceRoot() + "game.db");
        DBUtil::getInstance()->initDB();
    }
    // Runs before the harness member is destroyed; the base class resets the manager last.
    ~GameManagerShippedLevelTest() override { DBUtil::getInstance()->closeDB(); }

    engine::testing::Harness harness;
};

TEST_F(GameManagerShippedLevelTest, LoadsALevelWithItsWavesKindsAndTowersAndLaysItOut) {
    GameManager* game = GameManager::getInstance();
    game->setIsInUseIce(true);

    game->initLevelInfo(1, 1);

    EXPECT_FALSE(game->getIsInUseIce());
    EXPECT_EQ(game->getCurrPageId(), 1);
    EXPECT_EQ(game->getCurrLevelNum(), 1);
    EXPECT_EQ(game->getMaxLevelNum(), 12);
    LevelInfo level = game->getCurrLevelInfo();
    EXPECT_EQ(level.levelNum, 1);
    EXPECT_FALSE(game->getCurrLevelMonsterList().empty());
    EXPECT_FALSE(game->getCurrMonsterList().empty());
    for (int type = 0; type <= 3; ++type) {
        EXPECT_EQ(game->getTowerInfo(type, 1).towerType, type);
        EXPECT_EQ(game->getTowerInfo(type, 5).towerGrade, 5);
    }

    game->setCurrLevelAllPath(2016);
    EXPECT_FALSE(game->getMonsterMovePosVec().empty());
    EXPECT_FALSE(game->getTowerRectVec().empty());
    // The guide is the last cell of the first item, so equality with the first rectangle means
    // that this level's spot text opens with a single cell.
    EXPECT_EQ(game->getGuideTowerRect(), game->getTowerRectVec().front());
}

TEST_F(GameManagerShippedLevelTest, AMissingLevelLoadsEmpty) {
    GameManager* game = GameManager::getInstance();

    game->initLevelInfo(1, 99);

    EXPECT_EQ(game->getCurrLevelInfo().id, 0);
    EXPECT_TRUE(game->getCurrLevelMonsterList().empty());
}

}  // namespace
