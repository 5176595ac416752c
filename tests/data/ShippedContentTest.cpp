// Checks the database that the build ships against what the battle needs to be playable.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/LevelPathCodec.h"
#include "battle/TowerKind.h"
#include "battle/TowerOptionRegions.h"
#include "storage/ContentTables.h"
#include "storage/MonsterInfo.h"

namespace {

using Cell = LevelPathCodec::GridCell;
using Row = std::map<std::string, std::string>;

// Level rows carry only a height, so each codec and map rectangle in these tests takes its width
// from here.
constexpr float kMapWidth = 1024;
// Compared with the id of the first page. The queries below write the same page as a literal 1, so
// the two must change together.
constexpr int kPageId = 1;

// Opens the database once for the whole suite, read-only, and hands rows to the tests as maps from
// column name to text. A NULL value is left out of its row, so reading it with `at` throws and
// fails the test, while toInt quietly yields 0. Choose between the two by whether a missing value
// should be noticed.
class ShippedContent : public ::testing::Test {
protected:
    // SQLite can hand back a handle even when opening fails, so that handle is closed before it is
    // cleared. The null pointer is then what tells SetUp about the failure.
    static void SetUpTestSuite() {
        if (sqlite3_open_v2(HEARTHWARD_RES_DIR "/game.db", &db_, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    // Also runs after a failed open: sqlite3_close does nothing when given null.
    static void TearDownTestSuite() {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so no query is made on a null
    // handle.
    void SetUp() override {
        ASSERT_NE(db_, nullptr) << "cannot open " HEARTHWARD_RES_DIR "/game.db";
    }

    // sqlite3_exec calls collectRow once for each result row and passes `rows` through as its
    // first argument. A failing statement marks the test as failed but does not stop it: the
    // caller still gets the rows gathered up to then, which may be none.
    static std::vector<Row> query(const std::string& sql) {
        std::vector<Row> rows;
        char* error = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), collectRow, &rows, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        // The message is allocated by SQLite and must be released by it; after a successful call
        // the pointer is null, which sqlite3_free accepts.
        sqlite3_free(error);
        return rows;
    }

    // Gives 0 for a column that is absent or NULL and for text that does not begin with a number,
    // so a misspelt column name reads as 0 too. Parsing stops at the first character that is not a
    // digit: "1.0" gives 1.
    static int toInt(const Row& row, const std::string& column) {
        auto found = row.find(column);
        return found == row.end() ? 0 : std::atoi(found->second.c_str());
    }

    // The part of a t_tf_level row that the checks use. The three path texts stay encoded here; a
    // codec of the right map size is needed to read them.
    struct Level {
        int num = 0;
        float mapHeight = 0;
        std::string path1;
        // Empty in a level that has a single path.
        std::string path2;
        std::string towerPath;
        int initMoney = 0;
        int totalBatch = 0;
        int gradeMax = 0;
        int venomOpen = 0;
        int openPrompt = 0;
        int promptType = 0;
    };

    // Returns the active levels of page 1 by ascending level_num, which lets the tests take the
    // first element for level 1 and the last for level 12. The texts are read with `at`, so a NULL
    // path throws here instead of passing for an empty one.
    static std::vector<Level> levels() {
        std::vector<Level> result;
        for (const Row& row : query("select * from t_tf_level where status=1 and page_id=1 "
                                    "order by level_num")) {
            Level level;
            level.num = toInt(row, "level_num");
            level.mapHeight = static_cast<float>(mapHeightOf(row.at("config_params")));
            level.path1 = row.at("monster_path1");
            level.path2 = row.at("monster_path2");
            level.towerPath = row.at("tower_path");
            level.initMoney = toInt(row, "init_money");
            level.totalBatch = toInt(row, "monster_totalbatch");
            level.gradeMax = toInt(row, "tower_grade_max");
            level.venomOpen = toInt(row, "open_tower_venom");
            level.openPrompt = toInt(row, "open_prompt");
            level.promptType = toInt(row, "prompt_type");
            result.push_back(level);
        }
        return result;
    }

    // A codec is built from a map size, so the paths, spots and cell points of a level have to
    // come from a codec with that level's own height.
    static LevelPathCodec codecFor(const Level& level) {
        return LevelPathCodec(engine::Size{kMapWidth, level.mapHeight});
    }

    // Holds one or two paths, the first path in front. With a single path front() and back() are
    // the same element, so callers can compare them without asking how many there are.
    static std::vector<LevelPathCodec::Path> pathsOf(const Level& level) {
        std::vector<LevelPathCodec::Path> paths{codecFor(level).decodePath(level.path1)};
        if (!level.path2.empty()) {
            paths.push_back(codecFor(level).decodePath(level.path2));
        }
        return paths;
    }

    // Separators stand between pieces, so "a#b#c" has 2 of them and 3 pieces. An empty text counts
    // as 1 piece, which is why callers skip empty paths first.
    static size_t pieceCount(const std::string& text, char separator) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), separator)) + 1;
    }

    // Every cell a monster crosses, in walking order; segments run along one axis.
    static std::vector<Cell> walkedCells(const std::vector<Cell>& points) {
        // Each segment adds the cells after its start, up to and including its end, so a corner
        // appears once. From (0,0) to (0,3) the list gains (0,1), (0,2) and (0,3); a repeated
        // point adds nothing.
        std::vector<Cell> cells;
        for (size_t i = 0; i < points.size(); ++i) {
            if (i == 0) {
                cells.push_back(points[0]);
                continue;
            }
            Cell at = points[i - 1];
            while (at != points[i]) {
                // The difference of the two comparisons is -1, 0 or 1. Going from row 5 to row 2
                // gives 0 - 1 = -1 until the rows agree, after which the row stays put, so the
                // loop ends exactly on the target.
                at.row += (points[i].row > at.row) - (points[i].row < at.row);
                at.column += (points[i].column > at.column) - (points[i].column < at.column);
                cells.push_back(at);
            }
        }
        return cells;
    }

    // The larger of the row and column distances: (2,3) to (4,4) gives max(2, 1) = 2. A result of
    // at most 1 therefore means the cell itself or one of its eight neighbours.
    static int chebyshev(Cell a, Cell b) {
        return std::max(std::abs(a.row - b.row), std::abs(a.column - b.column));
    }

private:
    // Has the plain function signature that sqlite3_exec expects. NULL values arrive as null
    // pointers, from which no std::string may be built, so they are skipped. Returning anything
    // but 0 would abort the query.
    static int collectRow(void* target, int columns, char** values, char** names) {
        Row row;
        for (int i = 0; i < columns; ++i) {
            if (values[i] != nullptr) {
                row.emplace(names[i], values[i]);
            }
        }
        static_cast<std::vector<Row>*>(target)->push_back(row);
        return 0;
    }

    // Takes the number that follows the key wherever it stands in the text, so "map_height=1500"
    // gives 1500 whatever comes before or after it.
    static int mapHeightOf(const std::string& configParams) {
        const std::string key = "map_height=";
        size_t at = configParams.find(key);
        return at == std::string::npos ? 0 : std::atoi(configParams.c_str() + at + key.size());
    }

    // Shared by the whole suite, and static because query is called from static helpers. It is
    // null before the open, after a failed one and after tear-down.
    static sqlite3* db_;
};

sqlite3* ShippedContent::db_ = nullptr;

TEST_F(ShippedContent, CarriesItsDatabaseVersion) {
    std::vector<Row> rows = query("select versionnum from db_version  where name='database'");
    ASSERT_EQ(rows.size(), 1u);
    // Compared as text, so another spelling of the same version would fail.
    EXPECT_EQ(rows[0].at("versionnum"), "1.0.0");
}

// The names are compared as whole vectors, so their order counts as well as their presence.
struct TableColumns {
    const char* table;
    std::vector<std::string> columns;
};

// Takes the expected names from the game's own record tables. A column added there makes the test
// of the shipped database fail until the table has it in the same place.
template <typename Record>
std::vector<std::string> namesOf(const RecordTable<Record>& table) {
    std::vector<std::string> names;
    for (const auto& column : table.columns()) {
        names.push_back(column.sqlName);
    }
    return names;
}

// The statements of the game name these columns in this order: the content tables as their
// record tables name them, the adverts and app items as the store's lists do.
const std::vector<TableColumns> kTables = {
    {"t_tf_page", namesOf(ContentTables::pages())},
    {"t_tf_level", namesOf(ContentTables::levels())},
    {"t_tf_tower", namesOf(ContentTables::towers())},
    {"t_tf_monster", namesOf(ContentTables::monsters())},
    {"t_tf_level_monster", namesOf(ContentTables::waves())},
    {"t_tf_level_monster_temp", namesOf(ContentTables::waves())},
    {"adv",
     {"name", "link_url", "photo_url", "photo_height", "photo_width", "app_scheme", "sortby",
      "open_inner", "game_point", "gold_coin", "url_type", "appstoreid", "advid", "open_num",
      "game_more_point", "adv_type", "status"}},
    {"app_items",
     {"id", "name", "platform", "platform_name", "app_id", "app_secret", "dev_id", "screen_app_id",
      "screen_app_secret", "screen_game_point", "screen_game_subject", "open_inner", "app", "type",
      "version_number", "sortby", "screen_status", "status"}},
};

TEST_F(ShippedContent, TablesHaveTheColumnsTheGameNamesAndNoneMayBeNull) {
    for (const TableColumns& expected : kTables) {
        SCOPED_TRACE(expected.table);
        std::vector<std::string> names;
        for (const Row& column :
             query(std::string("select name, \"notnull\", pk from pragma_table_info('") +
                   expected.table + "')")) {
            names.push_back(column.at("name"));
            // pk is 0 for a column outside the primary key and its position within the key
            // otherwise, so key columns are exempt from the NOT NULL check.
            if (column.at("pk") == "0") {
                EXPECT_EQ(column.at("notnull"), "1") << column.at("name");
            }
        }
        EXPECT_EQ(names, expected.columns);
    }
}

// The value is the SQL text of the default as the schema spells it, so "1.0" and "1" are different
// here.
struct ColumnDefault {
    const char* table;
    const char* column;
    const char* value;
};

// What a downloaded record starts from, so that a row written without the column keeps the rules.
const ColumnDefault kDefaults[] = {
    {"t_tf_level", "tower_grade_max", "5"},
    {"t_tf_level", "status", "1"},
    {"t_tf_tower", "tower_grade", "1"},
    {"t_tf_tower", "tower_image_num", "1"},
    {"t_tf_tower", "bullet_image_num", "1"},
    {"t_tf_tower", "bullet_hitimage_num", "1"},
    {"t_tf_monster", "monster_image_num", "1"},
    {"t_tf_monster", "arrow_attack", "1"},
    {"t_tf_monster", "thunder_attack", "1"},
    {"t_tf_monster", "turret_attack", "1"},
    {"t_tf_monster", "venom_attack", "1"},
    {"t_tf_level_monster", "monster_scale", "1.0"},
    {"t_tf_level_monster", "monster2_scale", "1.0"},
    {"t_tf_level_monster", "status", "1"},
    {"t_tf_level_monster_temp", "monster_scale", "1.0"},
    {"t_tf_page", "status", "1"},
    {"adv", "status", "1"},
    {"app_items", "status", "1"},
};

TEST_F(ShippedContent, ColumnsDefaultToWhatDownloadedRecordsStartFrom) {
    for (const ColumnDefault& expected : kDefaults) {
        std::vector<Row> rows = query(std::string("select dflt_value from pragma_table_info('") +
                                      expected.table + "') where name='" + expected.column + "'");
        // No row means that the table or the column does not exist.
        ASSERT_EQ(rows.size(), 1u) << expected.table << "." << expected.column;
        // A column without a default reports NULL, which collectRow leaves out. The [] operator
        // then supplies an empty string, so the comparison fails with the column's name in the
        // message, where `at` would throw.
        EXPECT_EQ(rows[0]["dflt_value"], expected.value)
            << expected.table << "." << expected.column;
    }
}

// A REPLACE in SQLite overwrites the row that clashes on a primary key or unique column, so wave
// rows can only be replaced by id while id is that key.
TEST_F(ShippedContent, KeysLetWaveRowsBeReplacedAndAppItemsCounted) {
    std::vector<Row> waveKey =
        query("select name from pragma_table_info('t_tf_level_monster') where pk=1");
    ASSERT_EQ(waveKey.size(), 1u);
    EXPECT_EQ(waveKey[0].at("name"), "id");
    std::vector<Row> itemKey = query("select name from pragma_table_info('app_items') where pk=1");
    ASSERT_EQ(itemKey.size(), 1u);
    EXPECT_EQ(itemKey[0].at("name"), "id");
    EXPECT_TRUE(query("select id from app_items limit 0,1 ").empty())
        << "the game seeds its own default app item";
}

// The first page is the active one with the lowest sort_by, not necessarily the one with the
// lowest id; the test then pins it to kPageId.
TEST_F(ShippedContent, FirstPageIsGrassWithTwelveLevels) {
    std::vector<Row> pages = query("select * from t_tf_page where  status=1 order by sort_by ");
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(toInt(pages[0], "id"), kPageId);
    EXPECT_EQ(pages[0].at("page_code"), "grass");
    EXPECT_EQ(toInt(pages[0], "page_type"), 0);

    std::vector<Level> all = levels();
    ASSERT_EQ(all.size(), 12u);
    // Numbers must run from 1 without gaps or repeats, since other tests treat position and level
    // number as interchangeable.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].num, static_cast<int>(i) + 1);
    }
    // The page stores its level count separately from the level rows, so the two can drift apart
    // when a level is added or switched off.
    EXPECT_EQ(toInt(pages[0], "total_level"), 12);
}

TEST_F(ShippedContent, MapsAreFullWidthAndTallerThanTheScreen) {
    for (const Level& level : levels()) {
        SCOPED_TRACE("level " + std::to_string(level.num));
        // A level whose config names no height reads as 0 and is caught by this bound.
        EXPECT_GE(level.mapHeight, 1344);
        EXPECT_LE(level.mapHeight, 2016);
        EXPECT_EQ(codecFor(level).getColumnCount(), 12);
    }
}

TEST_F(ShippedContent, PathsDecodeWholeInsideTheMapAlongOneAxisAtATime) {
    for (const Level& level : levels()) {
        SCOPED_TRACE("level " + std::to_string(level.num));
        ASSERT_FALSE(level.path1.empty());
        for (const std::string& text : {level.path1, level.path2}) {
            if (text.empty()) {
                continue;
            }
            LevelPathCodec::Path path = codecFor(level).decodePath(text);
            // Comparing with the raw number of pieces catches a decode that yields fewer points
            // than the text names. It is fatal because the checks below would otherwise judge a
            // partial path.
            ASSERT_EQ(path.cells.size(), pieceCount(text, '#')) << text;
            ASSERT_GE(path.cells.size(), 4u) << "a start, an entry, a warning and an end";
            EXPECT_TRUE(path.end.has_value());
            EXPECT_TRUE(path.warning.has_value());
            for (engine::Vec2 point : path.points) {
                EXPECT_TRUE(engine::Rect(0, 0, kMapWidth, level.mapHeight).containsPoint(point));
            }
            // Exactly one of row and column has to stay the same between neighbouring points. Both
            // the same is a repeated point, both different is a diagonal; (2,3) to (2,7) passes.
            // walkedCells counts on segments of this shape.
            for (size_t i = 1; i < path.cells.size(); ++i) {
                bool sameRow = path.cells[i].row == path.cells[i - 1].row;
                bool sameColumn = path.cells[i].column == path.cells[i - 1].column;
                EXPECT_NE(sameRow, sameColumn) << text << " at point " << i;
            }
        }
    }
}

TEST_F(ShippedContent, OnePathAtFirstThenTwoSharingTheirEnd) {
    for (const Level& level : levels()) {
        SCOPED_TRACE("level " + std::to_string(level.num));
        // Levels 1 to 3 must have no second path, and each level from 4 on must have one.
        EXPECT_EQ(level.path2.empty(), level.num < 4);
        std::vector<LevelPathCodec::Path> paths = pathsOf(level);
        // Both paths end where the base is: the end and warning points are shared by the level.
        EXPECT_EQ(paths.front().end, paths.back().end);
        // With a single path this compares an element with itself, so it has effect only from
        // level 4 on.
        EXPECT_EQ(paths.front().warning, paths.back().warning);
    }
}

TEST_F(ShippedContent, NoPathComesNearTheBaseBeforeItsLastApproach) {
    for (const Level& level : levels()) {
        SCOPED_TRACE("level " + std::to_string(level.num));
        for (const LevelPathCodec::Path& path : pathsOf(level)) {
            std::vector<Cell> cells = walkedCells(path.cells);
            Cell end = path.cells.back();
            // From the first cell within one cell of the end, each later cell must be that near as
            // well. Distances of 3, 2, 1, 0 pass, while 3, 1, 2, 1, 0 fail because the path
            // brushes the base and leaves again. The end itself has distance 0, so the search
            // finds a cell.
            auto firstNear = std::find_if(cells.begin(), cells.end(),
                                          [&](Cell c) { return chebyshev(c, end) <= 1; });
            EXPECT_TRUE(std::all_of(firstNear, cells.end(),
                                    [&](Cell c) { return chebyshev(c, end) <= 1; }));
        }
    }
}

TEST_F(ShippedContent, SpotsLieBesideThePathsAndNeverOnThem) {
    // The smallest range of the active grade 1 towers, so a spot that passes has a path in reach
    // whichever kind is built on it first. An aggregate returns a row even when nothing matches,
    // which makes the [0] valid; its value would then be NULL and `at` would throw.
    int shortestReach = std::atoi(
        query("select min(fire_range) as r from t_tf_tower where status=1 and tower_grade=1")[0]
            .at("r")
            .c_str());
    for (const Level& level : levels()) {
        SCOPED_TRACE("level " + std::to_string(level.num));
        LevelPathCodec codec = codecFor(level);
        LevelPathCodec::Spots spots = codec.decodeSpots(level.towerPath);
        ASSERT_GE(spots.cells.size(), 8u);

        // Both collections are filled from the same walk over all paths of the level: the set
        // answers whether a spot lies on a path, the points serve the distance check.
        std::set<std::pair<int, int>> walked;
        std::vector<engine::Vec2> walkPoints;
        for (const LevelPathCodec::Path& path : pathsOf(level)) {
            for (Cell c : walkedCells(path.cells)) {
                walked.insert({c.row, c.column});
                walkPoints.push_back(codec.pointOf(c));
            }
        }
        std::set<std::pair<int, int>> seen;
        for (Cell spot : spots.cells) {
            EXPECT_EQ(walked.count({spot.row, spot.column}), 0u)
                << "spot " << spot.row << "," << spot.column << " on a path";
            // insert reports false in `second` when the cell was already there, which exposes a
            // spot listed twice.
            EXPECT_TRUE(seen.insert({spot.row, spot.column}).second)
                << "spot " << spot.row << "," << spot.column << " twice";
            engine::Rect rect = codec.spotOf(spot);
            // The distance is measured from a point 8.4 higher in y than the middle of the spot,
            // to the points of the walked cells. Changing the offset can change which spots count
            // as in reach.
            engine::Vec2 tower(rect.getMidX(), rect.getMidY() + 8.4f);
            EXPECT_TRUE(std::any_of(walkPoints.begin(), walkPoints.end(),
                                    [&](engine::Vec2 p) {
                                        return tower.distance(p) <=
                                               static_cast<float>(shortestReach);
                                    }))
                << "spot " << spot.row << "," << spot.column << " reaches no path";
        }
    }
}

TEST_F(ShippedContent, WavesNameExistingKindsOnExistingPaths) {
    std::set<int> kinds;
    // Only active kinds are collected, so a wave that names a switched-off monster fails just like
    // one that names an unknown id.
    for (const Row& row : query("select id from t_tf_monster where  status=1 ")) {
        kinds.insert(toInt(row, "id"));
    }
    for (const Level& level : levels()) {
        SCOPED_TRACE("level " + std::to_string(level.num));
        std::vector<Row> entries = query(
            "select * from t_tf_level_monster where  status=1  and page_id= 1 and level_num= " +
            std::to_string(level.num) + " order by batch_num,seq_id");
        ASSERT_FALSE(entries.empty());
        int highestWave = 0;
        // A repeated pair would leave the order of two entries within a wave undecided, as the
        // query sorts by exactly these two columns.
        std::set<std::pair<int, int>> waveAndSeq;
        for (const Row& entry : entries) {
            int wave = toInt(entry, "batch_num");
            SCOPED_TRACE("wave " + std::to_string(wave));
            EXPECT_GE(toInt(entry, "id"), 1);
            EXPECT_TRUE(waveAndSeq.insert({wave, toInt(entry, "seq_id")}).second);
            // Entries come sorted by wave, so each belongs to the current wave or to the next one.
            // Waves 1, 1, 2, 3 pass; in 1, 3 the 3 fails because the highest so far is 1.
            EXPECT_TRUE(wave == highestWave || wave == highestWave + 1) << "waves run 1, 2, 3...";
            highestWave = std::max(highestWave, wave);
            // The prefix selects one of the two column groups of a row, such as monster_id or
            // monster2_id. The second group is optional and counts as unused when its path is
            // below 1; the first must be filled in.
            for (const std::string prefix : {"monster", "monster2"}) {
                int path = toInt(entry, prefix + "_path");
                if (prefix == "monster2" && path < 1) {
                    continue;
                }
                // Path 2 is accepted only in a level that has a second path.
                EXPECT_TRUE(path == 1 || (path == 2 && !level.path2.empty())) << prefix;
                EXPECT_EQ(kinds.count(toInt(entry, prefix + "_id")), 1u) << prefix;
                EXPECT_GE(toInt(entry, prefix + "_num"), 1) << prefix;
                EXPECT_GE(toInt(entry, prefix + "_hp"), 1) << prefix;
                EXPECT_GE(toInt(entry, prefix + "_diemoney"), 1) << prefix;
            }
        }
        // The level's stored total has to equal the last wave reached, since it is kept apart from
        // the wave rows.
        EXPECT_EQ(level.totalBatch, highestWave);
    }
}

TEST_F(ShippedContent, EveryTowerKindHasFiveGradesWithConsistentPrices) {
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE("tower type " + std::to_string(type));
        std::vector<Row> grades = query(
            "select * from t_tf_tower where  status=1  and tower_type= " + std::to_string(type) +
            " order by tower_grade ");
        ASSERT_EQ(grades.size(), 5u);
        for (size_t i = 0; i < grades.size(); ++i) {
            const Row& grade = grades[i];
            EXPECT_EQ(toInt(grade, "tower_grade"), static_cast<int>(i) + 1);
            // build_spend already includes the upgrades up to this grade, so the limit applies to
            // everything paid for the tower.
            EXPECT_LT(toInt(grade, "cancel_giveback"), toInt(grade, "build_spend"))
                << "selling returns less than was paid";
            EXPECT_GT(toInt(grade, "cancel_giveback"), 0);
            EXPECT_GT(toInt(grade, "fire_space_timer"), 0);
            EXPECT_GT(toInt(grade, "bullet_speed"), 0);
            // The last grade has no successor, so neither its update_spend nor any growth is
            // checked. For the others prices add up: if grade 1 costs 100 to build and 80 to
            // upgrade, grade 2 must state 180.
            if (i + 1 < grades.size()) {
                const Row& next = grades[i + 1];
                EXPECT_GT(toInt(grade, "update_spend"), 0);
                EXPECT_EQ(toInt(next, "build_spend"),
                          toInt(grade, "build_spend") + toInt(grade, "update_spend"))
                    << "a grade costs what its building and upgrades cost";
                EXPECT_GT(toInt(next, "attack_value"), toInt(grade, "attack_value"));
                // Range may stay equal from one grade to the next, while attack value and giveback
                // must grow.
                EXPECT_GE(toInt(next, "fire_range"), toInt(grade, "fire_range"));
                EXPECT_GT(toInt(next, "cancel_giveback"), toInt(grade, "cancel_giveback"));
            }
            // Type 3 must slow in each of its grades and the other types in none; where there is
            // slowing, delay_speed_per has to lie from 1 to 99.
            bool slows = toInt(grade, "delay_speed_timer") > 0;
            EXPECT_EQ(slows, type == 3);
            if (slows) {
                EXPECT_GT(toInt(grade, "delay_speed_per"), 0);
                EXPECT_LT(toInt(grade, "delay_speed_per"), 100);
            }
        }
    }
}

// The build menu and the roles tip say: arrows are cheap single shots that reach bats, turret
// shells are heavy and bats fly over them, thunder is magic that ghosts do not resist, venom
// slows but golems shrug it off.
TEST_F(ShippedContent, EachTowerKindsNamedRoleHoldsInItsData) {
    // Lists only the pairs that the roles speak of. A pair that is absent, such as golem against
    // arrow, is not checked.
    const struct {
        const char* monster;
        int kind;
        bool hurts;
    } cases[] = {
        {"bat", TowerKind::kArrow, true},     {"bat", TowerKind::kTurret, false},
        {"ghost", TowerKind::kThunder, true}, {"ghost", TowerKind::kArrow, false},
        {"ghost", TowerKind::kTurret, false}, {"golem", TowerKind::kVenom, false},
        {"golem", TowerKind::kTurret, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.monster) + " against tower type " + std::to_string(c.kind));
        const std::vector<Row> rows =
            query("select * from t_tf_monster where status=1 and monster_code='" +
                  std::string(c.monster) + "'");
        ASSERT_EQ(rows.size(), 1u);
        // Only the four attack fields are filled in, and the verdict comes from
        // TowerKind::mayAttack, so the data is judged by the game's own rule and not by a copy of
        // it.
        MonsterInfo monster;
        monster.arrowAttack = toInt(rows[0], "arrow_attack");
        monster.thunderAttack = toInt(rows[0], "thunder_attack");
        monster.turretAttack = toInt(rows[0], "turret_attack");
        monster.venomAttack = toInt(rows[0], "venom_attack");
        EXPECT_EQ(TowerKind::mayAttack(c.kind, monster), c.hurts);
    }
    for (int grade = 1; grade <= 5; ++grade) {
        SCOPED_TRACE("grade " + std::to_string(grade));
        const std::vector<Row> kinds = query(
            "select * from t_tf_tower where status=1 and tower_grade=" + std::to_string(grade) +
            " order by tower_type");
        // The rows are indexed by tower kind below. That works because they are sorted by type and
        // there is one for each kind, counted from 0.
        ASSERT_EQ(kinds.size(), static_cast<std::size_t>(TowerKind::kCount));
        for (int kind = 0; kind < TowerKind::kCount; ++kind) {
            const Row& tower = kinds[static_cast<std::size_t>(kind)];
            // The comparisons are strict, so the arrow, and further down the turret, must not be
            // compared with itself.
            if (kind != TowerKind::kArrow) {
                EXPECT_GT(toInt(tower, "build_spend"),
                          toInt(kinds[TowerKind::kArrow], "build_spend"))
                    << "arrows are the cheapest";
            }
            if (kind != TowerKind::kTurret) {
                EXPECT_LT(toInt(tower, "attack_value"),
                          toInt(kinds[TowerKind::kTurret], "attack_value"))
                    << "turret shells hit hardest";
            }
        }
    }
}

TEST_F(ShippedContent, SomeKindsAreImmuneToATowerAndBossesCloseLaterLevels) {
    // Any value other than 1 counts as immunity in this query.
    std::vector<Row> immune = query(
        "select id from t_tf_monster where status=1 and (arrow_attack<>1 or thunder_attack<>1 "
        "or turret_attack<>1 or venom_attack<>1)");
    EXPECT_FALSE(immune.empty());
    // Keeps the wave rows of each level's last wave, where batch_num equals monster_totalbatch,
    // and matches a boss in either monster column. A level with several such rows appears once.
    std::vector<Row> bossLevels = query(
        "select distinct w.level_num from t_tf_level_monster w join t_tf_level l "
        "on l.page_id=w.page_id and l.level_num=w.level_num and l.monster_totalbatch=w.batch_num "
        "join t_tf_monster m on m.id in (w.monster_id, w.monster2_id) "
        "where w.status=1 and w.page_id=1 and m.is_boss<>0 order by w.level_num");
    ASSERT_FALSE(bossLevels.empty());
    // The sort makes back() the highest and front() the lowest level that closes with a boss:
    // level 12 must be one, and none may come before level 6.
    EXPECT_EQ(toInt(bossLevels.back(), "level_num"), 12);
    EXPECT_GE(toInt(bossLevels.front(), "level_num"), 6);
}

TEST_F(ShippedContent, LevelsIntroduceTowersAndTipsStepByStep) {
    std::vector<Level> all = levels();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all.front().gradeMax, 3);
    EXPECT_EQ(all.back().gradeMax, 5);
    EXPECT_EQ(all.front().venomOpen, 0);
    EXPECT_EQ(all.back().venomOpen, 1);
    // Neither value may fall from one level to the next, so a grade or the venom tower, once
    // opened, stays open.
    for (size_t i = 1; i < all.size(); ++i) {
        EXPECT_GE(all[i].gradeMax, all[i - 1].gradeMax);
        EXPECT_GE(all[i].venomOpen, all[i - 1].venomOpen);
    }
    std::set<int> tipTypes;
    for (const Level& level : all) {
        if (level.openPrompt == 1) {
            EXPECT_GE(level.promptType, 1) << "level " << level.num;
            EXPECT_LE(level.promptType, 6) << "level " << level.num;
            tipTypes.insert(level.promptType);
        }
    }
    // The types are held to 1 to 6 above, so six distinct ones mean that each occurs.
    EXPECT_EQ(tipTypes.size(), 6u) << "every tip is shown somewhere";
    EXPECT_EQ(all.front().openPrompt, 0) << "the tutorial opens level 1";
}

TEST_F(ShippedContent, FirstLevelPaysForTheTutorialsBuildAndUpgrade) {
    Level first = levels().at(0);
    std::vector<Row> arrows =
        query("select * from t_tf_tower where  status=1  and tower_type= 0 order by tower_grade ");
    ASSERT_GE(arrows.size(), 2u);
    // The money has to cover building and upgrading together, since the level must pay for both
    // before anything is earned.
    EXPECT_GE(first.initMoney, toInt(arrows[0], "build_spend") + toInt(arrows[0], "update_spend"));
    // Without a grade limit of at least 2 the upgrade would not be on offer, however much money
    // there is.
    EXPECT_GE(first.gradeMax, 2);
}

// The tutorial opens the build and upgrade menus at the guide spot on the opening view, the
// vertical middle of the map, and points at their buttons in the default layout.
TEST_F(ShippedContent, FirstLevelsGuideSpotOpensMenusInTheDefaultLayout) {
    Level first = levels().at(0);
    LevelPathCodec codec = codecFor(first);
    LevelPathCodec::Spots spots = codec.decodeSpots(first.towerPath);
    ASSERT_TRUE(spots.guide.has_value());
    EXPECT_EQ(*spots.guide, spots.rects.front());
    for (float screenHeight : {768.0f, 576.0f}) {
        SCOPED_TRACE("screen height " + std::to_string(screenHeight));
        // Shifts the map so that its middle falls on the middle of the screen. A map 1344 high on
        // a screen of 768 gives -(1344 - 768) / 2 = -288, which puts map y 672 at 384, half the
        // screen.
        float openingOffset = -(first.mapHeight - screenHeight) / 2;
        engine::Vec2 onScreen(spots.guide->getMidX(), spots.guide->getMidY() + openingOffset);
        TowerOptionRegions regions(engine::Size{kMapWidth, screenHeight});
        EXPECT_EQ(regions.regionAt(onScreen), TowerOptionRegions::Region::Default);
    }
}

}  // namespace
