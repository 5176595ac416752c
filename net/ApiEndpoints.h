#pragma once

#include <string>

// The addresses of the web API, composed once from its base address and the application's
// name, number and version. Every request adds its own parameters behind them.
struct ApiEndpoints {
    std::string baseUrl;
    std::string adList;
    std::string appItem;
    std::string versionCheck;
    std::string saveMobileUser;
    std::string saveMobileUserTop;
    std::string categoryTop;
    std::string tfBaseData;
    std::string tfLevelMonster;

    // `baseUrl` without a trailing slash (one is removed).
    static ApiEndpoints compose(const std::string& baseUrl);
    // The base address of this run: the command line's, else the environment's
    // HEARTHWARD_API_URL, else the build's. One that is not an absolute http or https address
    // is passed over (and logged).
    static std::string chooseBaseUrl(const std::string& fromCommandLine);
    static bool isUsableBaseUrl(const std::string& url);
};
