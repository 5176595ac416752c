/*
 * Describes the five content tables as data: the SQL name, the list name, and the name and kind of
 * each column. makeTables() spells these out, the constructor derives each column's member name
 * and the position of status, and all() builds the tables once and then hands out the same
 * objects. ContentSet::put() pairs values with columns purely by position, so the order of the
 * entries is part of the contract.
 */
#include "server/ContentTable.h"

#include <cctype>
#include <stdexcept>

namespace server {
namespace {

using Kind = ContentTable::Kind;
// Short forms for the column lists below. Once ContentSet has checked a row, an Integer fits 32
// bits, a Number is a double and a Text is a string.
constexpr Kind I = Kind::Integer;
constexpr Kind N = Kind::Number;
constexpr Kind T = Kind::Text;

// pages(), levels(), towers(), monsters() and waves() pick entries 0 to 4 of this list, so moving
// a table makes those accessors return the wrong one. Within a table, id must come first but
// status may stand anywhere after it: it is the last column, index 17, in t_tf_page, yet index 20
// with four more columns behind it in t_tf_level.
std::vector<ContentTable> makeTables() {
    return {
        ContentTable("t_tf_page", "tfpagelist",
                     {{"id", I},
                      {"page_code", T},
                      {"page_name", T},
                      {"page_type", I},
                      {"page_image", T},
                      {"page_image2", T},
                      {"page_url", T},
                      {"sort_by", I},
                      {"selected", I},
                      {"islock", I},
                      {"unlock_pageid", I},
                      {"unlock_tip", T},
                      {"unlock_tip_en", T},
                      {"unlock_tip_tw", T},
                      {"total_level", I},
                      {"version_num", T},
                      {"config_params", T},
                      {"status", I}}),
        // box_path has no member in the download, so the server does not keep it.
        ContentTable("t_tf_level", "tflevellist",
                     {{"id", I},
                      {"page_id", I},
                      {"page_code", T},
                      {"level_name", T},
                      {"level_num", I},
                      {"level_bgimage", T},
                      {"level_smallimage", T},
                      {"init_money", I},
                      {"total_life", I},
                      {"monster_totalbatch", I},
                      {"monster_path1", T},
                      {"monster_path2", T},
                      {"tower_path", T},
                      {"ice_lock_timer", I},
                      {"bomb_hurt_hp", I},
                      {"bomb_hurt_range", I},
                      {"bigbomb_hurt_hp", I},
                      {"tower_grade_max", I},
                      {"version_num", T},
                      {"config_params", T},
                      {"status", I},
                      {"open_tower_venom", I},
                      {"open_prompt", I},
                      {"prompt_type", I},
                      {"prompt_name", T}}),
        ContentTable("t_tf_tower", "tftowerlist",
                     {{"id", I},
                      {"tower_type", I},
                      {"tower_type_name", T},
                      {"tower_code", T},
                      {"tower_name", T},
                      {"tower_grade", I},
                      {"tower_voice", T},
                      {"tower_image", T},
                      {"tower_image_num", I},
                      {"build_spend", I},
                      {"update_spend", I},
                      {"cancel_giveback", I},
                      {"fire_space_timer", I},
                      {"fire_range", I},
                      {"attack_value", I},
                      {"delay_speed_per", I},
                      {"delay_speed_timer", I},
                      {"bullet_image", T},
                      {"bullet_image_num", I},
                      {"bullet_hitimage", T},
                      {"bullet_hitimage_num", I},
                      {"bullet_speed", I},
                      {"bullet_isdouble", I},
                      {"version_num", T},
                      {"config_params", T},
                      {"status", I}}),
        ContentTable("t_tf_monster", "tfmonsterlist",
                     {{"id", I},
                      {"monster_code", T},
                      {"monster_name", T},
                      {"monster_image", T},
                      {"monster_image_num", I},
                      {"monster_voice", T},
                      {"monster_speed", I},
                      {"monster_hp", I},
                      {"die_reward_money", I},
                      {"eat_life", I},
                      {"is_boss", I},
                      {"version_num", T},
                      {"config_params", T},
                      {"status", I},
                      {"arrow_attack", I},
                      {"thunder_attack", I},
                      {"turret_attack", I},
                      {"venom_attack", I},
                      {"monster_offsety", N},
                      {"bullet_offsety", N}}),
        ContentTable("t_tf_level_monster", "tflevemonstelist",
                     {{"id", I},
                      {"page_id", I},
                      {"level_num", I},
                      {"batch_num", I},
                      {"seq_id", I},
                      {"monster_path", I},
                      {"monster_id", I},
                      {"monster_num", I},
                      {"monster_hp", I},
                      {"monster_diemoney", I},
                      {"monster2_path", I},
                      {"monster2_id", I},
                      {"monster2_num", I},
                      {"monster2_hp", I},
                      {"monster2_diemoney", I},
                      {"version_num", T},
                      {"config_params", T},
                      {"status", I},
                      {"monster_scale", N},
                      {"monster2_scale", N}}),
    };
}

}  // namespace

// A table that breaks the id and status rules cannot be constructed, which is why other code can
// use column 0 and statusIndex() without checking them again.
ContentTable::ContentTable(std::string name, std::string listMember,
                           std::vector<std::pair<std::string, Kind>> columns)
    : name_(std::move(name)), listMember_(std::move(listMember)) {
    for (auto& [column, kind] : columns) {
        if (column == "status") {
            // columns_ holds just the columns before this one, so its size is the index this
            // column is about to get.
            statusIndex_ = columns_.size();
        }
        columns_.push_back({column, kind, memberName(column)});
    }
    // The empty test has to come first, since front() on an empty vector is undefined. Without a
    // status column statusIndex_ keeps its initial 0 and points at id, so the last comparison
    // catches that case too.
    if (columns_.empty() || columns_.front().name != "id" ||
        columns_[statusIndex_].name != "status") {
        throw std::logic_error("a content table needs id first and a status column");
    }
}

// Names come out in columns_ order, so a SELECT built from this list yields its values in the
// order put() expects.
std::string ContentTable::columnList() const {
    std::string list;
    for (const Column& column : columns_) {
        // The list is empty only before the first name, so no comma leads or trails.
        list += list.empty() ? "" : ",";
        list += column.name;
    }
    return list;
}

// Drops each underscore and raises the character after it: unlock_tip_en becomes unlockTipEn,
// page_image2 becomes pageImage2, and islock stays as it is.
std::string ContentTable::memberName(const std::string& column) {
    std::string member;
    bool upper = false;
    for (char c : column) {
        if (c == '_') {
            // The flag survives a run of underscores and goes unused after a trailing one, so a__b
            // gives aB and a_ gives a.
            upper = true;
            continue;
        }
        // toupper() is undefined for negative values other than EOF, hence the cast to unsigned
        // char. Digits come back unchanged.
        member += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return member;
}

// The tables are built on the first call, and other threads calling meanwhile wait for that to
// finish. They last until the program ends, so references to them can be kept.
const std::vector<ContentTable>& ContentTable::all() {
    static const std::vector<ContentTable> tables = makeTables();
    return tables;
}

}  // namespace server
