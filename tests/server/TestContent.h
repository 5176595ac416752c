#pragma once

#include <cstdint>
#include <string>

#include "server/ContentSet.h"

namespace servertest {

// Content sets for tests, made from the shipped one.
class TestContent {
public:
    static server::ContentSet shipped();
    // `count` more wave rows with ids from `firstId`, copies of the first shipped row.
    static void addWaves(server::ContentSet& content, std::int64_t firstId, int count);
    static void set(server::ContentSet& content, const server::ContentTable& table, std::int64_t id,
                    const std::string& column, const server::SqlValue& value);
};

}  // namespace servertest
