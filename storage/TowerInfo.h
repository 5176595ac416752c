#pragma once

#include <string>
#include <vector>

// One tower kind at one grade, as the web API and the table t_tf_tower carry it.
struct TowerInfo {
    // No kind grows beyond this grade, whatever a level allows.
    static constexpr int kTopGrade = 5;

    int id = 0;
    int towerType = 0;
    std::string towerTypeName;
    std::string towerCode;
    std::string towerName;
    int towerGrade = 0;
    std::string towerVoice;
    std::string towerImage;
    int towerImageNum = 0;
    int buildSpend = 0;
    int updateSpend = 0;
    int cancelGiveback = 0;
    int fireSpaceTimer = 0;
    int fireRange = 0;
    int attackValue = 0;
    int delaySpeedPer = 0;
    int delaySpeedTimer = 0;
    std::string bulletImage;
    int bulletImageNum = 0;
    std::string bulletHitimage;
    int bulletHitimageNum = 0;
    int bulletSpeed = 0;
    int bulletIsdouble = 0;
    std::string versionNum;
    std::string configParams;
    int status = 0;

    bool operator==(const TowerInfo&) const = default;
};

using TowerList = std::vector<TowerInfo>;
