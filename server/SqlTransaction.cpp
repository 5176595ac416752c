#include "server/SqlTransaction.h"

#include "server/StoreError.h"

namespace server {

SqlTransaction::SqlTransaction(SqlConnection& connection, const std::string& begin)
    : connection_(connection) {
    connection_.executeScript(begin);
}

SqlTransaction::~SqlTransaction() {
    if (open_) {
        try {
            connection_.executeScript("ROLLBACK");
        } catch (const StoreError&) {
            // The connection is dropped by its pool after a failure; nothing more to undo here.
        }
    }
}

void SqlTransaction::commit() {
    connection_.executeScript("COMMIT");
    open_ = false;
}

}  // namespace server
