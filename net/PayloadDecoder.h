#pragma once

#include <functional>
#include <optional>
#include <string>

#include "net/UserTopInfo.h"
#include "storage/AdInfo.h"
#include "storage/AppItemInfo.h"
#include "storage/LevelInfo.h"
#include "storage/LevelMonster.h"
#include "storage/MonsterInfo.h"
#include "storage/PageInfo.h"
#include "storage/TowerInfo.h"
#include "storage/VersionConfig.h"

// Turns the web API's answers into records, storing nothing. Every decoder takes the body as
// it arrived: a body that is not one JSON object (or nests too deeply) yields nothing, and a
// member that is missing or of another type leaves its field at the record's download default.
// Server texts that reach the system or a popup are checked here: addresses that could not be
// opened safely read as empty, and popup texts are cut.
class PayloadDecoder {
public:
    struct BaseData {
        PageList pages;
        LevelList levels;
        TowerList towers;
        MonsterList monsters;
        // Whether any of the four lists came as a non-empty array.
        bool listed = false;
        std::optional<std::string> requestTime;
    };
    struct WaveCount {
        int total = 0;
        // Where the download of those rows starts; its pages are asked for with it.
        std::optional<std::string> requestTime;
    };

    struct WavePage {
        LevelMonsterList rows;
        // Whether the page's list came as a non-empty array: a further page may follow.
        bool listed = false;
        std::optional<std::string> requestTime;
    };

    // Null when the answer has no "adlist"; otherwise the adverts that replace the stored ones
    // (none when "adlist" is not a non-empty array).
    static std::optional<AdList> adverts(const std::string& body);
    // Null unless "itemlist" is a non-empty array.
    static std::optional<AppItemList> appItems(const std::string& body);
    // Null when neither a first "versions" element nor a "versionconfig" object was there.
    static std::optional<VersionConfig> versionConfig(const std::string& body);
    static UserTopList userTop(const std::string& body);
    static std::optional<BaseData> baseData(const std::string& body);
    // "totalcount" when the body is an object holding it as an integer of at least 0, else 0.
    static int waveCount(const std::string& body);
    static WaveCount waveCountAnswer(const std::string& body);
    static std::optional<WavePage> wavePage(const std::string& body);
    // The same, telling `listedTime` the page's "requestTime" while the rows are still being
    // read, once the page is known to hold rows; only when "requestTime" comes before them.
    static std::optional<WavePage> wavePage(
        const std::string& body, const std::function<void(const std::string&)>& listedTime);

    // The records every downloaded element starts from.
    static PageInfo downloadedPage();
    static LevelInfo downloadedLevel();
    static TowerInfo downloadedTower();
    static MonsterInfo downloadedMonster();
    static LevelMonster downloadedWave();
};
