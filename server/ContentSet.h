#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "server/ContentTable.h"
#include "server/SqlValue.h"

namespace server {

// A content set is refused as a whole, with the reason; nothing of it is stored.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

// A complete set of downloadable content: every row of the five tables, by id. Values are held
// as the column kinds say (integers within 32 bits, numbers as doubles, texts).
class ContentSet {
public:
    using Rows = std::map<std::int64_t, SqlRow>;

    const Rows& rows(const ContentTable& table) const;
    // Checks the row against the table's columns and keeps it under its id.
    void put(const ContentTable& table, const SqlRow& row);
    void remove(const ContentTable& table, std::int64_t id);
    std::size_t rowCount() const;

    // A value of the column's kind made from what a database returned, or ContentError.
    static SqlValue normalised(const ContentTable& table, const ContentTable::Column& column,
                               const SqlValue& value, std::int64_t id);

private:
    std::map<std::string, Rows> tables_;
};

}  // namespace server
