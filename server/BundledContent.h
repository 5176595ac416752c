#pragma once

#include <string>
#include <vector>

namespace server {

// The content SQL that builds the shipped game database (schema first), compiled in at build
// time so that a new store is seeded with exactly what the game ships.
class BundledContent {
public:
    static std::vector<std::string> scripts();
};

}  // namespace server
