#pragma once

#include <string>
#include <vector>

#include "storage/RecordTable.h"

namespace server {

// One downloadable content table: its SQL name, the answer member that lists it, and its
// columns in order, `id` first, each travelling under its member with the JSON type its kind
// gives. Made from the game's record tables (storage/ContentTables.h), the one place the columns
// are named; the server keeps only the columns the download carries.
class ContentTable {
public:
    using Kind = ContentKind;
    struct Column {
        std::string name;
        Kind kind;
        std::string member;
    };

    ContentTable(std::string name, std::string listMember, std::vector<Column> columns);

    const std::string& name() const { return name_; }
    const std::string& listMember() const { return listMember_; }
    const std::vector<Column>& columns() const { return columns_; }
    // Position of `status`, the column a removed row is answered with as 0.
    std::size_t statusIndex() const { return statusIndex_; }
    // "a,b,c"
    std::string columnList() const;

    // The five tables the game downloads, in answer order; waves last.
    static const std::vector<ContentTable>& all();
    static const ContentTable& pages() { return all()[0]; }
    static const ContentTable& levels() { return all()[1]; }
    static const ContentTable& towers() { return all()[2]; }
    static const ContentTable& monsters() { return all()[3]; }
    static const ContentTable& waves() { return all()[4]; }

private:
    std::string name_;
    std::string listMember_;
    std::vector<Column> columns_;
    std::size_t statusIndex_ = 0;
};

}  // namespace server
