#pragma once

#include <string>

// The web API's answer to the version check: remote switches and links. Fields are named after
// the answer's JSON keys; a default record has every number 0 and every text empty.
struct VersionConfig {
    int id = 0;
    std::string name;
    std::string nickName;
    std::string versionNumber;
    int app = 0;
    int type = 0;
    int recommend = 0;
    std::string recommendDescr;
    std::string recommendUrl;
    int openComment = 0;
    int openDownload = 0;
    int openWall = 0;
    int openScreen = 0;
    int openBaijin = 0;
    int openQiucai = 0;
    int openCustomAd = 0;
    std::string appUrl;
    std::string appShareUrl;
    std::string appCommentUrl;
    std::string stringExtend3;
    std::string stringExtend6;

    bool operator==(const VersionConfig&) const = default;
};
