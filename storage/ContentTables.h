/*
 * Ties each column of the five content tables to the name the download uses for it and to the
 * record member that holds its value. DBDataAccess builds its column lists from these tables, so
 * its selects, upserts and row mapping follow a change made here. Its where and order clauses are
 * written by hand, though, and a renamed column has to be changed there too. Each accessor builds
 * its table on the first call and returns the same constant object from then on.
 */
#pragma once

#include "storage/LevelInfo.h"
#include "storage/LevelMonster.h"
#include "storage/MonsterInfo.h"
#include "storage/PageInfo.h"
#include "storage/RecordTable.h"
#include "storage/TowerInfo.h"

// The content the game downloads, one table per record, in answer order: waves last. The one
// place its columns are named; data/schema.sql is checked against it by a test.
class ContentTables {
public:
    // An entry reads: database column, download name, record member. The two names are independent
    // texts, so "sort_by" and "sortBy" have to be kept in step by hand, while "selected" and
    // "islock" happen to be the same on both sides.
    static const RecordTable<PageInfo>& pages() {
        using P = PageInfo;
        // A local static is built once, on first use and under the language's own lock, so callers
        // on several threads get one finished table and no start-up order between source files
        // matters. The `status` entry is needed for removals: a removed row arrives as an ordinary
        // row with status 0, and without the column the local row would stay at 1 and remain
        // visible.
        static const RecordTable<PageInfo> table{
            "t_tf_page",
            "tfpagelist",
            {
                {"id", "id", &P::id},
                {"page_code", "pageCode", &P::pageCode},
                {"page_name", "pageName", &P::pageName},
                {"page_type", "pageType", &P::pageType},
                {"page_image", "pageImage", &P::pageImage},
                {"page_image2", "pageImage2", &P::pageImage2},
                {"page_url", "pageUrl", &P::pageUrl},
                {"sort_by", "sortBy", &P::sortBy},
                {"selected", "selected", &P::selected},
                {"islock", "islock", &P::islock},
                {"unlock_pageid", "unlockPageid", &P::unlockPageid},
                {"unlock_tip", "unlockTip", &P::unlockTip},
                {"unlock_tip_en", "unlockTipEn", &P::unlockTipEn},
                {"unlock_tip_tw", "unlockTipTw", &P::unlockTipTw},
                {"total_level", "totalLevel", &P::totalLevel},
                {"version_num", "versionNum", &P::versionNum},
                {"config_params", "configParams", &P::configParams},
                {"status", "status", &P::status},
            }};
        // The reference stays valid until the program's statics are destroyed, so column lists
        // built from it need no copy of their own for the time in between.
        return table;
    }

    // A level is looked up by `page_id` and `level_num` together, since numbers are read per page.
    // `page_code` is carried along as data, and the queries in DBDataAccess do not filter by it.
    static const RecordTable<LevelInfo>& levels() {
        using L = LevelInfo;
        // An empty download name marks a column that exists in the database but not in the
        // download. Giving such an entry a name would declare it part of the exchanged data, and
        // removing the entry would drop the column from the table's description altogether.
        static const RecordTable<LevelInfo> table{
            "t_tf_level",
            "tflevellist",
            {
                {"id", "id", &L::id},
                {"page_id", "pageId", &L::pageId},
                {"page_code", "pageCode", &L::pageCode},
                {"level_name", "levelName", &L::levelName},
                {"level_num", "levelNum", &L::levelNum},
                {"level_bgimage", "levelBgimage", &L::levelBgimage},
                {"level_smallimage", "levelSmallimage", &L::levelSmallimage},
                {"init_money", "initMoney", &L::initMoney},
                {"total_life", "totalLife", &L::totalLife},
                {"monster_totalbatch", "monsterTotalbatch", &L::monsterTotalbatch},
                {"monster_path1", "monsterPath1", &L::monsterPath1},
                {"monster_path2", "monsterPath2", &L::monsterPath2},
                {"tower_path", "towerPath", &L::towerPath},
                // The download does not carry it: the store keeps what the shipped database has.
                {"box_path", "", &L::boxPath},
                {"ice_lock_timer", "iceLockTimer", &L::iceLockTimer},
                {"bomb_hurt_hp", "bombHurtHp", &L::bombHurtHp},
                {"bomb_hurt_range", "bombHurtRange", &L::bombHurtRange},
                {"bigbomb_hurt_hp", "bigbombHurtHp", &L::bigbombHurtHp},
                {"tower_grade_max", "towerGradeMax", &L::towerGradeMax},
                {"version_num", "versionNum", &L::versionNum},
                {"config_params", "configParams", &L::configParams},
                {"status", "status", &L::status},
                {"open_tower_venom", "openTowerVenom", &L::openTowerVenom},
                {"open_prompt", "openPrompt", &L::openPrompt},
                {"prompt_type", "promptType", &L::promptType},
                {"prompt_name", "promptName", &L::promptName},
            }};
        return table;
    }

    // One row is one grade of a tower, not a whole tower: getTowerList() picks the rows of one
    // `tower_type` and sorts them by `tower_grade`. Three grades of a type are thus three rows
    // with three ids, each with its own costs, range and images.
    static const RecordTable<TowerInfo>& towers() {
        using T = TowerInfo;
        // Several members have near twins, such as `bullet_image` and `bullet_hitimage` with their
        // `_num` columns. A pointer to the wrong twin still compiles wherever the two members have
        // the same type, so check all three parts of an entry when editing it.
        static const RecordTable<TowerInfo> table{
            "t_tf_tower",
            "tftowerlist",
            {
                {"id", "id", &T::id},
                {"tower_type", "towerType", &T::towerType},
                {"tower_type_name", "towerTypeName", &T::towerTypeName},
                {"tower_code", "towerCode", &T::towerCode},
                {"tower_name", "towerName", &T::towerName},
                {"tower_grade", "towerGrade", &T::towerGrade},
                {"tower_voice", "towerVoice", &T::towerVoice},
                {"tower_image", "towerImage", &T::towerImage},
                {"tower_image_num", "towerImageNum", &T::towerImageNum},
                {"build_spend", "buildSpend", &T::buildSpend},
                {"update_spend", "updateSpend", &T::updateSpend},
                {"cancel_giveback", "cancelGiveback", &T::cancelGiveback},
                {"fire_space_timer", "fireSpaceTimer", &T::fireSpaceTimer},
                {"fire_range", "fireRange", &T::fireRange},
                {"attack_value", "attackValue", &T::attackValue},
                {"delay_speed_per", "delaySpeedPer", &T::delaySpeedPer},
                {"delay_speed_timer", "delaySpeedTimer", &T::delaySpeedTimer},
                {"bullet_image", "bulletImage", &T::bulletImage},
                {"bullet_image_num", "bulletImageNum", &T::bulletImageNum},
                {"bullet_hitimage", "bulletHitimage", &T::bulletHitimage},
                {"bullet_hitimage_num", "bulletHitimageNum", &T::bulletHitimageNum},
                {"bullet_speed", "bulletSpeed", &T::bulletSpeed},
                {"bullet_isdouble", "bulletIsdouble", &T::bulletIsdouble},
                {"version_num", "versionNum", &T::versionNum},
                {"config_params", "configParams", &T::configParams},
                {"status", "status", &T::status},
            }};
        return table;
    }

    // The `_attack` columns are four separate fields named after kinds of attack, so a further
    // kind needs a new member in MonsterInfo, a column in the schema and an entry here.
    static const RecordTable<MonsterInfo>& monsters() {
        using M = MonsterInfo;
        // `monster_hp` is a column of the wave table as well, where it belongs to a different
        // record. This table maps the monster's own value, and nothing here decides which of the
        // two applies in play.
        static const RecordTable<MonsterInfo> table{
            "t_tf_monster",
            "tfmonsterlist",
            {
                {"id", "id", &M::id},
                {"monster_code", "monsterCode", &M::monsterCode},
                {"monster_name", "monsterName", &M::monsterName},
                {"monster_image", "monsterImage", &M::monsterImage},
                {"monster_image_num", "monsterImageNum", &M::monsterImageNum},
                {"monster_voice", "monsterVoice", &M::monsterVoice},
                {"monster_speed", "monsterSpeed", &M::monsterSpeed},
                {"monster_hp", "monsterHp", &M::monsterHp},
                {"die_reward_money", "dieRewardMoney", &M::dieRewardMoney},
                {"eat_life", "eatLife", &M::eatLife},
                {"is_boss", "isBoss", &M::isBoss},
                {"version_num", "versionNum", &M::versionNum},
                {"config_params", "configParams", &M::configParams},
                {"status", "status", &M::status},
                {"arrow_attack", "arrowAttack", &M::arrowAttack},
                {"thunder_attack", "thunderAttack", &M::thunderAttack},
                {"turret_attack", "turretAttack", &M::turretAttack},
                {"venom_attack", "venomAttack", &M::venomAttack},
                {"monster_offsety", "monsterOffsety", &M::monsterOffsety},
                {"bullet_offsety", "bulletOffsety", &M::bulletOffsety},
            }};
        return table;
    }

    // A row can describe two groups of monsters, one in the `monster_` columns and one in the
    // `monster2_` columns, each with path, id, number, hp, money and scale. Within a level,
    // getLevelMonsterList() orders rows by `batch_num` and then `seq_id`.
    static const RecordTable<LevelMonster>& waves() {
        using W = LevelMonster;
        // The columns of the two groups run in parallel, so a new one for the first group usually
        // needs its partner for the second. The list name is an exact text like the column names:
        // use it as it stands, because a different spelling is a different name to whoever reads
        // the answer.
        static const RecordTable<LevelMonster> table{
            "t_tf_level_monster",
            "tflevemonstelist",
            {
                {"id", "id", &W::id},
                {"page_id", "pageId", &W::pageId},
                {"level_num", "levelNum", &W::levelNum},
                {"batch_num", "batchNum", &W::batchNum},
                {"seq_id", "seqId", &W::seqId},
                {"monster_path", "monsterPath", &W::monsterPath},
                {"monster_id", "monsterId", &W::monsterId},
                {"monster_num", "monsterNum", &W::monsterNum},
                {"monster_hp", "monsterHp", &W::monsterHp},
                {"monster_diemoney", "monsterDiemoney", &W::monsterDiemoney},
                {"monster2_path", "monster2Path", &W::monster2Path},
                {"monster2_id", "monster2Id", &W::monster2Id},
                {"monster2_num", "monster2Num", &W::monster2Num},
                {"monster2_hp", "monster2Hp", &W::monster2Hp},
                {"monster2_diemoney", "monster2Diemoney", &W::monster2Diemoney},
                {"version_num", "versionNum", &W::versionNum},
                {"config_params", "configParams", &W::configParams},
                {"status", "status", &W::status},
                {"monster_scale", "monsterScale", &W::monsterScale},
                {"monster2_scale", "monster2Scale", &W::monster2Scale},
            }};
        return table;
    }
};
