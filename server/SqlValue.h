#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace server {

// One value crossing the store's SQL boundary: NULL, an integer, a floating-point number or a
// text. Statements take their parameters as these values and never as SQL text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using SqlRow = std::vector<SqlValue>;

}  // namespace server
