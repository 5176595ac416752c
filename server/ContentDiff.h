#pragma once

#include <cstdint>
#include <vector>

#include "server/ContentSet.h"

namespace server {

// What an import writes to one table: rows that are new or differ from the stored ones, and
// stored rows the new content no longer has (kept, with status 0). A row already removed and
// still missing is no change.
class ContentDiff {
public:
    ContentDiff(const ContentTable& table, const ContentSet::Rows& stored,
                const ContentSet::Rows& incoming);

    const std::vector<const SqlRow*>& upserts() const { return upserts_; }
    const std::vector<std::int64_t>& removals() const { return removals_; }
    // Ids of both, in id order.
    std::vector<std::int64_t> changedIds() const;

private:
    std::vector<const SqlRow*> upserts_;
    std::vector<std::int64_t> removals_;
};

}  // namespace server
