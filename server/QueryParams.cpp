#include "server/QueryParams.h"

#include <charconv>

#include "server/RequestError.h"

namespace server {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                throw RequestError(400, "malformed percent escape");
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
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
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        std::string name = decoded(pair.substr(0, equals));
        std::string value =
            equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1));
        if (name.empty() || name.size() > kMaxNameBytes || hasControlCharacter(name) ||
            !isValidUtf8(name)) {
            throw RequestError(400, "bad parameter name");
        }
        if (value.size() > kMaxValueBytes) {
            throw RequestError(400, "parameter " + name + " is too long");
        }
        if (!params.values_.emplace(std::move(name), std::move(value)).second) {
            throw RequestError(400, "a parameter is repeated");
        }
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
    if (text.empty() || text.size() > 20 || error != std::errc() || end != last) {
        throw RequestError(400, "parameter " + name + " is not a whole number");
    }
    if (value < min || value > max) {
        throw RequestError(400, "parameter " + name + " is out of range");
    }
    return value;
}

std::int64_t QueryParams::integerOr(const std::string& name, std::int64_t min, std::int64_t max,
                                    std::int64_t fallback) const {
    return has(name) ? integer(name, min, max) : fallback;
}

std::string QueryParams::text(const std::string& name, std::size_t maxBytes) const {
    const std::string& value = required(name);
    if (value.size() > maxBytes) {
        throw RequestError(400, "parameter " + name + " is too long");
    }
    if (!isValidUtf8(value) || hasControlCharacter(value)) {
        throw RequestError(400, "parameter " + name + " is not plain UTF-8 text");
    }
    return value;
}

std::string QueryParams::textOr(const std::string& name, std::size_t maxBytes,
                                const std::string& fallback) const {
    return has(name) ? text(name, maxBytes) : fallback;
}

bool QueryParams::isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace server
