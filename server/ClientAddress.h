#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace server {

// Who a request comes from. Behind a load balancer every connection comes from the balancer;
// only a proxy the operator named (--trusted-proxy) may say, in X-Forwarded-For, whom it passes
// the request on for. Anyone else's X-Forwarded-For is ignored, so a client cannot pick the
// address it is limited by.
class ClientAddress {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // The address in its canonical text, or nothing when `text` is no IPv4 or IPv6 address.
    static std::optional<std::string> canonical(const std::string& text);

    // The peer itself, unless it is a trusted proxy: then the nearest address in the forwarded
    // chain (read from the right) that is not a trusted proxy. A chain that names no such
    // address, or holds a malformed one there, leaves the peer.
    static std::string of(const std::string& peer, const Fields& fields,
                          const std::set<std::string>& trustedProxies);
};

}  // namespace server
