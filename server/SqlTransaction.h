#pragma once

#include <string>

#include "server/SqlConnection.h"

namespace server {

// A transaction that rolls back unless committed.
class SqlTransaction {
public:
    SqlTransaction(SqlConnection& connection, const std::string& begin);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();

private:
    SqlConnection& connection_;
    bool open_ = true;
};

}  // namespace server
