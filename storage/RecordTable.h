#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// How a column's value is written: in SQL (INTEGER, REAL, TEXT) and in JSON (a 32-bit integer,
// a number with a fraction, a string).
enum class ContentKind { Integer, Number, Text };

// One content table as every side names it: its SQL table, the answer member that lists its rows,
// and for each column, in statement order, its SQL name, its JSON member and the record field it
// fills, whose type gives the column's kind. The server's table, the web client's decoder and the
// game's store are all made from it, so none of them can name a column the others do not.
// Plain on purpose: the server includes it without any game code.
template <typename Record>
class RecordTable {
public:
    using Field = std::variant<int Record::*, float Record::*, std::string Record::*>;
    struct Column {
        const char* sqlName;
        // Empty for a column that only the game's store keeps: the download never carries it,
        // and the server neither keeps nor answers it.
        const char* jsonMember;
        Field field;

        bool downloaded() const { return !std::string_view(jsonMember).empty(); }
        ContentKind kind() const {
            static constexpr ContentKind kByField[] = {ContentKind::Integer, ContentKind::Number,
                                                       ContentKind::Text};
            return kByField[field.index()];
        }
    };

    RecordTable(const char* sqlTable, const char* listMember, std::initializer_list<Column> columns)
        : sqlTable_(sqlTable), listMember_(listMember), columns_(columns) {}

    const char* sqlTable() const { return sqlTable_; }
    const char* listMember() const { return listMember_; }
    const std::vector<Column>& columns() const { return columns_; }

private:
    const char* sqlTable_;
    const char* listMember_;
    std::vector<Column> columns_;
};
