#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/ContentSet.h"
#include "server/StoreRecords.h"
#include "server/SyncToken.h"

namespace server {

// Everything the server keeps: the content with its revisions, the settings the operator sets,
// and the players' reports. Revisions only grow; every content change is stamped with the
// revision of the import that made it. Implementations are safe to call from many threads.
class Store {
public:
    virtual ~Store() = default;

    // Identifies this store in the sync tokens it hands out, so a token from another store
    // (or from before a rebuild) is not mistaken for one of ours.
    virtual std::string storeId() = 0;
    virtual std::int64_t revision() = 0;

    // Makes the stored content equal to `content` in one transaction: new and changed rows are
    // written, rows missing from it are kept with status 0. Nothing changes when nothing differs.
    virtual ImportResult importContent(const ContentSet& content,
                                       const ImportProgress& progress) = 0;

    // The name of the content held now, with the revision it is of.
    virtual ContentStamp contentStamp() = 0;

    // Reads take the revision a client last saw; one ahead of the store reads as 0.
    virtual BaseDataDelta baseDataSince(std::int64_t revision) = 0;
    // A wave download: the rows changed after `since` as they were at one revision, each row
    // once, in change order (revision of the change, id). The count pins the download to the
    // store's current revision; its pages follow a cursor over the change log, so changes that
    // land during the download neither shift nor repeat a page: they come with the next one.
    virtual WaveCount waveCountSince(std::int64_t since) = 0;
    virtual WavePage wavesAfter(const SyncToken::WaveCursor& cursor, std::int64_t limit) = 0;
    // The same rows as of the current revision, cut by offset: for clients that page without
    // a cursor.
    virtual WavePage wavesSince(std::int64_t since, std::int64_t offset, std::int64_t limit) = 0;

    virtual std::optional<std::string> setting(const std::string& name) = 0;
    virtual void setSetting(const std::string& name, const std::string& value) = 0;

    virtual void savePlayer(const PlayerReport& report) = 0;
    virtual std::optional<PlayerRecord> player(const std::string& installId) = 0;
    // Keeps the furthest level an installation has reported for a page.
    virtual ReportOutcome saveLeaderboard(const LeaderboardReport& report) = 0;
    virtual LeaderboardPage leaderboard(std::int64_t pageId, const std::string& installId,
                                        std::int64_t offset, std::int64_t limit) = 0;
    // One cheap read, made before every answer served from a cache: the current revision and
    // the version of `pageId`'s board (0 before its first report), which every stored report
    // to that page moves on within the report's own transaction.
    virtual AnswerVersion answerVersion(std::int64_t pageId) = 0;
};

}  // namespace server
