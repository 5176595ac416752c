#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "storage/DBRowSet.h"
#include "storage/RecordTable.h"
#include "storage/SqlText.h"
#include "util/NumberText.h"

// The columns of one table, in statement order, each tied to the record field it carries, so
// that the select list, the row-to-record mapping and the insert statement can never disagree.
template <typename Record>
class RecordColumns {
public:
    using Field = typename RecordTable<Record>::Field;
    struct Column {
        const char* name;
        Field field;
    };

    RecordColumns(std::initializer_list<Column> columns) : columns_(columns) {}
    // Every column of the table, those the download does not carry too.
    explicit RecordColumns(const RecordTable<Record>& table) {
        for (const auto& column : table.columns()) {
            columns_.push_back({column.sqlName, column.field});
        }
    }

    // "a,b,c": the names joined without blanks.
    std::string nameList() const {
        std::string names;
        for (const Column& column : columns_) {
            if (!names.empty()) {
                names += ',';
            }
            names += column.name;
        }
        return names;
    }

    // Columns missing from the row keep the field's default; texts that are not numbers read 0.
    Record fromRow(const DBRow& row) const {
        Record record;
        for (const Column& column : columns_) {
            auto found = row.find(column.name);
            if (found != row.end()) {
                std::visit([&](auto member) { assign(record.*member, found->second); },
                           column.field);
            }
        }
        return record;
    }

    std::string insertStatement(const std::string& table, const Record& record) const {
        return valuesStatement("insert into  ", table, record);
    }
    // Replaces the row with the same key, or adds it.
    std::string upsertStatement(const std::string& table, const Record& record) const {
        return valuesStatement("insert or replace into  ", table, record);
    }

    std::size_t size() const { return columns_.size(); }

    // Calls `visit(index, value)` for each column of `record` in statement order, with the field
    // as it is (int, float or text), for statements that bind their values.
    template <typename Visit>
    void forEachValue(const Record& record, Visit visit) const {
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            std::visit([&](auto member) { visit(i, record.*member); }, columns_[i].field);
        }
    }

private:
    std::string valuesStatement(const char* verb, const std::string& table,
                                const Record& record) const {
        std::string sql = verb + table + " (" + nameList() + ") values ( ";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            std::visit([&](auto member) { sql += SqlText::quote(toText(record.*member)); },
                       columns_[i].field);
            sql += i + 1 < columns_.size() ? "," : ")";
        }
        return sql;
    }

    static void assign(int& field, const std::string& text) { field = NumberText::toInt(text); }
    static void assign(float& field, const std::string& text) { field = NumberText::toFloat(text); }
    static void assign(std::string& field, const std::string& text) { field = text; }

    static std::string toText(int value) { return NumberText::fromInt(value); }
    static std::string toText(float value) { return NumberText::fromFloat(value); }
    static const std::string& toText(const std::string& value) { return value; }

    std::vector<Column> columns_;
};
