/*
 * Compares two sets of rows by id, sorting the differences into rows to write and ids to mark as
 * removed.
 */
#include "server/ContentDiff.h"

#include <algorithm>

namespace server {
namespace {

bool sameValues(const ContentTable& table, const SqlRow& stored, const SqlRow& incoming) {
    for (std::size_t i = 0; i < table.columns().size(); ++i) {
        // Stored values come back from the engine; bring them to the column's kind first.
        SqlValue value = ContentSet::normalised(table, table.columns()[i], stored[i], 0);
        // The variants compare by type as well as value, so incoming rows must already be
        // normalised.
        if (value != incoming[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

ContentDiff::ContentDiff(const ContentTable& table, const ContentSet::Rows& stored,
                         const ContentSet::Rows& incoming) {
    for (const auto& [id, row] : incoming) {
        auto found = stored.find(id);
        if (found == stored.end() || !sameValues(table, found->second, row)) {
            // Points into incoming, which must therefore outlive this diff.
            upserts_.push_back(&row);
        }
    }
    const std::size_t status = table.statusIndex();
    for (const auto& [id, row] : stored) {
        // A status that is not an integer gives null here and counts as not yet removed.
        const auto* current = std::get_if<std::int64_t>(&row[status]);
        const bool alreadyRemoved = current && *current == 0;
        if (!incoming.count(id) && !alreadyRemoved) {
            removals_.push_back(id);
        }
    }
}

std::vector<std::int64_t> ContentDiff::changedIds() const {
    // No id appears twice: removals are absent from incoming, and upserts come from it.
    std::vector<std::int64_t> ids = removals_;
    for (const SqlRow* row : upserts_) {
        ids.push_back(std::get<std::int64_t>((*row)[0]));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace server
