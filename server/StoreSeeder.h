#pragma once

#include <string>

#include "server/Store.h"

namespace server {

// Seeds a new store with what the game ships, so that a fresh server answers like the shipped
// database: the bundled content as the first revision and the default version configuration.
class StoreSeeder {
public:
    // Returns a line for the log, empty when the store was not new.
    static std::string seedIfNew(Store& store);
};

}  // namespace server
