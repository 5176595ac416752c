#pragma once

#include <rapidjson/document.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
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

    JsonFields(std::initializer_list<Member> members) : members_(members) { noteKeys(); }

    // The members of the columns the download carries.
    explicit JsonFields(const RecordTable<Record>& table) {
        for (const auto& column : table.columns()) {
            if (column.downloaded()) {
                members_.push_back(
                    {column.jsonMember,
                     std::visit([](auto field) { return Field(field); }, column.field)});
            }
        }
        noteKeys();
    }

    void read(const rapidjson::Value& element, Record& record) const {
        // A server writes the members in this order: they are then read where they stand,
        // without a search for each.
        if (holdsOurMembersInOrder(element)) {
            auto value = element.MemberBegin();
            for (std::size_t index = 0; index < members_.size(); ++index, ++value) {
                readMember(index, value->value, record);
            }
            return;
        }
        for (const Member& member : members_) {
            std::visit([&](auto field) { readInto(element, member.key, record, field); },
                       member.field);
        }
    }

    std::size_t size() const { return members_.size(); }

    // The place of the field a member of this name fills, looked for first at `hint`; npos when
    // none does.
    std::size_t indexOf(std::string_view key, std::size_t hint) const {
        if (hint < keys_.size() && keys_[hint] == key) {
            return hint;
        }
        const auto found = std::find(keys_.begin(), keys_.end(), key);
        return found == keys_.end() ? std::string_view::npos
                                    : static_cast<std::size_t>(found - keys_.begin());
    }

    // Reads a member's value into the field at `index`, as read() would.
    void readMember(std::size_t index, const rapidjson::Value& value, Record& record) const {
        std::visit([&](auto field) { readValue(value, record, field); }, members_[index].field);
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
    void noteKeys() {
        for (const Member& member : members_) {
            keys_.emplace_back(member.key);
        }
        std::vector<std::string_view> sorted = keys_;
        std::sort(sorted.begin(), sorted.end());
        keysDistinct_ = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
    }

    // Exactly these members and no others, in this order: a member then is the only one of its
    // name, as a search would find it.
    bool holdsOurMembersInOrder(const rapidjson::Value& element) const {
        if (!keysDistinct_ || !element.IsObject() || element.MemberCount() != keys_.size()) {
            return false;
        }
        auto member = element.MemberBegin();
        for (const std::string_view key : keys_) {
            const rapidjson::Value& name = member->name;
            if (std::string_view(name.GetString(), name.GetStringLength()) != key) {
                return false;
            }
            ++member;
        }
        return true;
    }

    static void readValue(const rapidjson::Value& value, Record& record, int Record::*field) {
        JsonPayload::intValue(value, record.*field);
    }
    static void readValue(const rapidjson::Value& value, Record& record, float Record::*field) {
        JsonPayload::numberValue(value, record.*field);
    }
    static void readValue(const rapidjson::Value& value, Record& record,
                          std::string Record::*field) {
        JsonPayload::textValue(value, record.*field);
    }
    static void readValue(const rapidjson::Value& value, Record& record, IntOrText field) {
        JsonPayload::intOrDecimalTextValue(value, record.*(field.field));
    }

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
    std::vector<std::string_view> keys_;
    bool keysDistinct_ = false;
};
