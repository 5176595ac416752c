/*
 * Carries one monster kind as plain int, float and text members, the three types RecordColumns can
 * assign from a row and turn into SQL text.
 */
#pragma once

#include <string>
#include <vector>

// One monster kind, as the web API and the table t_tf_monster carry it.
struct MonsterInfo {
    int id = 0;
    std::string monsterCode;
    std::string monsterName;
    std::string monsterImage;
    int monsterImageNum = 0;
    std::string monsterVoice;
    int monsterSpeed = 0;
    int monsterHp = 0;
    int dieRewardMoney = 0;
    int eatLife = 0;
    int isBoss = 0;
    std::string versionNum;
    std::string configParams;
    int status = 0;
    int arrowAttack = 0;
    int thunderAttack = 0;
    int turretAttack = 0;
    int venomAttack = 0;
    float monsterOffsety = 0;
    float bulletOffsety = 0;

    // Includes both float offsets; a NaN in either makes a record unequal even to its own copy.
    bool operator==(const MonsterInfo&) const = default;
};

using MonsterList = std::vector<MonsterInfo>;
