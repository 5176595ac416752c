/*
 * Holds one level as plain values with in-class defaults, so a record that RecordColumns builds
 * from a row keeps 0 or empty text where the column is NULL or absent.
 */
#pragma once

#include <string>
#include <vector>

// One level of a page, as the web API and the table t_tf_level carry it.
struct LevelInfo {
    int id = 0;
    int pageId = 0;
    std::string pageCode;
    std::string levelName;
    int levelNum = 0;
    std::string levelBgimage;
    std::string levelSmallimage;
    int initMoney = 0;
    int totalLife = 0;
    int monsterTotalbatch = 0;
    std::string monsterPath1;
    std::string monsterPath2;
    std::string towerPath;
    std::string boxPath;
    int iceLockTimer = 0;
    int bombHurtHp = 0;
    int bombHurtRange = 0;
    int bigbombHurtHp = 0;
    int towerGradeMax = 0;
    std::string versionNum;
    std::string configParams;
    int status = 0;
    int openTowerVenom = 0;
    int openPrompt = 0;
    int promptType = 0;
    std::string promptName;

    // Compares every field, id and versionNum included, so two levels that differ only in status
    // are unequal.
    bool operator==(const LevelInfo&) const = default;
};

using LevelList = std::vector<LevelInfo>;
