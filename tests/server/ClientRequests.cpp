/*
 * Builds the path and query of each request as a plain string; sending it is left to the caller.
 * The targets mix fixed name, app and version values with the caller's arguments and end in the
 * shared kTail, and those that carry an installation id take it through device(). Nicknames and
 * update times pass through urlEncode, while the installation id is inserted as given and so must
 * already be fit for a URL.
 */
#include "tests/server/ClientRequests.h"

#include <cstdio>

namespace servertest {
namespace {

const std::string kName = "fendlyn";
const std::string kApp = "1310";
const std::string kVersion = "1.0.0";
// Starts with an ampersand, so it can only follow a query that already has a parameter.
const std::string kTail = "&type=2&language=en";

}  // namespace

// Works on bytes, not characters: a space becomes %20 rather than a plus sign, and 李 becomes its
// three UTF-8 bytes, %E6%9D%8E.
std::string ClientRequests::urlEncode(const std::string& text) {
    std::string out;
    // The unsigned type matters: a negative char would widen to FFFFFFE6 under %02X, and the
    // buffer would keep only %FF.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // A percent sign, two hex digits and the closing NUL.
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::string ClientRequests::device(const std::string& installId) {
    return "&os=Linux-6.1.0&model=x86_64&lang=en-GB&installid=" + installId;
}

std::string ClientRequests::adList() {
    return "/ad/list/?advtype=999&app=" + kApp + kTail;
}

std::string ClientRequests::appItems(const std::string& installId) {
    return "/appitem/list/?name=" + kName + "&app=" + kApp + "&num=" + kVersion +
           device(installId) + kTail;
}

std::string ClientRequests::version(const std::string& installId) {
    return "/version/check/?name=" + kName + "&app=" + kApp + "&num=" + kVersion +
           device(installId) + kTail;
}

std::string ClientRequests::savePlayer(const std::string& installId, const std::string& nickname,
                                       int gems) {
    return "/saveMobileuser/?name=" + kName + "&app=" + kApp + "&appversion=" + kVersion +
           "&gamepoint=0&allgamepoint=0&userlevel=0&userscore=0&usertimer=0" +
           "&goldcoin=" + std::to_string(gems) + "&nicename=" + urlEncode(nickname) +
           device(installId) + kTail;
}

std::string ClientRequests::saveTop(const std::string& installId, const std::string& nickname,
                                    int gems, int pageId, int level) {
    // The page goes out twice, as gamemodecat and as category, and the level travels as
    // gamepointcat while gamepoint stays 0.
    const std::string page = std::to_string(pageId);
    return "/saveMobileuserTop/?appname=" + kName + "&app=" + kApp + "&appversion=" + kVersion +
           "&gamepoint=0&userlevel=0&userscore=0&parentcategory=0" +
           "&goldcoin=" + std::to_string(gems) + "&nicename=" + urlEncode(nickname) +
           device(installId) + "&gamemodecat=" + page + "&gamepointcat=" + std::to_string(level) +
           "&category=" + page + "&categoryname=grass" + "&scorenumcat=0&topbypoint=1" + kTail;
}

std::string ClientRequests::categoryTop(const std::string& installId, const std::string& nickname,
                                        int pageId, int openedLevel) {
    // Unlike saveTop, this puts the level in gamepoint. The page=1 in the query is fixed and has
    // nothing to do with pageId.
    const std::string page = std::to_string(pageId);
    return "/mobileuser/categorytop/?appname=" + kName + "&app=" + kApp +
           "&appversion=" + kVersion + "&page=1&lenght=100" +
           "&goldcoin=0&nicename=" + urlEncode(nickname) + device(installId) + "&gamemode=" + page +
           "&category=" + page + "&categoryname=grass&gamepoint=" + std::to_string(openedLevel) +
           "&scorenum=0&topbypoint=1" + kTail;
}

std::string ClientRequests::baseData(const std::string& updateTime) {
    return "/tfbasedata/?name=" + kName + "&app=" + kApp + "&vernum=" + kVersion +
           "&updatetime=" + urlEncode(updateTime) + kTail;
}

std::string ClientRequests::waves(int page, const std::string& updateTime, bool onlyCount,
                                  int length) {
    // With the default length of 500, page 2 starts at row 501.
    return "/tflevelmonster/?name=" + kName + "&app=" + kApp + "&vernum=" + kVersion +
           "&lenght=" + std::to_string(length) + "&page=" + std::to_string(page) +
           "&updatetime=" + urlEncode(updateTime) + "&onlygetcount=" + (onlyCount ? "1" : "0") +
           kTail;
}

}  // namespace servertest
