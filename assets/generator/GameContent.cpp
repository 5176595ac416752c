/*
 * Reads the monsters, towers and levels in use from a SQLite database into three vectors. Opening,
 * querying and closing happen inside load, over one read-only connection. Each query hands its
 * rows to a lambda that builds one struct by position, so the SELECT list, the column numbers and
 * the order of the struct's fields must change together. The first failing query ends the load,
 * and no partial content is returned.
 */
#include "assets/generator/GameContent.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace assetgen {
namespace {

using Row = std::function<void(sqlite3_stmt*)>;

std::string textAt(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    // A NULL column comes back as a null pointer, which a string cannot be built from. The copy is
    // needed because SQLite's text does not outlive the next step.
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

int intAt(sqlite3_stmt* statement, int column) {
    // Text without a leading number, and NULL, give 0, so a NULL arrow_attack overrides the
    // default of 1 in Monster.
    return std::atoi(textAt(statement, column).c_str());
}

bool query(sqlite3* database, const char* sql, const Row& row, std::string* why) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        if (why) {
            *why = std::string("cannot read the game database: ") + sqlite3_errmsg(database);
        }
        return false;
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        row(statement);
    }
    // Finalised before the result is checked, so that a failed read releases its statement too;
    // sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        if (why) {
            *why = std::string("cannot read the game database: ") + sqlite3_errmsg(database);
        }
        return false;
    }
    return true;
}

}  // namespace

std::string GameContent::parameterOf(const std::string& params, const std::string& key) {
    std::size_t start = 0;
    // With <=, a start just past a trailing '&' still yields one last, empty pair, which the '='
    // test rejects.
    while (start <= params.size()) {
        std::size_t end = params.find('&', start);
        std::string pair =
            params.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t equals = pair.find('=');
        // A pair with a second '=' is skipped, so "a=b=c" gives nothing for "a". The first pair
        // that matches wins.
        if (equals != std::string::npos && pair.find('=', equals + 1) == std::string::npos &&
            pair.substr(0, equals) == key) {
            return pair.substr(equals + 1);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}

std::optional<GameContent> GameContent::load(const std::string& databasePath, std::string* why) {
    sqlite3* opened = nullptr;
    if (sqlite3_open_v2(databasePath.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        if (why) {
            *why = "cannot open the game database " + databasePath + ": " +
                   (opened ? sqlite3_errmsg(opened) : "out of memory");
        }
        // SQLite usually hands out a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(opened);
        return std::nullopt;
    }
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    GameContent content;

    // The && keeps later queries from running after a failure, so `why` holds the message of the
    // query that failed.
    bool read =
        query(
            database.get(),
            "SELECT id, monster_code, monster_name, monster_image, monster_image_num, "
            "monster_speed, monster_hp, is_boss, arrow_attack, thunder_attack, turret_attack, "
            "venom_attack FROM t_tf_monster WHERE CAST(status AS INTEGER) = 1 ORDER BY id",
            [&content](sqlite3_stmt* s) {
                content.monsters_.push_back({intAt(s, 0), textAt(s, 1), textAt(s, 2), textAt(s, 3),
                                             intAt(s, 4), intAt(s, 5), intAt(s, 6), intAt(s, 7),
                                             intAt(s, 8), intAt(s, 9), intAt(s, 10), intAt(s, 11)});
            },
            why) &&
        query(
            database.get(),
            "SELECT id, tower_type, tower_grade, tower_code, tower_image, tower_image_num, "
            "bullet_image, bullet_image_num, bullet_hitimage, bullet_hitimage_num FROM t_tf_tower "
            "WHERE CAST(status AS INTEGER) = 1 ORDER BY tower_type, tower_grade, id",
            [&content](sqlite3_stmt* s) {
                content.towers_.push_back({intAt(s, 0), intAt(s, 1), intAt(s, 2), textAt(s, 3),
                                           textAt(s, 4), intAt(s, 5), textAt(s, 6), intAt(s, 7),
                                           textAt(s, 8), intAt(s, 9)});
            },
            why) &&
        query(
            database.get(),
            "SELECT l.id, l.page_id, l.level_num, COALESCE(NULLIF(l.page_code, ''), "
            "p.page_code, ''), l.level_bgimage, l.level_smallimage, l.monster_path1, "
            "l.monster_path2, l.tower_path, l.config_params FROM t_tf_level l LEFT JOIN t_tf_page "
            "p ON p.id = "
            "l.page_id WHERE CAST(l.status AS INTEGER) = 1 ORDER BY l.page_id, l.level_num, l.id",
            [&content](sqlite3_stmt* s) {
                // A missing map_height reads as 0, and the max below turns a negative one into 0
                // as well.
                float height =
                    static_cast<float>(std::atof(parameterOf(textAt(s, 9), "map_height").c_str()));
                // Column 3 is the level's own page code, or its page's when that is empty or NULL.
                // The left join keeps levels whose page does not exist.
                content.levels_.push_back({intAt(s, 0), intAt(s, 1), intAt(s, 2), textAt(s, 3),
                                           textAt(s, 4), textAt(s, 5), textAt(s, 6), textAt(s, 7),
                                           textAt(s, 8), std::max(height, 0.0f)});
            },
            why);
    if (!read) {
        return std::nullopt;
    }
    return content;
}

}  // namespace assetgen
