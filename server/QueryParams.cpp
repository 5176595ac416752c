/*
 * Splits a query string into decoded name and value pairs and reads them back as checked integers
 * or text. The static parse does all the decoding and enforces the limits on names, sizes and
 * count; the readers then apply the bounds of each call. They all fetch through required, and the
 * variants with a fallback ask has first. Every refusal is a RequestError with status 400.
 */
#include "server/QueryParams.h"

#include <charconv>
#include <optional>

#include "engine/core/PercentCodec.h"
#include "engine/core/Utf8.h"
#include "server/RequestError.h"

namespace server {
namespace {

std::string decoded(std::string_view text) {
    using Codec = engine::PercentCodec;
    std::optional<std::string> plain =
        Codec::decode(text, Codec::Malformed::Refused, Codec::Plus::Space);
    if (!plain) {
        throw RequestError(400, "malformed percent escape");
    }
    return *plain;
}

bool hasControlCharacter(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            return true;
        }
    }
    return false;
}

}  // namespace

QueryParams QueryParams::parse(std::string_view query) {
    QueryParams params;
    std::size_t start = 0;
    // "a=1&&b" gives "a=1", an empty piece that is skipped, and "b" with an empty value. An empty
    // query makes one pass and yields no parameters.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        std::string_view pair = query.substr(start, end - start);
        // Moved on before the continue below, or an empty piece would loop forever.
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        // Splitting comes before decoding, so an escaped & or = stays part of its name or value.
        // Without an equals sign, substr takes the whole piece as the name.
        std::string name = decoded(pair.substr(0, equals));
        std::string value =
            equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1));
        // The name is vetted before any message quotes it. Values get only a length check at this
        // point; text looks at their characters later.
        if (name.empty() || name.size() > kMaxNameBytes || hasControlCharacter(name) ||
            !engine::Utf8::isValid(name)) {
            throw RequestError(400, "bad parameter name");
        }
        if (value.size() > kMaxValueBytes) {
            throw RequestError(400, "parameter " + name + " is too long");
        }
        // Names are compared decoded, so "a=1&%61=2" counts as a repeat.
        if (!params.values_.emplace(std::move(name), std::move(value)).second) {
            throw RequestError(400, "a parameter is repeated");
        }
        // Checked after the insertion, so 48 parameters pass and the 49th is refused.
        if (params.values_.size() > kMaxParameters) {
            throw RequestError(400, "too many parameters");
        }
    }
    return params;
}

const std::string& QueryParams::required(const std::string& name) const {
    auto found = values_.find(name);
    if (found == values_.end()) {
        throw RequestError(400, "missing parameter " + name);
    }
    return found->second;
}

std::int64_t QueryParams::integer(const std::string& name, std::int64_t min,
                                  std::int64_t max) const {
    const std::string& text = required(name);
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Decimal digits with an optional minus sign, nothing else: from_chars refuses a plus sign,
    // blanks and hex; the length bound refuses an overlong run of zeros.
    auto [end, error] = std::from_chars(first, last, value);
    // Twenty characters are just enough for the smallest value, -9223372036854775808. Comparing
    // end with last refuses trailing characters, as in "12x".
    if (text.empty() || text.size() > 20 || error != std::errc() || end != last) {
        throw RequestError(400, "parameter " + name + " is not a whole number");
    }
    if (value < min || value > max) {
        throw RequestError(400, "parameter " + name + " is out of range");
    }
    return value;
}

// The fallback covers only an absent parameter; one that is present but malformed or out of range
// still throws. The fallback itself is not checked against min and max.
std::int64_t QueryParams::integerOr(const std::string& name, std::int64_t min, std::int64_t max,
                                    std::int64_t fallback) const {
    return has(name) ? integer(name, min, max) : fallback;
}

std::string QueryParams::text(const std::string& name, std::size_t maxBytes) const {
    const std::string& value = required(name);
    // The limit is in bytes of the decoded value, not characters: "é" takes 2. A maxBytes above
    // kMaxValueBytes has no effect, as parse has already refused longer values.
    if (value.size() > maxBytes) {
        throw RequestError(400, "parameter " + name + " is too long");
    }
    if (!engine::Utf8::isValid(value) || hasControlCharacter(value)) {
        throw RequestError(400, "parameter " + name + " is not plain UTF-8 text");
    }
    return value;
}

// A parameter that is present but empty returns the empty string, not the fallback.
std::string QueryParams::textOr(const std::string& name, std::size_t maxBytes,
                                const std::string& fallback) const {
    return has(name) ? text(name, maxBytes) : fallback;
}

}  // namespace server
