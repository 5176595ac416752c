/*
 * Builds the request addresses of the web API by plain string joining and picks the base they
 * start from. The base is chosen first, by precedence among the candidates, and then composed into
 * a value whose strings already contain a "?", so further parameters are appended with a leading
 * "&". Nothing is kept between calls.
 */
#include "net/ApiEndpoints.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "net/ServerStrings.h"
#include "util/Config.h"

ApiEndpoints ApiEndpoints::compose(const std::string& baseUrl) {
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    const std::string name = APP_NAME;
    const std::string app = APP_NUMBER;
    const std::string version = APP_VERSION;
    ApiEndpoints endpoints;
    endpoints.baseUrl = base;
    endpoints.adList = base + "/ad/list/?advtype=999&app=" + app;
    endpoints.appItem = base + "/appitem/list/?name=" + name + "&app=" + app + "&num=" + version;
    endpoints.versionCheck =
        base + "/version/check/?name=" + name + "&app=" + app + "&num=" + version;
    endpoints.saveMobileUser = base + "/saveMobileuser/?name=" + name + "&app=" + app +
                               "&appversion=" + version +
                               "&gamepoint=0&allgamepoint=0&userlevel=0&userscore=0&usertimer=0";
    endpoints.saveMobileUserTop = base + "/saveMobileuserTop/?appname=" + name + "&app=" + app +
                                  "&appversion=" + version +
                                  "&gamepoint=0&userlevel=0&userscore=0&parentcategory=0";
    endpoints.categoryTop = base + "/mobileuser/categorytop/?appname=" + name + "&app=" + app +
                            "&appversion=" + version + "&page=1&lenght=100";
    endpoints.tfBaseData =
        base + "/tfbasedata/?name=" + name + "&app=" + app + "&vernum=" + version;
    endpoints.tfLevelMonster = base + "/tflevelmonster/?name=" + name + "&app=" + app +
                               "&vernum=" + version + "&lenght=500";
    return endpoints;
}

bool ApiEndpoints::isUsableBaseUrl(const std::string& url) {
    return ServerStrings::isOpenableAddress(url) && url.find_first_of("?#") == std::string::npos;
}

std::string ApiEndpoints::chooseBaseUrl(const std::string& fromCommandLine) {
    // getenv gives null for an unset variable; that becomes an empty candidate, which is skipped
    // without a log line.
    const char* fromEnvironment = std::getenv("HEARTHWARD_API_URL");
    for (const std::string& candidate :
         {fromCommandLine, std::string(fromEnvironment ? fromEnvironment : "")}) {
        if (candidate.empty()) {
            continue;
        }
        if (isUsableBaseUrl(candidate)) {
            return candidate;
        }
        // The text itself stays out of the log: it may carry a password.
        engine::log("a web API address that is not an absolute http or https address is not used");
    }
    return HEARTHWARD_API_URL;
}
