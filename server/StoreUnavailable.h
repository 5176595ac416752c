#pragma once

#include <string>

#include "server/StoreError.h"

namespace server {

// The database cannot be reached: it is down, restarting, or it ended the session. Unlike other
// store failures this one passes by itself, so a client is told to retry shortly.
class StoreUnavailable : public StoreError {
public:
    explicit StoreUnavailable(const std::string& what) : StoreError(what) {}
};

}  // namespace server
