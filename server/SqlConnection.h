#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/SqlValue.h"

namespace server {

// One connection to a store's database. Statements use "?" placeholders and are prepared once
// per connection; parameters are bound, never spliced into the text. Failures throw StoreError.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // Runs fixed SQL text (schema, transaction control) that takes no parameters.
    virtual void executeScript(const std::string& sql) = 0;
    virtual std::vector<SqlRow> query(const std::string& sql,
                                      const std::vector<SqlValue>& params) = 0;
    // Returns the number of rows the statement changed.
    virtual std::int64_t execute(const std::string& sql, const std::vector<SqlValue>& params) = 0;
    // False once the connection is known to be lost (the database went away while it sat idle);
    // never blocks.
    virtual bool isOpen() { return true; }
};

}  // namespace server
