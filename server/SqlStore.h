#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/ConnectionPool.h"
#include "server/GroupCommitter.h"
#include "server/SqlDialect.h"
#include "server/Store.h"

namespace server {

// The store on any SQL engine that takes standard SQL with INSERT ... ON CONFLICT upserts: one
// schema, one set of statements, all prepared with bound parameters. Its two engines differ
// only in their connections and the few texts of SqlDialect. It opens at most `connections`
// connections, readers and writers together. Text that is not UTF-8 is refused before either
// engine sees it, so both refuse the same.
class SqlStore : public Store {
public:
    SqlStore(SqlDialect dialect, ConnectionPool::Factory connect, std::size_t connections);

    // Throws StoreError unless the tables of ours on the connection are all there with their
    // columns, or none is there and (where the dialect can tell) nothing else is either.
    static void verifySchema(SqlConnection& connection, const SqlDialect& dialect);

    std::string storeId() override;
    std::int64_t revision() override;
    ImportResult importContent(const ContentSet& content, const ImportProgress& progress) override;
    BaseDataDelta baseDataSince(std::int64_t revision) override;
    ContentStamp contentStamp() override;
    WaveCount waveCountSince(std::int64_t since) override;
    WavePage wavesAfter(const SyncToken::WaveCursor& cursor, std::int64_t limit) override;
    WavePage wavesSince(std::int64_t since, std::int64_t offset, std::int64_t limit) override;
    std::optional<std::string> setting(const std::string& name) override;
    void setSetting(const std::string& name, const std::string& value) override;
    void savePlayer(const PlayerReport& player) override;
    std::optional<PlayerRecord> player(const std::string& installId) override;
    ReportOutcome saveLeaderboard(const LeaderboardReport& entry) override;
    LeaderboardPage leaderboard(std::int64_t pageId, const std::string& installId,
                                std::int64_t offset, std::int64_t limit) override;
    AnswerVersion answerVersion(std::int64_t pageId) override;

private:
    using WaveCursor = SyncToken::WaveCursor;

    void createSchema();
    static void createWaveLog(SqlConnection& db);
    static void logWaveChanges(SqlConnection& db, const std::vector<std::int64_t>& ids,
                               std::int64_t revision);
    static WavePage pageOf(std::vector<SqlRow> rows);
    template <typename Work>
    auto write(Work&& work);
    // A player's report: on a single-writer engine it joins a group commit.
    void report(const GroupCommitter::Write& work);
    static std::int64_t currentRevision(SqlConnection& connection, const std::string& suffix);
    static std::int64_t visibleSince(std::int64_t since, std::int64_t revision);

    SqlDialect dialect_;
    ConnectionPool pool_;
    // Held by the one writer of a single-writer engine, so writers queue here, not in busy waits.
    std::mutex writer_;
    std::unique_ptr<GroupCommitter> reports_;
    std::mutex storeIdMutex_;
    std::string storeId_;
    // Named once per revision: naming reads every content row.
    std::mutex stampMutex_;
    std::optional<ContentStamp> stamp_;
};

}  // namespace server
