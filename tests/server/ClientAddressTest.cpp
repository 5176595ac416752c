/*
 * These tests pin down how a client's address is worked out from the connecting peer, the
 * forwarding fields and a set of trusted proxies, and how address text is brought to one form so
 * that different spellings compare equal.
 */
#include "server/ClientAddress.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using server::ClientAddress;

// Fields count only when the peer is trusted. Hops are then read from the right, across repeated
// fields, skipping trusted ones: of two untrusted hops the second wins. If no hop is left, or an
// unreadable one comes first from the right, the peer itself is the answer.
TEST(ClientAddressTest, OnlyATrustedProxyNamesTheClientAndTheHopNearestItCounts) {
    const std::set<std::string> trusted = {"10.0.0.1", "10.0.0.2", "fd00::1"};
    struct Case {
        const char* peer;
        ClientAddress::Fields fields;
        const char* client;
    };
    const Case cases[] = {
        {"192.0.2.7", {{"x-forwarded-for", "198.51.100.1"}}, "192.0.2.7"},
        {"10.0.0.1", {}, "10.0.0.1"},
        {"10.0.0.1", {{"x-forwarded-for", "198.51.100.1"}}, "198.51.100.1"},
        {"10.0.0.1", {{"x-forwarded-for", "203.0.113.9, 198.51.100.1"}}, "198.51.100.1"},
        {"10.0.0.1", {{"x-forwarded-for", "198.51.100.1 , 10.0.0.2"}}, "198.51.100.1"},
        {"10.0.0.1",
         {{"x-forwarded-for", "198.51.100.1"}, {"x-forwarded-for", "10.0.0.2"}},
         "198.51.100.1"},
        {"10.0.0.1", {{"x-forwarded-for", "10.0.0.2"}}, "10.0.0.1"},
        {"10.0.0.1", {{"x-forwarded-for", "198.51.100.1, bogus"}}, "10.0.0.1"},
        {"10.0.0.1", {{"x-forwarded-for", ""}}, "10.0.0.1"},
        {"10.0.0.1", {{"x-real-ip", "198.51.100.1"}}, "10.0.0.1"},
        {"::ffff:10.0.0.1", {{"x-forwarded-for", "2001:db8::5"}}, "2001:db8::5"},
        {"fd00::1", {{"x-forwarded-for", "::ffff:198.51.100.1"}}, "198.51.100.1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientAddress::of(c.peer, c.fields, trusted), c.client) << c.peer;
    }
}

// IPv6 text is lowercased and shortened, and an IPv4 address mapped into IPv6 comes back as plain
// IPv4. Text that is not a full address, host names included, gives nullopt.
TEST(ClientAddressTest, AddressesAreReadInTheirCanonicalForm) {
    EXPECT_EQ(ClientAddress::canonical("10.0.0.1"), "10.0.0.1");
    EXPECT_EQ(ClientAddress::canonical("2001:DB8:0:0::1"), "2001:db8::1");
    EXPECT_EQ(ClientAddress::canonical("::ffff:10.0.0.1"), "10.0.0.1");
    EXPECT_EQ(ClientAddress::canonical("10.0.0"), std::nullopt);
    EXPECT_EQ(ClientAddress::canonical("host.example"), std::nullopt);
}

}  // namespace
}  // namespace servertest
