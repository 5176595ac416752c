/*
 * Sends the game's requests to the web API and routes each answer, by its tag, through
 * PayloadDecoder to the database, the user defaults or the delegate. Wave data comes as a paged
 * download: a page with rows asks for the next one and is staged, and a page without rows merges
 * what was staged. A count answered beforehand supplies the start stamp and the page cap. One
 * download runs at a time, marked by waveRunning_, while waveGeneration_ tells which answers and
 * retries still belong to it. A download that has begun ends through endWaveDownload.
 */
#include "net/HttpClientData.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"
#include "net/HttpClientDataDelegate.h"
#include "net/PayloadDecoder.h"
#include "net/ServerStrings.h"
#include "storage/DBDataAccess.h"
#include "storage/UserDefaultUtil.h"
#include "util/TolvaCommentUtil.h"

namespace {

std::string number(int value) {
    return std::to_string(value);
}

// The host's device description, sent only when it is a plain query fragment: anything else
// could add or repeat parameters of the request.
std::string deviceFragment() {
    const std::string fragment = TolvaCommentUtil::getDeviceInfo();
    if (ServerStrings::isQueryFragment(fragment)) {
        return fragment;
    }
    engine::log("HttpClientData: the device description is not a query fragment; not sent");
    return {};
}

std::string playerParameters() {
    return "&goldcoin=" + number(UserDefaultUtil::getUserGemStone()) +
           "&nicename=" + TolvaCommentUtil::UrlEncode(UserDefaultUtil::getUserNicename());
}

}  // namespace

namespace {

// What the scheduler holds the retry of a refused wave page by.
class RetryTimer : public engine::Ref {
public:
    bool init() { return true; }
};

// Scheduling and unscheduling must use this same key together with retryTimer_, or a pending retry
// would not be found again.
constexpr const char* kRetryKey = "wave-page-retry";

}  // namespace

// Starts on the environment's or the build's address, since no command line is passed here;
// setApiBaseUrl can replace it later. Request callbacks hold a weak copy of self_, which expires
// with this object.
HttpClientData::HttpClientData()
    : endpoints_(ApiEndpoints::compose(ApiEndpoints::chooseBaseUrl(""))),
      self_(std::make_shared<HttpClientData*>(this)) {}

// An open wave batch goes with DBDataAccess, which rolls it back.
HttpClientData::~HttpClientData() {
    // The scheduled retry captures a bare this, unlike the request callbacks, so it has to leave
    // the scheduler before the object goes.
    if (retryTimer_) {
        engine::Director::getInstance().getScheduler().unscheduleAllForTarget(retryTimer_.get());
    }
}

// Affects later requests only: each address is composed when its request is made, so one already
// sent keeps the old base.
void HttpClientData::setApiBaseUrl(const std::string& baseUrl) {
    endpoints_ = ApiEndpoints::compose(baseUrl);
}

void HttpClientData::initData() {
    requestData(kTagAppItem);
    requestData(kTagSaveMobileUser);
    wavePage_ = 1;
    requestData(kTagTFBaseData);
}

void HttpClientData::requestData(const std::string& tag) {
    requestData(tag, false, "");
}

void HttpClientData::requestData(const std::string& tag, const std::string& extra) {
    requestData(tag, false, extra);
}

void HttpClientData::requestData(const std::string& tag, bool immediate, const std::string& extra) {
    const std::string url = composeUrl(tag, extra);
    if (url.empty()) {
        engine::log("HttpClientData: no request has the tag \"%s\"", tag.c_str());
        return;
    }
    send(tag, url, immediate);
}

// A new installation has no time stamp yet: it has exactly the shipped content, and says so with
// the name its database carries, so that a server holding that content sends nothing again.
std::string HttpClientData::orShippedContent(const std::string& stamp) {
    return stamp.empty() ? DBDataAccess::getInstance()->getShippedContentToken() : stamp;
}

// Turns a tag into a full address, or into an empty string for an unknown tag, which requestData
// logs and drops. Only the two top-list tags use `extra`; for the others it has no effect.
std::string HttpClientData::composeUrl(const std::string& tag, const std::string& extra) const {
    std::string url;
    if (tag == kTagAdList) {
        url = endpoints_.adList;
    } else if (tag == kTagAppItem) {
        url = endpoints_.appItem + deviceFragment();
    } else if (tag == kTagVersion) {
        url = endpoints_.versionCheck + deviceFragment();
    } else if (tag == kTagSaveMobileUser) {
        url = endpoints_.saveMobileUser + playerParameters() + deviceFragment();
    } else if (tag == kTagSaveMobileUserTop) {
        url = endpoints_.saveMobileUserTop + playerParameters() + deviceFragment() + extra +
              "&scorenumcat=0&topbypoint=1";
    } else if (tag == kTagGetMobileUserTop) {
        url = endpoints_.categoryTop + playerParameters() + deviceFragment() + extra +
              "&scorenum=0&topbypoint=1";
    } else if (tag == kTagTFBaseData) {
        url = endpoints_.tfBaseData + "&updatetime=" +
              TolvaCommentUtil::UrlEncode(
                  orShippedContent(UserDefaultUtil::getTFBaseDataRequestTime()));
    } else if (tag == kTagTFLevelMonster || tag == kTagTFLevelMonsterCount) {
        const bool count = tag == kTagTFLevelMonsterCount;
        // The count is measured from the stored stamp. A page uses the running download's cursor
        // instead, and falls back to the stored stamp when the count answer gave none; then the
        // stamp stays put and only the page number advances.
        const std::string since =
            count || waveCursor_.empty()
                ? orShippedContent(UserDefaultUtil::getTFLevelMonterRequestTime())
                : waveCursor_;
        url = endpoints_.tfLevelMonster + "&page=" + number(wavePage_) +
              "&updatetime=" + TolvaCommentUtil::UrlEncode(since) +
              (count ? "&onlygetcount=1" : "&onlygetcount=0");
    } else {
        return {};
    }
    return url + "&type=" + number(TolvaCommentUtil::getMobileModel()) +
           "&language=" + TolvaCommentUtil::getLanguageType();
}

void HttpClientData::send(const std::string& tag, const std::string& url, bool immediate) {
    engine::HttpClient& client = engine::HttpClient::getInstance();
    const bool wavePage = tag == kTagTFLevelMonster;
    const int generation = waveGeneration_;
    // The answer may arrive after this object is destroyed, so the callback gets a weak pointer
    // and the generation by value. It touches no member until lock() has succeeded.
    std::weak_ptr<HttpClientData*> self = self_;
    engine::HttpRequest request{
        url, tag, [self, wavePage, generation, &client](const engine::HttpResponse& response) {
            const std::shared_ptr<HttpClientData*> alive = self.lock();
            if (!alive) {
                return;
            }
            HttpClientData& data = **alive;
            // A page of a download that was cancelled or has failed belongs to nothing now.
            if (wavePage && (!data.waveRunning_ || generation != data.waveGeneration_)) {
                return;
            }
            data.onHttpRequestCompleted(&client, response);
        }};
    if (immediate) {
        client.sendImmediate(std::move(request));
    } else {
        client.send(std::move(request));
    }
}

// Failures other than those of the version check and the wave pages are only logged. The delegate
// hears of a failed version check just as of an answered one, so whoever waits for it can go on. A
// failed wave page ends the download unless a retry was scheduled.
void HttpClientData::onHttpRequestCompleted(engine::HttpClient* /*client*/,
                                            const engine::HttpResponse& response) {
    const std::string& tag = response.tag;
    if (response.succeeded) {
        jsonDataParse(tag, response.body);
        return;
    }
    engine::log("HttpClientData: \"%s\" failed: %s", tag.c_str(), response.errorText.c_str());
    if (tag == kTagVersion) {
        tellDelegate(tag);
    } else if (tag == kTagTFLevelMonster && !retryWavePageLater(response)) {
        endWaveDownload(WaveDownloadOutcome::Failed);
    }
}

// A server that is busy now says when to ask again; the download waits on the game's clock
// and asks for the same page, a few times at most.
bool HttpClientData::retryWavePageLater(const engine::HttpResponse& response) {
    constexpr long kTooManyRequests = 429;
    if (response.responseCode != kTooManyRequests || waveRetries_ >= kMaxWavePageRetries) {
        return false;
    }
    ++waveRetries_;
    // Keeps the wait between one second and kMaxWaveRetryWait: a reply with 0 waits 1 s, and a
    // very long demand is cut to the maximum.
    const int wait = std::clamp(response.retryAfterSeconds, 1, kMaxWaveRetryWait);
    engine::log("HttpClientData: the server asks to wait %d s for wave page %d", wait, wavePage_);
    if (!retryTimer_) {
        retryTimer_ = engine::createAutoreleased<RetryTimer>();
    }
    const int generation = waveGeneration_;
    engine::Director::getInstance().getScheduler().schedule(
        [this, generation](float) {
            // The download may have ended, or another begun, during the wait.
            if (waveRunning_ && generation == waveGeneration_) {
                sendWavePage();
            }
        },
        retryTimer_.get(), 0, 0, static_cast<float>(wait), false, kRetryKey);
    return true;
}

void HttpClientData::jsonDataParse(const std::string& tag, const std::string& body) {
    if (tag == kTagAdList) {
        noteStored(tag, adDataParse(body));
    } else if (tag == kTagAppItem) {
        noteStored(tag, appItemDataParse(body));
    } else if (tag == kTagVersion) {
        noteStored(tag, versionDataParse(body));
        tellDelegate(tag);
    } else if (tag == kTagGetMobileUserTop) {
        userTopDataParse(body);
    } else if (tag == kTagTFBaseData) {
        noteStored(tag, tfbasedataDataParse(body));
    } else if (tag == kTagTFLevelMonster) {
        tflevelmonsterDataParse(body);
    } else if (tag == kTagTFLevelMonsterCount) {
        const int count = getTflevelmonsterCount(body);
        if (delegate_ != nullptr) {
            delegate_->dataRequestCompleted(tag, count);
        }
    }
}

void HttpClientData::noteStored(const std::string& tag, bool stored) {
    if (!stored) {
        engine::log("HttpClientData: the answer to \"%s\" stored nothing", tag.c_str());
    }
}

void HttpClientData::tellDelegate(const std::string& tag) {
    if (delegate_ != nullptr) {
        delegate_->dataRequestCompleted(tag);
    }
}

// An answer that cannot be decoded returns before the database is touched, so the adverts already
// stored stay; appItemDataParse works the same way.
bool HttpClientData::adDataParse(const std::string& json) {
    const std::optional<AdList> adverts = PayloadDecoder::adverts(json);
    return adverts && DBDataAccess::getInstance()->replaceAdData(*adverts);
}

bool HttpClientData::appItemDataParse(const std::string& json) {
    const std::optional<AppItemList> items = PayloadDecoder::appItems(json);
    return items && DBDataAccess::getInstance()->replaceItemData(*items);
}

bool HttpClientData::versionDataParse(const std::string& json) {
    std::optional<VersionConfig> config = PayloadDecoder::versionConfig(json);
    if (!config) {
        return false;
    }
    UserDefaultUtil::setVersionConfig(std::move(*config));
    return true;
}

// Nothing is stored here: the list is moved to the delegate, and dropped when there is none.
void HttpClientData::userTopDataParse(const std::string& json) {
    UserTopList list = PayloadDecoder::userTop(json);
    if (delegate_ != nullptr) {
        delegate_->userTopRequestCompleted(std::move(list));
    }
}

bool HttpClientData::tfbasedataDataParse(const std::string& json) {
    const std::optional<PayloadDecoder::BaseData> data = PayloadDecoder::baseData(json);
    if (!data || !data->listed) {
        return false;
    }
    DBDataAccess& tables = *DBDataAccess::getInstance();
    // The four tables are written inside one batch, and the result of closing it decides whether
    // the answer counts as stored.
    tables.beginBatchBaseData();
    tables.addPageData(data->pages);
    tables.addLevelData(data->levels);
    tables.addTowerData(data->towers);
    tables.addMonsterData(data->monsters);
    if (!tables.endBatchBaseData()) {
        return false;
    }
    // The stamp is saved only after the batch has closed well. Saved earlier, a failed write would
    // make the next request ask from a point whose data was never stored.
    if (data->requestTime) {
        UserDefaultUtil::setTFBaseDataRequestTime(*data->requestTime);
    }
    return true;
}

int HttpClientData::getTflevelmonsterCount(const std::string& json) {
    const PayloadDecoder::WaveCount answer = PayloadDecoder::waveCountAnswer(json);
    pendingWaveRows_ = answer.total;
    // A count answered during a download leaves waveStart_ alone, because askNextWavePage tests it
    // on each page to decide whether the cursor moves.
    if (!waveRunning_) {
        waveStart_ = answer.requestTime.value_or("");
    }
    return pendingWaveRows_;
}

void HttpClientData::requestTFlevelmonsterData() {
    if (waveRunning_) {
        return;
    }
    waveRunning_ = true;
    // A new number separates this download from answers still travelling for the previous one.
    ++waveGeneration_;
    wavePage_ = 1;
    waveCursor_ = waveStart_;
    sendWavePage();
}

void HttpClientData::requestTFlevelmonsterNextPage() {
    if (!waveRunning_) {
        return;
    }
    ++wavePage_;
    sendWavePage();
}

void HttpClientData::sendWavePage() {
    // The cap stops a server that never sends an empty page from keeping the download going
    // forever.
    if (wavePage_ > wavePageCap()) {
        engine::log("HttpClientData: the wave download passed %d pages; nothing is kept",
                    wavePageCap());
        endWaveDownload(WaveDownloadOutcome::Failed);
        return;
    }
    requestData(kTagTFLevelMonster, true, "");
}

// One page more than the count fills, for the empty page that ends the download.
int HttpClientData::wavePageCap() const {
    // A negative count gives no page estimate, so only the fixed limit applies.
    if (pendingWaveRows_ < 0) {
        return kMaxWavePages;
    }
    // Rounds up: if a page held 500 rows, 1001 rows would fill 3 pages and the cap would be 4,
    // while 1000 rows would give 2 and 3. A count of zero leaves one page, the empty one.
    const int pages = pendingWaveRows_ / kWavePageRows + (pendingWaveRows_ % kWavePageRows ? 1 : 0);
    return std::min(pages + 1, kMaxWavePages);
}

bool HttpClientData::isWaveDownloadRunning() const {
    return waveRunning_;
}

void HttpClientData::tflevelmonsterDataParse(const std::string& json) {
    if (!waveRunning_) {
        return;
    }
    // Read before decoding, because the callback below raises wavePage_ while this page is still
    // being parsed.
    const bool firstPage = wavePage_ == 1;
    const int generation = waveGeneration_;
    // The next page is asked for with this page's stamp, which says where it starts, as soon as
    // the page is known to hold rows and the stamp is read; it travels while this one is read and
    // staged. Should the rest of the page be broken or staging fail, its answer finds the
    // download ended and is dropped.
    bool asked = false;
    const std::optional<PayloadDecoder::WavePage> page =
        PayloadDecoder::wavePage(json, [&](const std::string& requestTime) {
            asked = true;
            askNextWavePage(requestTime);
        });
    // Ending at the cap also tells the delegate, which may start a new download at once, so the
    // generation is compared as well as the flag.
    if (!waveRunning_ || generation != waveGeneration_) {
        return;  // the next page passed the cap, and the download ended
    }
    if (!page) {
        endWaveDownload(WaveDownloadOutcome::Failed);
        return;
    }
    waveRetries_ = 0;
    if (page->listed) {
        // The decoder did not call back for this page although it holds rows, so the next page is
        // asked for now, with whatever stamp the page has, possibly none.
        if (!asked) {
            askNextWavePage(page->requestTime);
        }
        // Asking for the next page just above may have ended the download at the cap, and its rows
        // must not be staged after that.
        if (waveRunning_ && !stageWavePage(page->rows, firstPage)) {
            endWaveDownload(WaveDownloadOutcome::Failed);
        }
        return;
    }
    // A page without rows is the end marker: everything staged so far is merged, and the outcome
    // goes to the delegate.
    endWaveDownload(finishWaveDownload(page->requestTime));
}

// The retry allowance is per page, so it starts afresh here. The cursor moves only if the download
// began with a stamp from the count; otherwise composeUrl keeps using the stored one.
void HttpClientData::askNextWavePage(const std::optional<std::string>& requestTime) {
    waveRetries_ = 0;
    if (!waveStart_.empty() && requestTime) {
        waveCursor_ = *requestTime;
    }
    requestTFlevelmonsterNextPage();
}

bool HttpClientData::stageWavePage(const LevelMonsterList& rows, bool firstPage) {
    DBDataAccess& tables = *DBDataAccess::getInstance();
    // The first page opens the batch and empties the temporary table, so rows left by an earlier
    // download cannot be merged with these. Later pages rely on that batch still being open.
    if (firstPage &&
        (!tables.beginBatchLevelMonsterData() || !tables.deleteLevelMonsterTempData())) {
        return false;
    }
    // Stops at the first row that cannot be added; the caller then ends the download as failed,
    // which cancels the batch.
    return std::all_of(rows.begin(), rows.end(), [&](const LevelMonster& row) {
        return tables.addLevelMonsterTempWithInfo(row);
    });
}

HttpClientData::WaveDownloadOutcome HttpClientData::finishWaveDownload(
    const std::optional<std::string>& requestTime) {
    // Still on page 1 means the very first page was empty: no batch was opened and there is
    // nothing to merge.
    if (wavePage_ < 2) {
        return WaveDownloadOutcome::NothingNew;
    }
    DBDataAccess& tables = *DBDataAccess::getInstance();
    const bool merged = tables.addLevelMonsterData();
    if (!tables.endBatchLevelMonsterData() || !merged) {
        return WaveDownloadOutcome::Failed;
    }
    // The stored stamp advances only after the merge and the batch have succeeded, so a failed
    // download is asked for again from the old stamp.
    if (requestTime) {
        UserDefaultUtil::setTFLevelMonterRequestTime(*requestTime);
    }
    return WaveDownloadOutcome::Finished;
}

// The one way out for every outcome. The batch is cancelled even when it is already closed or, as
// with NothingNew, was never opened, so that call has to tolerate both.
void HttpClientData::endWaveDownload(WaveDownloadOutcome outcome) {
    DBDataAccess::getInstance()->cancelBatchLevelMonsterData();
    waveRunning_ = false;
    waveCursor_.clear();
    waveRetries_ = 0;
    if (retryTimer_) {
        engine::Director::getInstance().getScheduler().unschedule(kRetryKey, retryTimer_.get());
    }
    // After a whole download the stored stamp is where the next one starts.
    if (outcome == WaveDownloadOutcome::Finished || outcome == WaveDownloadOutcome::NothingNew) {
        waveStart_.clear();
    }
    // Makes page answers still on their way stale, even if a new download starts before they
    // arrive.
    ++waveGeneration_;
    waveOutcome_ = outcome;
    // Comes last, so the delegate finds the outcome set and the state cleared and may start
    // another download from its callback. A cancel is not reported, as the caller asked for it.
    if (outcome != WaveDownloadOutcome::Cancelled) {
        tellDelegate(kTagTFLevelMonster);
    }
}

void HttpClientData::cancelWaveDownload() {
    if (waveRunning_) {
        endWaveDownload(WaveDownloadOutcome::Cancelled);
    }
}
