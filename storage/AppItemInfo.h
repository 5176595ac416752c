/*
 * Holds one platform entry as plain values, which appItemColumns() ties to the columns of
 * app_items.
 */
#pragma once

#include <string>
#include <vector>

// An advertising platform entry; it drives the interstitial adverts.
struct AppItemInfo {
    // Not among those columns, so a record read from the table keeps 0.
    int id = 0;
    std::string name;
    std::string platform;
    std::string platformName;
    std::string appID;
    std::string appSecret;
    std::string devID;
    std::string screenAppID;
    std::string screenAppSecret;
    std::string screenGamePoint;
    std::string screenGameSubject;
    int openInner = 0;
    int app = 0;
    int type = 0;
    std::string versionNumber;
    int sortby = 0;
    // getAppItemList returns an entry when either this or status is 1.
    int screenStatus = 0;
    int status = 0;

    bool operator==(const AppItemInfo&) const = default;
};

using AppItemList = std::vector<AppItemInfo>;
