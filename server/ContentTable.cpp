/*
 * Derives the server's view of the content tables from the game's record tables, keeping just the
 * columns marked as downloaded. The list is built on first use and shared from then on, and the
 * constructor refuses a table whose columns break the layout other code relies on. The order in
 * makeTables is a contract: the named accessors in the header pick tables by position.
 */
#include "server/ContentTable.h"

#include <stdexcept>
#include <utility>

#include "storage/ContentTables.h"

namespace server {
namespace {

// The columns the download carries, as the shared table names them.
template <typename Record>
ContentTable downloaded(const RecordTable<Record>& table) {
    std::vector<ContentTable::Column> columns;
    for (const auto& column : table.columns()) {
        if (column.downloaded()) {
            columns.push_back({column.sqlName, column.kind(), column.jsonMember});
        }
    }
    return ContentTable(table.sqlTable(), table.listMember(), std::move(columns));
}

std::vector<ContentTable> makeTables() {
    return {downloaded(ContentTables::pages()), downloaded(ContentTables::levels()),
            downloaded(ContentTables::towers()), downloaded(ContentTables::monsters()),
            downloaded(ContentTables::waves())};
}

}  // namespace

ContentTable::ContentTable(std::string name, std::string listMember, std::vector<Column> columns)
    : name_(std::move(name)), listMember_(std::move(listMember)), columns_(std::move(columns)) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name == "status") {
            statusIndex_ = i;
        }
    }
    // The empty check must come first, as front() and the index need a column. Without a status
    // column the index stays 0 and points at id, so the last test fails and the table is refused.
    if (columns_.empty() || columns_.front().name != "id" ||
        columns_[statusIndex_].name != "status") {
        throw std::logic_error("a content table needs id first and a status column");
    }
}

std::string ContentTable::columnList() const {
    std::string list;
    for (const Column& column : columns_) {
        list += list.empty() ? "" : ",";
        list += column.name;
    }
    return list;
}

const std::vector<ContentTable>& ContentTable::all() {
    // A function-local static is initialised once even when threads race to it, and references to
    // its tables stay valid until the program exits.
    static const std::vector<ContentTable> tables = makeTables();
    return tables;
}

}  // namespace server
