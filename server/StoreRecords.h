#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "server/SqlValue.h"

namespace server {

// The plain values that cross the Store interface.

struct ImportResult {
    std::int64_t revision = 0;  // unchanged when nothing changed
    std::size_t changedRows = 0;
    std::size_t removedRows = 0;
};

// One progress line per step of an import, written while its transaction is open.
using ImportProgress = std::function<void(const std::string& line)>;

// Rows of the four base tables (pages, levels, towers, monsters) changed after a revision,
// read in one snapshot together with the revision it shows.
struct BaseDataDelta {
    std::int64_t revision = 0;
    std::vector<std::vector<SqlRow>> tables;
};

struct WavePage {
    // The revision the rows are as of.
    std::int64_t revision = 0;
    std::vector<SqlRow> rows;
    // The change-log entry of the last row, where the next page starts.
    std::int64_t lastRevision = 0;
    std::int64_t lastId = 0;
};

// The name of the content a store holds at a revision (see ContentDigest).
struct ContentStamp {
    std::int64_t revision = 0;
    std::string token;
};

struct WaveCount {
    std::int64_t revision = 0;
    std::int64_t total = 0;
};

struct PlayerReport {
    std::string installId;
    std::string nickname;
    std::string appVersion;
    std::int64_t gems = 0;
};

struct PlayerRecord {
    std::string nickname;
    std::string appVersion;
    std::int64_t gems = 0;
};

struct LeaderboardReport {
    std::string installId;
    std::string nickname;
    std::int64_t pageId = 0;
    std::int64_t level = 0;
    std::int64_t gems = 0;
    std::int64_t score = 0;
};

enum class ReportOutcome { Stored, UnknownPage, LevelBeyondPage };

struct LeaderboardEntry {
    std::string nickname;
    std::int64_t gems = 0;
    std::int64_t level = 0;
    std::int64_t score = 0;
};

// What a finished answer is checked against before it is handed out again: the content
// revision and, for a leaderboard page, how often that page's board has changed.
struct AnswerVersion {
    std::int64_t revision = 0;
    std::int64_t board = 0;

    bool operator==(const AnswerVersion&) const = default;
};

struct LeaderboardPage {
    std::int64_t revision = 0;
    std::vector<LeaderboardEntry> entries;
    // 1-based place of the asking installation on the page's board; 0 when it has no entry.
    std::int64_t askerRank = 0;
};

}  // namespace server
