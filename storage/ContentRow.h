#pragma once

#include <string>
#include <utility>
#include <vector>

// One row of a content table as the database holds it: the table's name and every column's
// text, by column name in name order. Text keeps the database's own rendering of each value, so
// a row written back and read again gives the same texts and so the same records.
struct ContentRow {
    std::string table;
    std::vector<std::pair<std::string, std::string>> columns;

    bool operator==(const ContentRow&) const = default;
};
