#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/bot/Strategy.h"

// Every strategy the bot knows, in the order the report lists them.
class StrategyCatalog {
public:
    // The novices play with seeds 1 to this.
    static constexpr int kNoviceSeeds = 5;

    static std::vector<std::unique_ptr<Strategy>> all();
    static std::vector<std::string> names();
    // Null for an unknown name.
    static std::unique_ptr<Strategy> named(const std::string& name);
};
