#pragma once

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/JsonFields.h"
#include "net/JsonPayload.h"

// Reads an answer that is one JSON object holding a list of records and a text, in one pass
// over the body and without building its tree: a wave page carries many rows, and the tree
// would cost more than the rows. It reads exactly what the tree readers do (JsonPayload and
// JsonFields over a parsed document): the body must be one object within the same nesting
// bound; of a repeated name the first member counts; the list counts only when it is an array,
// each of its elements read over a copy of the starting record (an element that is no object
// leaves it as it is); the text only when it is a string without NUL bytes.
template <typename Record>
class JsonListReader
    : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, JsonListReader<Record>> {
public:
    JsonListReader(const JsonFields<Record>& fields, std::string_view listKey,
                   std::string_view textKey, const Record& start)
        : fields_(fields), listKey_(listKey), textKey_(textKey), start_(start) {}

    // False when the body is not one JSON object within the bound. Its texts are decoded where
    // they stand, in the copy taken here, rather than copied out byte by byte.
    bool read(std::string body) {
        // The tree reader's stream skips these bytes of a byte order mark, each where it stands.
        std::size_t start = 0;
        for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
            if (start < body.size() && static_cast<unsigned char>(body[start]) == mark) {
                ++start;
            }
        }
        // The reader descends by recursion, which is quicker than its iterative form: the depth
        // is bounded here, since every array or object is refused before it is entered once
        // the bound is reached.
        rapidjson::Reader reader;
        rapidjson::InsituStringStream stream(body.data() + start);
        return !reader.Parse<rapidjson::kParseInsituFlag>(stream, *this).IsError();
    }

    // Called once, while the body is still being read, as soon as the list is known to hold an
    // element and the text has been read: with the text. A body found broken later still reads
    // as no object.
    void onListedText(std::function<void(const std::string& text)> listedText) {
        listedText_ = std::move(listedText);
    }

    // The list's elements, empty unless it came as an array.
    std::vector<Record>& records() { return records_; }
    // Whether the list came as an array with at least one element.
    bool listed() const { return !records_.empty(); }
    const std::optional<std::string>& text() const { return text_; }

    // The reader's events.
    bool Null() { return value(rapidjson::Value()); }
    bool Bool(bool b) { return value(rapidjson::Value(b)); }
    bool Int(int i) { return value(rapidjson::Value(i)); }
    bool Uint(unsigned u) { return value(rapidjson::Value(u)); }
    bool Int64(std::int64_t i) { return value(rapidjson::Value(i)); }
    bool Uint64(std::uint64_t u) { return value(rapidjson::Value(u)); }
    bool Double(double d) { return value(rapidjson::Value(d)); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return value(rapidjson::Value(rapidjson::StringRef(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view key(text, length);
        if (depth_ == 1) {
            target_ = Target::Other;
            if (key == listKey_ && !listSeen_) {
                listSeen_ = true;
                target_ = Target::List;
            } else if (key == textKey_ && !textSeen_) {
                textSeen_ = true;
                target_ = Target::Text;
            }
        } else if (depth_ == 3 && inList_) {
            field_ = fields_.indexOf(key, nextField_);
            if (field_ != std::string_view::npos) {
                nextField_ = field_ + 1;
                // Only the first member of a name is read.
                if (seen_[field_]) {
                    field_ = std::string_view::npos;
                } else {
                    seen_[field_] = true;
                }
            }
        }
        return true;
    }
    bool StartObject() { return open(true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(false); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    enum class Target { Other, List, Text };

    // A value that is no object or array, where it stands.
    bool value(const rapidjson::Value& scalar) {
        if (depth_ == 0) {
            return false;  // the body is no object
        }
        if (depth_ == 1 && target_ == Target::Text) {
            std::string text;
            if (JsonPayload::textValue(scalar, text)) {
                text_ = std::move(text);
                tellListedText();
            }
        } else if (depth_ == 2 && inList_) {
            records_.push_back(start_);
            tellListedText();
        } else if (depth_ == 3 && inList_ && field_ != std::string_view::npos) {
            fields_.readMember(field_, scalar, records_.back());
        }
        return true;
    }

    bool open(bool object) {
        if (depth_ == 0 && !object) {
            return false;
        }
        if (++depth_ > JsonPayload::kMaxDepth) {
            return false;
        }
        if (depth_ == 2 && target_ == Target::List && !object) {
            inList_ = true;
        } else if (depth_ == 3 && inList_) {
            records_.push_back(start_);
            tellListedText();
            seen_.assign(fields_.size(), false);
            nextField_ = 0;
            field_ = std::string_view::npos;
        }
        if (depth_ == 2) {
            // A value that is no array leaves the list unread.
            target_ = Target::Other;
        }
        return true;
    }

    void tellListedText() {
        if (listedText_ && !told_ && text_ && !records_.empty()) {
            told_ = true;
            listedText_(*text_);
        }
    }

    bool close() {
        if (depth_ == 2) {
            inList_ = false;
        }
        --depth_;
        return true;
    }

    const JsonFields<Record>& fields_;
    const std::string_view listKey_;
    const std::string_view textKey_;
    const Record& start_;

    std::size_t depth_ = 0;
    Target target_ = Target::Other;
    bool listSeen_ = false;
    bool textSeen_ = false;
    bool inList_ = false;
    std::vector<Record> records_;
    std::optional<std::string> text_;
    std::function<void(const std::string&)> listedText_;
    bool told_ = false;
    // The element being read: the fields already met, the one the next value fills.
    std::vector<bool> seen_;
    std::size_t nextField_ = 0;
    std::size_t field_ = std::string_view::npos;
};
