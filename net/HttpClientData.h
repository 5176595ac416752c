#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "net/ApiEndpoints.h"
#include "storage/LevelMonster.h"
#include "util/Singleton.h"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

class HttpClientDataDelegate;

// The game's one client of the web API. Each request is named by its tag; its answer is parsed
// and stored on the main thread when it arrives: app items and adverts into the game tables,
// the version configuration into the progress store, base data and wave rows into game.db. The
// delegate (the screen waiting on an answer) is only observed: it sets itself and clears itself
// when it leaves, and an answer that arrives while none is set is stored and tells nobody.
class HttpClientData : public Singleton<HttpClientData> {
public:
    static constexpr const char* kTagAdList = "adlist";
    static constexpr const char* kTagAppItem = "appitem";
    static constexpr const char* kTagVersion = "version";
    static constexpr const char* kTagSaveMobileUser = "savemobileuser";
    static constexpr const char* kTagSaveMobileUserTop = "savemobileusertop";
    static constexpr const char* kTagGetMobileUserTop = "getmobileusertop";
    static constexpr const char* kTagTFBaseData = "tfbasedata";
    static constexpr const char* kTagTFLevelMonster = "tflevelmonster";
    static constexpr const char* kTagTFLevelMonsterCount = "tflevelmonster_count";

    // Wave pages asked for in one download, whatever the server's count says.
    static constexpr int kMaxWavePages = 400;
    static constexpr int kWavePageRows = 500;
    // A wave page the server refuses for now (429) is asked for again after the wait it names
    // (at least a second, at most kMaxWaveRetryWait), a few times before the download fails.
    static constexpr int kMaxWavePageRetries = 4;
    static constexpr int kMaxWaveRetryWait = 10;

    // How the last wave download ended.
    enum class WaveDownloadOutcome {
        None,        // no download ended yet in this run
        Finished,    // rows were merged and the time stamp stored
        NothingNew,  // the first page was empty: nothing changed
        Failed,      // a failed request or answer, or too many pages: nothing changed
        Cancelled,   // the player left before it ended: nothing changed
    };

    virtual ~HttpClientData();

    virtual HttpClientDataDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(HttpClientDataDelegate* delegate) { delegate_ = delegate; }

    // The base address of the web API for every later request; the build's by default.
    void setApiBaseUrl(const std::string& baseUrl);
    const ApiEndpoints& getEndpoints() const { return endpoints_; }

    // The launch's requests: app items, the player report, newer base data.
    void initData();
    void requestData(const std::string& tag);
    void requestData(const std::string& tag, const std::string& extra);
    // `extra` is appended to the address as it is: callers encode its values.
    void requestData(const std::string& tag, bool immediate, const std::string& extra);

    // Starts the wave download at page 1; ignored while one is running.
    void requestTFlevelmonsterData();
    void requestTFlevelmonsterNextPage();
    // Ends a running wave download at once, keeping nothing of it and telling nobody; its
    // answers still on the way are dropped. The main menu calls it when the player leaves.
    void cancelWaveDownload();
    bool isWaveDownloadRunning() const;
    WaveDownloadOutcome getWaveDownloadOutcome() const { return waveOutcome_; }
    int getWavePageNumber() const { return wavePage_; }

    void onHttpRequestCompleted(engine::HttpClient* client, const engine::HttpResponse& response);
    void jsonDataParse(const std::string& tag, const std::string& body);

    // Each stores what its answer holds and returns whether something was stored.
    [[nodiscard]] bool adDataParse(const std::string& json);
    [[nodiscard]] bool appItemDataParse(const std::string& json);
    [[nodiscard]] bool versionDataParse(const std::string& json);
    void userTopDataParse(const std::string& json);
    [[nodiscard]] bool tfbasedataDataParse(const std::string& json);
    // The pending wave-row count of a count answer, 0 when it has none.
    int getTflevelmonsterCount(const std::string& json);
    void tflevelmonsterDataParse(const std::string& json);

private:
    HttpClientData();
    friend class Singleton<HttpClientData>;

    std::string composeUrl(const std::string& tag, const std::string& extra) const;
    void send(const std::string& tag, const std::string& url, bool immediate);
    void sendWavePage();
    void askNextWavePage(const std::optional<std::string>& requestTime);
    [[nodiscard]] bool stageWavePage(const LevelMonsterList& rows, bool firstPage);
    WaveDownloadOutcome finishWaveDownload(const std::optional<std::string>& requestTime);
    void endWaveDownload(WaveDownloadOutcome outcome);
    void tellDelegate(const std::string& tag);
    bool retryWavePageLater(const engine::HttpResponse& response);
    static std::string orShippedContent(const std::string& stamp);
    // Logs an answer that stored nothing (unreadable, empty, or refused by the store).
    void noteStored(const std::string& tag, bool stored);
    int wavePageCap() const;

    HttpClientDataDelegate* delegate_ = nullptr;
    ApiEndpoints endpoints_;
    int wavePage_ = 1;
    // The count the server last gave; bounds the pages of the next download. -1: none yet.
    int pendingWaveRows_ = -1;
    // The server's time stamp a wave page is asked for with: the count's for the first page,
    // then each page's. A download pinned this way delivers the rows as of its count, each once,
    // and the changes that land meanwhile come with the next download. A download ended early
    // starts again from the count's stamp. Empty: the stored stamp, on every page.
    std::string waveStart_;
    std::string waveCursor_;
    // Refusals of the page being asked for; the target of its retry on the game's clock.
    int waveRetries_ = 0;
    engine::RefPtr<engine::Ref> retryTimer_;
    bool waveRunning_ = false;
    // Tells a wave page answer of the running download from one of a download that ended.
    int waveGeneration_ = 0;
    WaveDownloadOutcome waveOutcome_ = WaveDownloadOutcome::None;
    // Completions still on their way hold it weakly: after the client is gone they do nothing.
    std::shared_ptr<HttpClientData*> self_;
};
