/*
 * Holds three descriptions of the same content tables against each other: the schema's SQL text,
 * the client's record tables and the server's table list. The SQL is parsed into names and types,
 * and the record tables are reduced to the same plain vectors, so that one equality check covers
 * names, types and order together. A shared visitor walks the five client tables in a fixed order,
 * and the comparison with the server steps through its list in that same order.
 */
#include "storage/ContentTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "server/ContentTable.h"
#include "tests/storage/TestSchema.h"

namespace {

using SchemaColumn = std::pair<std::string, std::string>;  // name, SQL type
using Schema = std::map<std::string, std::vector<SchemaColumn>>;

// Every CREATE TABLE of the schema, its columns in statement order: each line of a statement
// that starts with a name and a type.
Schema parse(const std::string& sql) {
    // Works line by line, so a table's name must be the third word of its CREATE TABLE line and
    // each column must stand on a line of its own.
    Schema schema;
    std::istringstream lines(sql);
    // Null outside a statement. It points into the map, whose elements stay where they are when
    // later tables are added.
    std::vector<SchemaColumn>* columns = nullptr;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        std::string second;
        words >> first >> second;
        if (first == "CREATE" && second == "TABLE") {
            std::string name;
            words >> name;
            columns = &schema[name];
        } else if (first.starts_with(")")) {
            columns = nullptr;
        } else if (columns && !second.empty()) {
            // The type is cut at its comma: "id INTEGER," gives {"id", "INTEGER"}. A last column
            // without a comma keeps its whole word, because find then returns npos.
            columns->emplace_back(first, second.substr(0, second.find(',')));
        }
    }
    return schema;
}

std::string sqlType(ContentKind kind) {
    switch (kind) {
        case ContentKind::Integer:
            return "INTEGER";
        case ContentKind::Number:
            return "REAL";
        case ContentKind::Text:
            return "TEXT";
    }
    return "?";
}

template <typename Record>
std::vector<SchemaColumn> columnsOf(const RecordTable<Record>& table) {
    std::vector<SchemaColumn> columns;
    for (const auto& column : table.columns()) {
        columns.emplace_back(column.sqlName, sqlType(column.kind()));
    }
    return columns;
}

// Skips the columns the store keeps to itself, so the result lines up with what the server sends
// rather than with the schema.
template <typename Record>
std::vector<std::string> membersOf(const RecordTable<Record>& table) {
    std::vector<std::string> members;
    for (const auto& column : table.columns()) {
        if (column.downloaded()) {
            members.push_back(column.jsonMember);
        }
    }
    return members;
}

// Each call passes a different RecordTable type, so the check has to be a generic lambda. Changing
// the order here breaks the comparison with the server's list.
template <typename Check>
void forEachTable(Check check) {
    check(ContentTables::pages());
    check(ContentTables::levels());
    check(ContentTables::towers());
    check(ContentTables::monsters());
    check(ContentTables::waves());
}

TEST(ContentTablesTest, TheSchemaCreatesEachTableWithItsColumnsInOrderAndOfTheirKinds) {
    const Schema schema = parse(storage_test::TestSchema::sql());
    ASSERT_FALSE(schema.empty());
    forEachTable([&](const auto& table) {
        SCOPED_TRACE(table.sqlTable());
        auto found = schema.find(table.sqlTable());
        // Inside the lambda a failed ASSERT leaves this table's check alone; the remaining tables
        // are still visited.
        ASSERT_NE(found, schema.end());
        EXPECT_EQ(found->second, columnsOf(table));
    });
    // Downloaded waves are gathered in a table of the same columns before they replace the old.
    EXPECT_EQ(schema.at("t_tf_level_monster_temp"), columnsOf(ContentTables::waves()));
}

TEST(ContentTablesTest, EachDownloadedColumnHasAMemberOfItsOwnAndTheStoreKeepsTheRest) {
    std::set<std::string> storeOnly;
    forEachTable([&](const auto& table) {
        SCOPED_TRACE(table.sqlTable());
        const std::vector<std::string> members = membersOf(table);
        // A set drops repeats, so two columns sharing one member would make it smaller than the
        // vector.
        EXPECT_EQ(std::set<std::string>(members.begin(), members.end()).size(), members.size());
        for (const auto& column : table.columns()) {
            if (!column.downloaded()) {
                storeOnly.insert(std::string(table.sqlTable()) + "." + column.sqlName);
            }
        }
    });
    // Compared as a whole set: another column that is not downloaded fails here until it is added
    // to this list.
    EXPECT_EQ(storeOnly, std::set<std::string>{"t_tf_level.box_path"});
}

TEST(ContentTablesTest, TheServerAnswersTheDownloadedColumnsUnderTheClientsMembers) {
    const std::vector<server::ContentTable>& served = server::ContentTable::all();
    std::size_t index = 0;
    forEachTable([&](const auto& table) {
        SCOPED_TRACE(table.sqlTable());
        // Guards the indexing below when the server lists fewer tables than the client.
        ASSERT_LT(index, served.size());
        const server::ContentTable& server = served[index++];
        EXPECT_EQ(server.name(), table.sqlTable());
        EXPECT_EQ(server.listMember(), table.listMember());
        std::vector<std::string> members;
        std::vector<SchemaColumn> columns;
        for (const server::ContentTable::Column& column : server.columns()) {
            members.push_back(column.member);
            columns.emplace_back(column.name, sqlType(column.kind));
        }
        // Vectors compare element by element, so the server's columns must also come in the
        // client's order.
        EXPECT_EQ(members, membersOf(table));
        std::vector<SchemaColumn> downloaded;
        for (const auto& column : table.columns()) {
            if (column.downloaded()) {
                downloaded.emplace_back(column.sqlName, sqlType(column.kind()));
            }
        }
        EXPECT_EQ(columns, downloaded);
    });
    // Catches a table the server lists beyond those the client knows.
    EXPECT_EQ(index, served.size());
}

}  // namespace
