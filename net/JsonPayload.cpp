/*
 * Parses answer bodies with rapidjson and reads single members with a check of their type.
 * parseObject() measures the nesting before the parser sees the text. The read functions find
 * their value through member() and write `out` only on success, so a default set by the caller
 * survives a missing or mistyped member.
 */
#include "net/JsonPayload.h"

#include <cmath>
#include <limits>

#include "util/NumberText.h"

namespace {

// Tests for an object first, because FindMember() may only be called on one. The result points
// into the document and is valid only as long as the value stays there.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool textOf(const rapidjson::Value& value, std::string& out) {
    if (!value.IsString()) {
        return false;
    }
    // Built with the explicit length, so an embedded zero character is kept and can be found; such
    // a text is refused.
    std::string text(value.GetString(), value.GetStringLength());
    if (text.find('\0') != std::string::npos) {
        return false;
    }
    out = std::move(text);
    return true;
}

}  // namespace

// Counts open brackets outside strings, skipping escaped characters so that \" does not end a
// string. With maxDepth 1, "[[1]]" fails at the second bracket. Whether brackets match is left to
// the parser.
bool JsonPayload::isNestingWithin(const std::string& body, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : body) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool JsonPayload::parseObject(const std::string& body, rapidjson::Document& document) {
    if (!isNestingWithin(body, kMaxDepth)) {
        return false;
    }
    // The iterative mode keeps nested values from using up the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    return true;
}

bool JsonPayload::readInt(const rapidjson::Value& object, const char* key, int& out) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsInt()) {
        return false;
    }
    out = value->GetInt();
    return true;
}

bool JsonPayload::readText(const rapidjson::Value& object, const char* key, std::string& out) {
    const rapidjson::Value* value = member(object, key);
    return value && textOf(*value, out);
}

bool JsonPayload::readNumber(const rapidjson::Value& object, const char* key, float& out) {
    const rapidjson::Value* value = member(object, key);
    if (!value || !value->IsDouble()) {
        return false;
    }
    const double number = value->GetDouble();
    // Tested as a double, because converting a value outside the range of float is undefined; 1e39
    // is refused here.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonPayload::readIntOrDecimalText(const rapidjson::Value& object, const char* key, int& out) {
    const rapidjson::Value* value = member(object, key);
    if (!value) {
        return false;
    }
    if (value->IsInt()) {
        out = value->GetInt();
        return true;
    }
    std::string text;
    if (!textOf(*value, text)) {
        return false;
    }
    out = NumberText::toInt(text);
    return true;
}

// A missing member, another type and an empty array all give null, so a non-null result has at
// least one element.
const rapidjson::Value* JsonPayload::nonEmptyArray(const rapidjson::Value& object,
                                                   const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value && value->IsArray() && !value->Empty() ? value : nullptr;
}
