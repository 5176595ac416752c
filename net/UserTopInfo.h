#pragma once

#include <string>
#include <vector>

// One entry of a page's leaderboard.
struct UserTopInfo {
    int scoreNum = 0;
    int goldCoin = 0;
    int gamePoint = 0;
    std::string niceName;

    bool operator==(const UserTopInfo&) const = default;
};

// A page's leaderboard as the web API lists it: the asking player's place (`usertop`, 0 when
// unranked) and the entries in the order received.
struct UserTopList {
    int usertop = 0;
    std::vector<UserTopInfo> userlist;

    bool operator==(const UserTopList&) const = default;
};
