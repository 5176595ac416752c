/*
 * Writes table rows as a JSON array of objects, appending to a string the caller owns. appendList
 * works out the text before each value once per table, and appendRow then alternates those
 * prefixes with values written according to the column's kind. The column list, not the row,
 * decides which members appear, so each object of a table has the same members in the same order.
 */
#include "server/ContentJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace server {
namespace {

void appendInteger(std::string& out, int value) {
    // Sixteen characters hold any 32-bit int, whose longest form has eleven, so the conversion
    // cannot run out of room.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

// What stands before each member's value: the object's brace or the comma, and its name.
std::vector<std::string> memberPrefixes(const ContentTable& table) {
    // Columns id and name give `{"id":` and `,"name":`. The brace comes with the first prefix, so
    // appendRow only has to add the closing one.
    std::vector<std::string> prefixes;
    prefixes.reserve(table.columns().size());
    for (const auto& column : table.columns()) {
        std::string prefix = prefixes.empty() ? "{" : ",";
        ContentJson::appendText(prefix, column.member);
        prefix += ':';
        prefixes.push_back(std::move(prefix));
    }
    return prefixes;
}

}  // namespace

void ContentJson::appendList(std::string& out, const ContentTable& table,
                             const std::vector<SqlRow>& rows) {
    const std::vector<std::string> prefixes = memberPrefixes(table);
    // Room for rows of short values, so that a page grows its string once or not at all.
    constexpr std::size_t kValueBytes = 8;
    // The 2 stands for a row's closing brace and the comma between rows. With the prefixes
    // `{"id":` and `,"name":` a row is put at 2 + (6 + 8) + (8 + 8) = 32 bytes. It is only an
    // estimate: longer values still fit, at the cost of the string growing.
    std::size_t rowBytes = 2;
    for (const std::string& prefix : prefixes) {
        rowBytes += prefix.size() + kValueBytes;
    }
    out.reserve(out.size() + 2 + rows.size() * rowBytes);
    out += '[';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendRow(out, table, prefixes, rows[i]);
    }
    out += ']';
}

void ContentJson::appendRow(std::string& out, const ContentTable& table,
                            const std::vector<std::string>& prefixes, const SqlRow& row) {
    for (std::size_t i = 0; i < table.columns().size(); ++i) {
        out += prefixes[i];
        // A row shorter than the column list, a null or a value of another type still yields its
        // member, as 0, 0.0 or an empty string.
        const SqlValue* value = i < row.size() ? &row[i] : nullptr;
        const auto* whole = value ? std::get_if<std::int64_t>(value) : nullptr;
        switch (table.columns()[i].kind) {
            case ContentTable::Kind::Integer:
                appendInteger(out, whole ? static_cast<int>(*whole) : 0);
                break;
            case ContentTable::Kind::Number: {
                const auto* real = value ? std::get_if<double>(value) : nullptr;
                // A whole number stored in a Number column is converted rather than dropped, so 3
                // goes out as 3.0.
                appendNumber(out, real ? *real : whole ? static_cast<double>(*whole) : 0.0);
                break;
            }
            case ContentTable::Kind::Text: {
                const auto* text = value ? std::get_if<std::string>(value) : nullptr;
                appendText(out, text ? std::string_view(*text) : std::string_view());
                break;
            }
        }
    }
    out += '}';
}

// The shortest form that reads back as the same double, given a fraction when it has neither
// one nor an exponent. JSON has no infinities or NaN: such a value goes as zero.
void ContentJson::appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "0.0";
        return;
    }
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    const std::string_view text(digits, static_cast<std::size_t>(written.ptr - digits));
    out += text;
    // 3 becomes "3.0", while "0.5" and "1e+30" stay as they are.
    if (text.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void ContentJson::appendText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    // Start of the run not yet copied. Plain characters are appended in whole runs: for a"b the
    // quote at index 1 flushes a, moves this to 2 and writes the escape, and b follows after the
    // loop.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that the bytes of UTF-8 sequences, 0x80 and up, do not turn negative and
        // pass for control characters; they are copied unchanged.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    // Copies the run after the last escape, or the whole text if nothing needed one; it is empty
    // when the text ends in an escaped character.
    out.append(text.substr(plain));
    out += '"';
}

}  // namespace server
