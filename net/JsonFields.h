#pragma once

#include <rapidjson/document.h>

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "net/JsonPayload.h"
#include "storage/RecordTable.h"

// The members of one kind of JSON element, each tied to the record field it fills. A member
// that is missing or of another type leaves the field as the starting record has it.
template <typename Record>
class JsonFields {
public:
    // An integer member that may also come as a text holding a decimal number.
    struct IntOrText {
        int Record::*field;
    };
    using Field = std::variant<int Record::*, float Record::*, std::string Record::*, IntOrText>;
    struct Member {
        const char* key;
        Field field;
    };

    JsonFields(std::initializer_list<Member> members) : members_(members) {}
    // The members of the columns the download carries.
    explicit JsonFields(const RecordTable<Record>& table) {
        for (const auto& column : table.columns()) {
            if (column.downloaded()) {
                members_.push_back(
                    {column.jsonMember,
                     std::visit([](auto field) { return Field(field); }, column.field)});
            }
        }
    }

    void read(const rapidjson::Value& element, Record& record) const {
        for (const Member& member : members_) {
            std::visit([&](auto field) { readInto(element, member.key, record, field); },
                       member.field);
        }
    }

    // Every element of the array, each read over a copy of `start`.
    std::vector<Record> readList(const rapidjson::Value& array, const Record& start) const {
        std::vector<Record> records;
        records.reserve(array.Size());
        for (const rapidjson::Value& element : array.GetArray()) {
            Record record = start;
            read(element, record);
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    static void readInto(const rapidjson::Value& element, const char* key, Record& record,
                         int Record::*field) {
        JsonPayload::readInt(element, key, record.*field);
    }
    static void readInto(const rapidjson::Value& element, const char* key, Record& record,
                         float Record::*field) {
        JsonPayload::readNumber(element, key, record.*field);
    }
    static void readInto(const rapidjson::Value& element, const char* key, Record& record,
                         std::string Record::*field) {
        JsonPayload::readText(element, key, record.*field);
    }
    static void readInto(const rapidjson::Value& element, const char* key, Record& record,
                         IntOrText field) {
        JsonPayload::readIntOrDecimalText(element, key, record.*(field.field));
    }

    std::vector<Member> members_;
};
