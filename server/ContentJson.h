#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/ContentTable.h"
#include "server/SqlValue.h"

namespace server {

// The JSON of content rows appended straight to a string: a wave page carries hundreds of rows,
// and a general writer's bookkeeping for each member cost more than the rows' own bytes. Each
// row is an object of the table's members in column order: integers as 32-bit integers, numbers
// always with a fraction or an exponent (the game reads them only as such), texts escaped as
// JSON needs and otherwise as they are. A value of another type than its column's is written as
// the column's zero.
class ContentJson {
public:
    // "[{...},{...}]"
    static void appendList(std::string& out, const ContentTable& table,
                           const std::vector<SqlRow>& rows);
    // A JSON string: quotes, backslashes and control characters escaped.
    static void appendText(std::string& out, std::string_view text);
    static void appendNumber(std::string& out, double value);

private:
    static void appendRow(std::string& out, const ContentTable& table,
                          const std::vector<std::string>& prefixes, const SqlRow& row);
};

}  // namespace server
