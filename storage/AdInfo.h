/*
 * Holds one advert as plain values, which adColumns() ties to the columns of the adv table.
 */
#pragma once

#include <string>
#include <vector>

// One entry of the web API's advert list.
struct AdInfo {
    // Not among those columns, so a record read from the table keeps 0 here.
    int id = 0;
    std::string name;
    std::string linkUrl;
    std::string photourl;
    int photoHeight = 0;
    int photoWidth = 0;
    std::string app_scheme;
    int sortby = 0;
    int openInner = 0;
    int gamePoint = 0;
    int goldCoin = 0;
    std::string urlType;
    std::string appstoreid;
    std::string advid;
    int advType = 0;
    std::string gameMorePoint;
    std::string openNum;

    bool operator==(const AdInfo&) const = default;
};

using AdList = std::vector<AdInfo>;
