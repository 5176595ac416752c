#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

// Reading the web API's answers: one JSON object per body, members read only when present and
// of the expected type. The nesting is bounded before parsing, so a body of deeply nested
// arrays cannot exhaust the stack of anything that walks the tree; the parse itself is
// iterative.
class JsonPayload {
public:
    static constexpr std::size_t kMaxDepth = 32;

    // True when `body` is one JSON object within the nesting bound; `document` then holds it.
    static bool parseObject(const std::string& body, rapidjson::Document& document);
    // Whether no array or object in `body` lies deeper than `maxDepth`; strings are skipped.
    static bool isNestingWithin(const std::string& body, std::size_t maxDepth);

    // A JSON number held as a 32-bit integer.
    static bool readInt(const rapidjson::Value& object, const char* key, int& out);
    // A JSON string without NUL bytes: SQL text and C strings would end at one.
    static bool readText(const rapidjson::Value& object, const char* key, std::string& out);
    // A finite JSON number written with a fraction or an exponent, narrowed to single precision.
    static bool readNumber(const rapidjson::Value& object, const char* key, float& out);
    // An integer, or a text read as a decimal integer.
    static bool readIntOrDecimalText(const rapidjson::Value& object, const char* key, int& out);
    // The same readings of a value already found.
    static bool intValue(const rapidjson::Value& value, int& out);
    static bool textValue(const rapidjson::Value& value, std::string& out);
    static bool numberValue(const rapidjson::Value& value, float& out);
    static bool intOrDecimalTextValue(const rapidjson::Value& value, int& out);
    // The member when it is an array with at least one element, else null.
    static const rapidjson::Value* nonEmptyArray(const rapidjson::Value& object, const char* key);
};
