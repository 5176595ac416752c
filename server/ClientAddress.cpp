/*
 * Settles which address a request counts as coming from, given the connection's peer and the
 * header fields. The fields are flattened into one list of hops, which is walked from the right,
 * because each proxy appends the address it saw and the left end is whatever the sender wrote.
 * Addresses are compared as canonical text, so the trusted set has to hold that form too.
 */
#include "server/ClientAddress.h"

#include <boost/asio/ip/address.hpp>

#include <string_view>

namespace server {
namespace {

// The result points into the argument's characters, so they must outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Every hop the X-Forwarded-For fields name, in order (several fields read as one list).
std::vector<std::string> forwardedChain(const ClientAddress::Fields& fields) {
    std::vector<std::string> chain;
    for (const auto& [name, value] : fields) {
        // The match is exact, so field names must arrive in lower case.
        if (name != "x-forwarded-for") {
            continue;
        }
        std::string_view rest = value;
        while (true) {
            const std::size_t comma = rest.find(',');
            // With no comma left, substr takes the whole rest. "a,,b" gives three hops, the middle
            // one empty, which canonical later rejects.
            chain.emplace_back(trimmed(rest.substr(0, comma)));
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    return chain;
}

}  // namespace

std::optional<std::string> ClientAddress::canonical(const std::string& text) {
    boost::system::error_code error;
    const boost::asio::ip::address address = boost::asio::ip::make_address(text, error);
    if (error) {
        return std::nullopt;
    }
    // An IPv4 address wrapped in IPv6 comes out as plain IPv4, so both spellings match one entry.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6())
            .to_string();
    }
    return address.to_string();
}

std::string ClientAddress::of(const std::string& peer, const Fields& fields,
                              const std::set<std::string>& trustedProxies) {
    if (!trustedProxies.contains(canonical(peer).value_or(peer))) {
        return peer;
    }
    const std::vector<std::string> chain = forwardedChain(fields);
    // With P trusted, "A, B, P" skips P and answers B; A is not looked at.
    for (auto hop = chain.rbegin(); hop != chain.rend(); ++hop) {
        const std::optional<std::string> address = canonical(*hop);
        if (!address) {
            return peer;
        }
        if (!trustedProxies.contains(*address)) {
            return *address;
        }
    }
    return peer;
}

}  // namespace server
