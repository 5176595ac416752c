/*
 * Runs one table of addresses through ServerStrings::isOpenableAddress and compares the verdicts
 * with the expected ones, printing an address when they differ.
 */
#include "net/ServerStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the share popup and the promotional popups hand on to the system.
TEST(OpenableAddressTest, OnlyAbsoluteWebAddressesOfBoundedLengthAreOpenable) {
    struct Case {
        std::string address;
        bool openable;
    };
    // These are 20 bytes, so padding with kMaxAddressBytes - 20 letters gives an address exactly
    // at the limit, which must pass, and one more letter gives the first length that must fail.
    const std::string https = "https://example.org/";
    // The address with an embedded NUL is built with its length, 22, because a plain literal would
    // end at the NUL.
    const Case cases[] = {
        {"http://example.org", true},
        {"HTTPS://Example.org/path?q=1#part", true},
        {"https://127.0.0.1:8787/page", true},
        {https + std::string(ServerStrings::kMaxAddressBytes - https.size(), 'a'), true},
        {https + std::string(ServerStrings::kMaxAddressBytes - https.size() + 1, 'a'), false},
        {"", false},
        {"example.org", false},
        {"//example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.org", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\t", false},
        {std::string("https://example.org/\0x", 22), false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerStrings::isOpenableAddress(c.address), c.openable)
            << "\"" << c.address << "\"";
    }
}

}  // namespace
