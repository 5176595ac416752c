#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The parameters of one query string, decoded strictly: a malformed escape, a repeated name or
// more parameters than a client ever sends is a RequestError (400). The typed readers check
// presence, range and length, so every value a handler sees is within bounds.
class QueryParams {
public:
    static constexpr std::size_t kMaxParameters = 48;
    static constexpr std::size_t kMaxNameBytes = 32;
    static constexpr std::size_t kMaxValueBytes = 512;

    static QueryParams parse(std::string_view query);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::int64_t integer(const std::string& name, std::int64_t min, std::int64_t max) const;
    std::int64_t integerOr(const std::string& name, std::int64_t min, std::int64_t max,
                           std::int64_t fallback) const;
    // Valid UTF-8 without control characters, at most maxBytes long; may be empty.
    std::string text(const std::string& name, std::size_t maxBytes) const;
    std::string textOr(const std::string& name, std::size_t maxBytes,
                       const std::string& fallback) const;

private:
    const std::string& required(const std::string& name) const;

    std::map<std::string, std::string> values_;
};

}  // namespace server
