/*
 * Guards and reads the tree of one JSON answer: a flat scan of the raw bytes bounds the nesting,
 * only then does the parser build the document, and typed readers pick values out of it. The
 * by-key readers share one lookup and hand what it finds to the by-value readers, so both judge
 * types alike. A reader that returns false leaves its output untouched, which lets callers preset
 * defaults and ignore the result.
 */
#include "net/JsonPayload.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "util/NumberText.h"

namespace {

// FindMember may only be called on an object, so any other kind of value counts as lacking the
// member. The pointer leads into the caller's tree and lives no longer than it.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// What the nesting scan tells apart; every other byte is skipped alike.
enum class Byte : unsigned char { Other, Quote, Backslash, Open, Close };

constexpr std::array<Byte, 256> byteKinds() {
    std::array<Byte, 256> kinds{};
    kinds['"'] = Byte::Quote;
    kinds['\\'] = Byte::Backslash;
    kinds['['] = Byte::Open;
    kinds['{'] = Byte::Open;
    kinds[']'] = Byte::Close;
    kinds['}'] = Byte::Close;
    return kinds;
}

constexpr std::array<Byte, 256> kByteKinds = byteKinds();

// Plain char may be signed: without the cast a UTF-8 byte such as 0xC3 would index below the
// table.
Byte kindOf(char c) {
    return kByteKinds[static_cast<unsigned char>(c)];
}

}  // namespace

bool JsonPayload::isNestingWithin(const std::string& body, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : body) {
        const Byte kind = kindOf(c);
        if (kind == Byte::Other) {
            // An ordinary byte uses up a pending backslash: in "\n" the n clears it, so the quote
            // after it still ends the string.
            escaped = false;
        } else if (inString) {
            if (escaped) {
                escaped = false;
            } else if (kind == Byte::Backslash) {
                escaped = true;
            } else if (kind == Byte::Quote) {
                inString = false;
            }
        } else if (kind == Byte::Quote) {
            inString = true;
        } else if (kind == Byte::Open) {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (kind == Byte::Close && depth > 0) {
            // The guard keeps a stray closing bracket from wrapping the unsigned depth; the parser
            // is left to reject such a body.
            --depth;
        }
    }
    return true;
}

bool JsonPayload::parseObject(const std::string& body, rapidjson::Document& document) {
    if (!isNestingWithin(body, kMaxDepth)) {
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    return true;
}

// IsInt holds only for integers that fit 32 bits, so 3000000000 and 1.0 are both refused.
bool JsonPayload::intValue(const rapidjson::Value& value, int& out) {
    if (!value.IsInt()) {
        return false;
    }
    out = value.GetInt();
    return true;
}

bool JsonPayload::textValue(const rapidjson::Value& value, std::string& out) {
    if (!value.IsString()) {
        return false;
    }
    const std::string_view text(value.GetString(), value.GetStringLength());
    if (text.find('\0') != std::string_view::npos) {
        return false;
    }
    out.assign(text);
    return true;
}

bool JsonPayload::numberValue(const rapidjson::Value& value, float& out) {
    if (!value.IsDouble()) {
        return false;
    }
    const double number = value.GetDouble();
    // Converting a double beyond float's range is undefined, so 1e39 is refused before the cast.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonPayload::intOrDecimalTextValue(const rapidjson::Value& value, int& out) {
    if (value.IsInt()) {
        out = value.GetInt();
        return true;
    }
    std::string text;
    if (!textValue(value, text)) {
        return false;
    }
    // Any text that passed textValue counts as read, so the output is overwritten even when the
    // text is no number.
    out = NumberText::toInt(text);
    return true;
}

bool JsonPayload::readInt(const rapidjson::Value& object, const char* key, int& out) {
    const rapidjson::Value* value = member(object, key);
    return value && intValue(*value, out);
}

bool JsonPayload::readText(const rapidjson::Value& object, const char* key, std::string& out) {
    const rapidjson::Value* value = member(object, key);
    return value && textValue(*value, out);
}

bool JsonPayload::readNumber(const rapidjson::Value& object, const char* key, float& out) {
    const rapidjson::Value* value = member(object, key);
    return value && numberValue(*value, out);
}

bool JsonPayload::readIntOrDecimalText(const rapidjson::Value& object, const char* key, int& out) {
    const rapidjson::Value* value = member(object, key);
    return value && intOrDecimalTextValue(*value, out);
}

const rapidjson::Value* JsonPayload::nonEmptyArray(const rapidjson::Value& object,
                                                   const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value && value->IsArray() && !value->Empty() ? value : nullptr;
}
