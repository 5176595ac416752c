#pragma once

#include <string>

namespace servertest {

// The request targets exactly as the game's web client composes them, with the desktop host's
// device fragment carrying an installation id.
class ClientRequests {
public:
    static std::string urlEncode(const std::string& text);
    static std::string device(const std::string& installId);

    static std::string adList();
    static std::string appItems(const std::string& installId);
    static std::string version(const std::string& installId);
    static std::string savePlayer(const std::string& installId, const std::string& nickname,
                                  int gems);
    static std::string saveTop(const std::string& installId, const std::string& nickname, int gems,
                               int pageId, int level);
    static std::string categoryTop(const std::string& installId, const std::string& nickname,
                                   int pageId, int openedLevel);
    static std::string baseData(const std::string& updateTime);
    static std::string waves(int page, const std::string& updateTime, bool onlyCount,
                             int length = 500);
};

}  // namespace servertest
