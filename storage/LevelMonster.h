/*
 * Carries one wave entry as plain values, the second monster's fields mirroring the first's.
 */
#pragma once

#include <string>
#include <vector>

// One entry of a wave: up to two monster kinds released together.
struct LevelMonster {
    int id = 0;
    int pageId = 0;
    int levelNum = 0;
    int batchNum = 0;
    int seqId = 0;
    int monsterPath = 0;
    int monsterId = 0;
    int monsterNum = 0;
    int monsterHp = 0;
    int monsterDiemoney = 0;
    int monster2Path = 0;
    int monster2Id = 0;
    int monster2Num = 0;
    int monster2Hp = 0;
    int monster2Diemoney = 0;
    std::string versionNum;
    std::string configParams;
    int status = 0;
    // Starts at 0, not 1: an entry whose scale is never set reads 0.
    float monsterScale = 0;
    float monster2Scale = 0;

    // The scales compare exactly, so a rounding difference makes two entries unequal.
    bool operator==(const LevelMonster&) const = default;
};

using LevelMonsterList = std::vector<LevelMonster>;
