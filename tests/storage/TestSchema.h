#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace storage_test {

// The tables of the shipped game database, from the schema in the source tree.
class TestSchema {
public:
    static std::string sql() {
        const std::string path = std::string(HEARTHWARD_SOURCE_DIR) + "/data/schema.sql";
        std::ifstream in(path);
        if (!in) {
            ADD_FAILURE() << "cannot read " << path;
            return {};
        }
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Schema plus the version row 'database' (none at all when `version` is empty).
    static std::string withVersion(const std::string& version) {
        std::string text = sql() + "\ndelete from db_version where name='database';\n";
        if (!version.empty()) {
            text += "insert into db_version (name, versionnum) values ('database', '" + version +
                    "');\n";
        }
        return text;
    }
};

}  // namespace storage_test
