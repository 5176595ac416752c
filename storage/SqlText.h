#pragma once

#include <string>

// Pieces of SQL text made from values.
class SqlText {
public:
    // An SQL string literal that holds `value` exactly, whatever quotes it contains.
    static std::string quote(const std::string& value);
};
