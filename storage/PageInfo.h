#pragma once

#include <string>
#include <vector>

// One map page (world), as the web API and the table t_tf_page carry it.
struct PageInfo {
    int id = 0;
    std::string pageCode;
    std::string pageName;
    int pageType = 0;
    std::string pageImage;
    std::string pageImage2;
    std::string pageUrl;
    int sortBy = 0;
    int selected = 0;
    int islock = 0;
    int unlockPageid = 0;
    std::string unlockTip;
    std::string unlockTipEn;
    std::string unlockTipTw;
    int totalLevel = 0;
    std::string versionNum;
    std::string configParams;
    int status = 0;

    bool operator==(const PageInfo&) const = default;
};

using PageList = std::vector<PageInfo>;
