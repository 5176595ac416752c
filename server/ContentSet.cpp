/*
 * Holds content rows by table and id, and lets a row in only after its number of values, its id
 * and the kind of each value have been checked. put() builds a converted copy through normalised()
 * before it touches the stored map, so a row that throws ContentError leaves the set as it was.
 * Readers get the stored rows by reference from rows(), in id order.
 */
#include "server/ContentSet.h"

#include <cmath>
#include <limits>

namespace server {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::string where(const ContentTable& table, const ContentTable::Column& column, std::int64_t id) {
    return table.name() + " row " + std::to_string(id) + ", column " + column.name;
}

}  // namespace

// The reference leads into the set, so later put() and remove() calls show through it. A table
// without an entry gives one shared empty map instead, which later puts do not fill.
const ContentSet::Rows& ContentSet::rows(const ContentTable& table) const {
    static const Rows none;
    auto found = tables_.find(table.name());
    return found == tables_.end() ? none : found->second;
}

void ContentSet::put(const ContentTable& table, const SqlRow& row) {
    const auto& columns = table.columns();
    if (row.size() != columns.size()) {
        throw ContentError(table.name() + ": a row has " + std::to_string(row.size()) +
                           " values for " + std::to_string(columns.size()) + " columns");
    }
    // The id must already be held as an integer: 7.0 is refused here, although normalised() would
    // turn it into 7 in another integer column. row[0] exists because a ContentTable has at least
    // one column.
    const auto* id = std::get_if<std::int64_t>(&row[0]);
    if (!id || *id < 1 || *id > kInt32Max) {
        throw ContentError(table.name() + ": every id must be an integer from 1 to " +
                           std::to_string(kInt32Max));
    }
    SqlRow checked;
    checked.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        checked.push_back(normalised(table, columns[i], row[i], *id));
    }
    // A second row with the same id replaces the first without an error.
    tables_[table.name()][*id] = std::move(checked);
}

void ContentSet::remove(const ContentTable& table, std::int64_t id) {
    tables_[table.name()].erase(id);
}

std::size_t ContentSet::rowCount() const {
    std::size_t count = 0;
    for (const auto& entry : tables_) {
        count += entry.second.size();
    }
    return count;
}

// A null matches none of the kinds, so it ends in ContentError whatever the column.
SqlValue ContentSet::normalised(const ContentTable& table, const ContentTable::Column& column,
                                const SqlValue& value, std::int64_t id) {
    switch (column.kind) {
        case ContentTable::Kind::Integer: {
            std::int64_t integer = 0;
            if (const auto* whole = std::get_if<std::int64_t>(&value)) {
                integer = *whole;
            } else if (const auto* real = std::get_if<double>(&value);
                       real && std::isfinite(*real) && std::trunc(*real) == *real &&
                       std::fabs(*real) <= static_cast<double>(kInt32Max)) {
                // Whole doubles pass, so 3.0 becomes 3, while 3.5, infinity and NaN are refused.
                // The size is tested before the cast because casting a double beyond the integer's
                // range is undefined.
                integer = static_cast<std::int64_t>(*real);
            } else {
                throw ContentError(where(table, column, id) + " must be an integer");
            }
            if (integer < kInt32Min || integer > kInt32Max) {
                throw ContentError(where(table, column, id) + " does not fit 32 bits");
            }
            return integer;
        }
        case ContentTable::Kind::Number:
            if (const auto* whole = std::get_if<std::int64_t>(&value)) {
                return static_cast<double>(*whole);
            }
            if (const auto* real = std::get_if<double>(&value); real && std::isfinite(*real)) {
                return *real;
            }
            throw ContentError(where(table, column, id) + " must be a finite number");
        case ContentTable::Kind::Text:
            if (const auto* text = std::get_if<std::string>(&value)) {
                return *text;
            }
            throw ContentError(where(table, column, id) + " must be a text");
    }
    return value;
}

}  // namespace server
