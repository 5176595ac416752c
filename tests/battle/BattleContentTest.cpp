#include "battle/BattleContent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/DBDataAccess.h"
#include "tests/storage/StorageFixture.h"

namespace storage_test {
namespace {

// Level 2 of page 1 beside level 3 and a level of page 2, rows out of use (status 0), a tower of a
// kind no battle builds, levels, waves and grades stored out of their order.
const std::string kContent = R"(
insert into t_tf_level (id, page_id, level_num, init_money, level_name, status) values
    (11, 1, 3, 400, 'Hill', 1), (10, 1, 2, 300, 'Meadow''s end', 1), (12, 1, 2, 900, 'Old', 0),
    (13, 2, 2, 500, 'Snow', 1);
insert into t_tf_level_monster (id, page_id, level_num, batch_num, seq_id, monster_scale, status)
    values (20, 1, 2, 2, 1, 1.25, 1), (21, 1, 2, 1, 1, 1.0, 1), (22, 1, 3, 1, 1, 1.0, 1),
    (23, 1, 2, 3, 1, 1.0, 0), (24, 2, 2, 1, 1, 1.0, 1);
insert into t_tf_tower (id, tower_type, tower_grade, fire_range, status) values
    (30, 0, 2, 160, 1), (31, 0, 1, 140, 1), (32, 5, 1, 100, 1), (33, 1, 1, 120, 0);
insert into t_tf_monster (id, monster_code, bullet_offsety, status) values
    (40, 'slime', 0.55, 1), (41, 'rat', 0.4, 0), (42, 'bat', 0.6, 1);
)";

class BattleContentTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        createWorkingCopy(kContent);
    }

    static std::vector<std::string> tablesAndIds(const std::vector<ContentRow>& rows) {
        std::vector<std::string> read;
        for (const ContentRow& row : rows) {
            for (const auto& [name, value] : row.columns) {
                read.push_back(name == "id" ? row.table + " " + value : std::string());
            }
            std::erase(read, std::string());
        }
        return read;
    }

    static std::string valueOf(const ContentRow& row, const std::string& name) {
        for (const auto& [column, value] : row.columns) {
            if (column == name) {
                return value;
            }
        }
        return "(none)";
    }

    int count(const std::string& sql) { return std::stoi(SqliteFile(workingCopy()).scalar(sql)); }
};

TEST_F(BattleContentTest, ReadsTheRowsTheBattleReadsInTheOrderItReadsThem) {
    const std::vector<ContentRow> rows = BattleContent::read(1, 2);
    EXPECT_EQ(tablesAndIds(rows),
              (std::vector<std::string>{"t_tf_level 10", "t_tf_level 11", "t_tf_level_monster 21",
                                        "t_tf_level_monster 20", "t_tf_tower 31", "t_tf_tower 30",
                                        "t_tf_monster 40", "t_tf_monster 42"}));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(valueOf(rows.front(), "level_name"), "Meadow's end");
    EXPECT_EQ(valueOf(rows.front(), "tower_grade_max"), "5");
    EXPECT_EQ(valueOf(rows[3], "monster_scale"), "1.25");
    EXPECT_EQ(valueOf(rows.back(), "bullet_offsety"), "0.6");
    // A level without a row of its own still has the page's levels and the towers and monsters
    // every battle reads.
    EXPECT_EQ(tablesAndIds(BattleContent::read(1, 7)),
              (std::vector<std::string>{"t_tf_level 10", "t_tf_level 11", "t_tf_tower 31",
                                        "t_tf_tower 30", "t_tf_monster 40", "t_tf_monster 42"}));
}

TEST_F(BattleContentTest, AfterAWriteTheBattleReadsExactlyTheWrittenRows) {
    std::vector<ContentRow> rows = BattleContent::read(1, 2);
    ASSERT_EQ(rows.size(), 8u);
    for (auto& [name, value] : rows.front().columns) {
        value = name == "init_money" ? "750" : value;
    }
    rows.erase(rows.begin() + 1);  // one level of the page fewer
    rows.erase(rows.begin() + 1);  // one wave fewer
    rows.pop_back();               // one monster fewer
    ASSERT_EQ(DBDataAccess::getInstance()->getMaxLevelNum(1), 3);
    ASSERT_TRUE(BattleContent::write(1, 2, rows));
    EXPECT_EQ(BattleContent::read(1, 2), rows);
    EXPECT_EQ(DBDataAccess::getInstance()->getMaxLevelNum(1), 2);
    // The page's rows out of use and the rows no battle of the level reads are gone with the rest.
    EXPECT_EQ(count("select count(*) from t_tf_level where page_id = 1"), 1);
    EXPECT_EQ(count("select count(*) from t_tf_tower"), 2);
    // Another page keeps its levels, and other levels their waves.
    EXPECT_EQ(count("select count(*) from t_tf_level where page_id = 2"), 1);
    EXPECT_EQ(count("select count(*) from t_tf_level_monster where level_num = 3"), 1);
}

TEST_F(BattleContentTest, ARowThisBuildCannotStoreIsRefusedAndNothingChanges) {
    const std::vector<ContentRow> before = BattleContent::read(1, 2);
    const ContentRow cases[] = {
        {"adv", {{"id", "1"}}},
        {"t_tf_level; drop table adv", {{"id", "1"}}},
        {"t_tf_tower", {{"id", "1"}, {"no_such_column", "1"}}},
        {"t_tf_tower", {{"id", "1"}, {"fire_range) values (1); drop table adv; --", "1"}}},
        {"t_tf_tower", {}},
    };
    for (const ContentRow& row : cases) {
        SCOPED_TRACE(row.table);
        std::vector<ContentRow> rows = before;
        rows.push_back(row);
        EXPECT_FALSE(BattleContent::write(1, 2, rows));
        EXPECT_EQ(BattleContent::read(1, 2), before);
    }
    EXPECT_EQ(count("select count(*) from t_tf_level"), 4);
}

}  // namespace
}  // namespace storage_test
