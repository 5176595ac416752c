/*
 * Supplies copies of the bundled content and edits them in memory by putting whole rows back. A
 * store sees such an edit only once a test imports the set.
 */
#include "tests/server/TestContent.h"

#include <stdexcept>

#include "server/ContentLoader.h"

namespace servertest {

server::ContentSet TestContent::shipped() {
    // Loaded once per process; callers get copies, so one test's edits cannot reach another.
    static const server::ContentSet content = server::ContentLoader::bundled();
    return content;
}

void TestContent::addWaves(server::ContentSet& content, std::int64_t firstId, int count) {
    const auto& waves = server::ContentTable::waves();
    server::SqlRow row = content.rows(waves).begin()->second;
    for (int i = 0; i < count; ++i) {
        row[0] = firstId + i;
        // Cycles from 1 to 7: i = 6 gives 7 and i = 7 gives 1 again.
        row[4] = static_cast<std::int64_t>(i % 7 + 1);  // seq_id
        content.put(waves, row);
    }
}

void TestContent::set(server::ContentSet& content, const server::ContentTable& table,
                      std::int64_t id, const std::string& column, const server::SqlValue& value) {
    auto found = content.rows(table).find(id);
    if (found == content.rows(table).end()) {
        throw std::logic_error("no such row");
    }
    server::SqlRow row = found->second;
    for (std::size_t i = 0; i < table.columns().size(); ++i) {
        if (table.columns()[i].name == column) {
            row[i] = value;
            content.put(table, row);
            return;
        }
    }
    // Throwing makes a misspelt column fail the test instead of leaving the content unchanged.
    throw std::logic_error("no such column " + column);
}

}  // namespace servertest
