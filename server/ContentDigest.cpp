/*
 * Hashes a content set into a fixed-length token and recognises the shape of such tokens. Tables,
 * rows and values are fed to one running FNV-1a hash in order, each as a tagged field, so a change
 * to the table order, the column order or the way a value is written changes the token for the
 * same content. Stores that compare tokens must therefore agree on all of these.
 */
#include "server/ContentDigest.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <variant>

#include "engine/core/Fnv1a.h"

namespace server {
namespace {

constexpr std::size_t kHexDigits = 16;

class Fnv {
public:
    // Each field with its kind and length, so that no two different rows read alike.
    void field(char kind, std::string_view bytes) {
        // Without the length, "ab","c" and "a","bc" would feed the same bytes; here they read
        // "t2:abt1:c" and "t1:at2:bc".
        const std::string head = std::string(1, kind) + std::to_string(bytes.size()) + ":";
        digest_.add(head);
        digest_.add(bytes);
    }
    std::uint64_t value() const { return digest_.value(); }

private:
    engine::Fnv1a digest_;
};

void addValue(Fnv& fnv, const SqlValue& value) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        fnv.field('i', std::to_string(*whole));
    } else if (const auto* real = std::get_if<double>(&value)) {
        char text[32];
        // to_chars gives the shortest text that reads back as the same double and ignores the
        // locale. 1.0 becomes "1", kept apart from the integer 1 by its kind, 'r' against 'i'.
        const auto [end, error] = std::to_chars(text, text + sizeof text, *real);
        fnv.field('r', error == std::errc() ? std::string_view(text, end - text) : "");
    } else if (const auto* words = std::get_if<std::string>(&value)) {
        fnv.field('t', *words);
    } else {
        fnv.field('n', "");
    }
}

// Only an integer zero in the status column marks a row removed; a null or text there, or a table
// without that column, leaves the row counted.
bool isRemoved(const ContentTable& table, const SqlRow& row) {
    for (std::size_t i = 0; i < table.columns().size() && i < row.size(); ++i) {
        if (table.columns()[i].name == "status") {
            const auto* whole = std::get_if<std::int64_t>(&row[i]);
            return whole && *whole == 0;
        }
    }
    return false;
}

}  // namespace

std::string ContentDigest::tokenOf(const ContentSet& content) {
    Fnv fnv;
    for (const ContentTable& table : ContentTable::all()) {
        // The name goes in even when no row follows, so equal rows in different tables hash
        // differently.
        fnv.field('T', table.name());
        for (const auto& [id, row] : content.rows(table)) {
            if (isRemoved(table, row)) {
                continue;
            }
            fnv.field('R', std::to_string(row.size()));
            for (const SqlValue& value : row) {
                addValue(fnv, value);
            }
        }
    }
    char hex[kHexDigits + 1];
    // Zero padding and lower case keep the length and alphabet that isToken checks for.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv.value()));
    return kTokenPrefix + std::string(hex);
}

bool ContentDigest::isToken(const std::string& text) {
    const std::string_view prefix = kTokenPrefix;
    // The length is settled first: 8 prefix characters and 16 digits make 24.
    if (text.size() != prefix.size() + kHexDigits || text.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace server
