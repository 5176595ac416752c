#pragma once

#include <map>
#include <string>
#include <vector>

// One result row: column name to column text. A column whose value is NULL has no entry.
using DBRow = std::map<std::string, std::string>;
using DBRowSet = std::vector<DBRow>;
