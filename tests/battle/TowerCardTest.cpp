/*
 * Tests the texts and figures on the tower cards: which monsters of a level a tower kind cannot
 * hit, what the build card says, and how an upgrade compares with the current grade. The first
 * tests pass small hand-made tables to the card functions. The last two load the game's own
 * database through a fixture and work out the expected text from the table rows, so changed
 * balance figures need no change here. Texts are mostly searched for fragments, which leaves the
 * rest of a card free to change.
 */
#include "battle/TowerCard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/TowerKind.h"
#include "engine/testing/Harness.h"
#include "storage/DBUtil.h"
#include "tests/battle/WaveRows.h"

namespace {

// The four attack flags in the table's order: arrow, thunder, turret, venom.
MonsterInfo monster(int id, int arrow, int thunder, int turret, int venom) {
    MonsterInfo kind;
    kind.id = id;
    // The name is built from the id, so the kind with id 2 is "kind2", the name the build card
    // test looks for.
    kind.monsterName = "kind" + std::to_string(id);
    kind.arrowAttack = arrow;
    kind.thunderAttack = thunder;
    kind.turretAttack = turret;
    kind.venomAttack = venom;
    return kind;
}

using battle_test::waveRow;

// Comparing ids keeps the expectations short and still checks the order.
std::vector<int> idsOf(const std::vector<MonsterInfo>& kinds) {
    std::vector<int> ids;
    for (const MonsterInfo& kind : kinds) {
        ids.push_back(kind.id);
    }
    return ids;
}

// Kind 1 every tower hits; 2 the arrow misses; 3 flies over shells (the turret reads the thunder
// flag); 4 resists the thunder tower (which reads the turret flag); 5 shrugs off venom; 6 is
// listed but never comes; 7 comes only in a row of count 0.
const MonsterList kKinds = {monster(1, 1, 1, 1, 1), monster(2, 0, 1, 1, 1), monster(3, 1, 0, 1, 1),
                            monster(4, 1, 1, 0, 1), monster(5, 1, 1, 1, 0), monster(6, 0, 0, 0, 0),
                            monster(7, 0, 0, 0, 0)};
// In each row the monster ids and counts come in pairs after the first two numbers: the first row
// brings three of kind 1 and two of kind 2. Kind 1 comes again in the third row and must not be
// listed twice. Kind 99 in the last row is not in kKinds and must be left out.
const LevelMonsterList kWaves = {waveRow(1, 1, 1, 3, 2, 2), waveRow(2, 2, 3, 1),
                                 waveRow(3, 2, 1, 2, 4, 1), waveRow(4, 3, 5, 4, 7, 0),
                                 waveRow(5, 3, 99, 2)};

TEST(TowerCardTest, TheLevelsKindsComeOnceInTheOrderTheyFirstComeAndOnlyIfTheyCome) {
    EXPECT_EQ(idsOf(TowerCard::kindsInWaves(kWaves, kKinds)), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(TowerCardTest, EachKindListsTheLevelsMonstersItCannotHit) {
    // The level's kinds are narrowed down first. Kinds 6 and 7 have no attack flag set and would
    // otherwise appear in each tower's list.
    const std::vector<MonsterInfo> levelKinds = TowerCard::kindsInWaves(kWaves, kKinds);
    const struct {
        int towerType;
        std::vector<int> unhittable;
    } cases[] = {
        {TowerKind::kArrow, {2}},
        {TowerKind::kTurret, {3}},
        {TowerKind::kThunder, {4}},
        {TowerKind::kVenom, {5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idsOf(TowerCard::unhittableKinds(c.towerType, levelKinds)), c.unhittable)
            << "tower kind " << c.towerType;
    }
}

TEST(TowerCardTest, TheBuildCardNamesWhatItCannotHitOrSaysItHitsEverything) {
    TowerInfo arrow;
    arrow.attackValue = 12;
    // The interval is in milliseconds: 1000 / 750 is 1.33 shots per second, which the card shows
    // as 1.3.
    arrow.fireSpaceTimer = 750;
    arrow.fireRange = 150;
    arrow.buildSpend = 100;
    const std::string card =
        TowerCard::buildCardText(TowerKind::kArrow, arrow, {monster(2, 0, 1, 1, 1)}, "en");
    EXPECT_NE(card.find("Damage 12  Shots/s 1.3\nRange 150  Cost 100"), std::string::npos) << card;
    EXPECT_NE(card.find("Cannot hit: kind2"), std::string::npos) << card;
    // An empty list of kinds switches the card to the sentence that says the tower hits
    // everything.
    EXPECT_NE(TowerCard::buildCardText(TowerKind::kArrow, arrow, {}, "en").find("Hits every"),
              std::string::npos);
}

TEST(TowerCardTest, TheCardsSpeakTheBuildsLanguage) {
    TowerInfo turret;
    turret.attackValue = 40;
    const struct {
        const char* language;
        const char* damage;
        const char* name;
    } cases[] = {
        {"en", "Damage 40", "Turret"}, {"zh", "伤害 40", "炮塔"}, {"tw", "傷害 40", "炮塔"}};
    for (const auto& c : cases) {
        const std::string card =
            TowerCard::buildCardText(TowerKind::kTurret, turret, {}, c.language);
        EXPECT_NE(card.find(c.damage), std::string::npos) << card;
        // Searching backwards from position 0 can match only at the very start, so this requires
        // the card to open with the tower's name.
        EXPECT_EQ(card.rfind(c.name, 0), 0u) << card;
    }
}

TEST(TowerCardTest, DifferencesAreSignedAndRounded) {
    EXPECT_EQ(TowerCard::differenceText(3, false), "+3");
    EXPECT_EQ(TowerCard::differenceText(-4, false), "-4");
    // The value is rounded before its sign is chosen, so 0.04 becomes a plain 0 and not "+0.0".
    EXPECT_EQ(TowerCard::differenceText(0.04, true), "0");
    // A tie rounds away from zero. Printing 0.25 directly with one decimal would usually give 0.2,
    // because that value is exact in binary and ties go to the even digit.
    EXPECT_EQ(TowerCard::differenceText(0.25, true), "+0.3");
    EXPECT_EQ(TowerCard::differenceText(-0.5, true), "-0.5");
}

class TowerCardShippedTableTest : public ::testing::Test {
protected:
    TowerCardShippedTableTest() {
        // The harness member already exists when the constructor body runs, so its resource
        // directory is there to take the copy, and the copy must be in place before initDB opens
        // the database.
        std::filesystem::copy_file(HEARTHWARD_RES_DIR "/game.db",
                                   harness.resourceRoot() + "game.db");
        DBUtil::getInstance()->initDB();
        GameManager::getInstance()->initLevelInfo(1, 1);
    }
    // The body runs before the members are destroyed, so the database is closed while the harness
    // and its directory still exist.
    ~TowerCardShippedTableTest() override { DBUtil::getInstance()->closeDB(); }

    // Writes the expected difference independently of TowerCard::differenceText. A negative number
    // brings its own minus sign, so only the plus is added.
    static std::string signedText(int difference) {
        return difference == 0 ? "0" : (difference > 0 ? "+" : "") + std::to_string(difference);
    }

    engine::testing::Harness harness;
};

TEST_F(TowerCardShippedTableTest, TheUpgradeCardShowsTheTablesNextGradeBesideTheCurrentOne) {
    GameManager* game = GameManager::getInstance();
    for (int type = TowerKind::kArrow; type <= TowerKind::kVenom; ++type) {
        // The loop stops one short of the top grade because each step also reads grade + 1.
        for (int grade = 1; grade < TowerInfo::kTopGrade; ++grade) {
            const TowerInfo now = game->getTowerInfo(type, grade);
            const TowerInfo next = game->getTowerInfo(type, grade + 1);
            // A missing row would make the comparisons below meaningless, so the test ends here if
            // the next grade was not found.
            ASSERT_GT(next.id, 0) << type << "/" << grade;
            const TowerCard::Upgrade upgrade =
                TowerCard::upgradeOf(now, next, TowerInfo::kTopGrade);
            ASSERT_TRUE(upgrade.next.has_value());
            EXPECT_EQ(upgrade.next->damage, next.attackValue);
            EXPECT_EQ(upgrade.next->range, next.fireRange);
            // The table holds milliseconds between shots, so an interval of 500 gives 2 shots per
            // second.
            EXPECT_DOUBLE_EQ(upgrade.next->shotsPerSecond, 1000.0 / next.fireSpaceTimer);
            // The refund belongs to the grade the tower has now, not to the one it could reach.
            EXPECT_EQ(upgrade.refund, now.cancelGiveback);

            const std::string card = TowerCard::upgradeCardText(upgrade, "en");
            const std::string damage = "Damage " + std::to_string(now.attackValue) + " → " +
                                       std::to_string(next.attackValue) + " (" +
                                       signedText(next.attackValue - now.attackValue) + ")";
            const std::string range = "Range " + std::to_string(now.fireRange) + " → " +
                                      std::to_string(next.fireRange) + " (" +
                                      signedText(next.fireRange - now.fireRange) + ")";
            EXPECT_NE(card.find("Grade " + std::to_string(grade) + "/5"), std::string::npos);
            EXPECT_NE(card.find(damage), std::string::npos) << card;
            EXPECT_NE(card.find(range), std::string::npos) << card;
            EXPECT_NE(card.find("Sells for " + std::to_string(now.cancelGiveback) + " gold"),
                      std::string::npos)
                << card;
        }
    }
}

TEST_F(TowerCardShippedTableTest, AtTheTopGradeOrTheLevelsCapTheCardSaysTopGrade) {
    GameManager* game = GameManager::getInstance();
    const TowerInfo top = game->getTowerInfo(TowerKind::kTurret, TowerInfo::kTopGrade);
    // The next record is left empty, since the table has no row above the top grade.
    const TowerCard::Upgrade atTop = TowerCard::upgradeOf(top, {}, TowerInfo::kTopGrade);
    EXPECT_FALSE(atTop.next.has_value());
    const std::string card = TowerCard::upgradeCardText(atTop, "en");
    EXPECT_NE(card.find("Grade 5/5"), std::string::npos) << card;
    EXPECT_NE(card.find("Top grade"), std::string::npos) << card;

    const TowerInfo second = game->getTowerInfo(TowerKind::kTurret, 2);
    const TowerInfo third = game->getTowerInfo(TowerKind::kTurret, 3);
    // The record for grade 3 is supplied both times; with a cap of 2 it is ignored, and with a cap
    // of 3 it is offered. The cap therefore decides, not whether a record exists.
    EXPECT_FALSE(TowerCard::upgradeOf(second, third, 2).next.has_value());
    EXPECT_TRUE(TowerCard::upgradeOf(second, third, 3).next.has_value());
}

}  // namespace
