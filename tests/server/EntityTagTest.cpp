#include "server/EntityTag.h"

#include <gtest/gtest.h>

namespace servertest {
namespace {

using server::EntityTag;

TEST(EntityTagTest, AnIfNoneMatchListNamesATagOnlyWhenItIsWellFormed) {
    const std::string tag = EntityTag::quoted("ab12-7");
    ASSERT_EQ(tag, "\"ab12-7\"");
    struct Case {
        const char* value;
        bool names;
    };
    const Case cases[] = {
        {"\"ab12-7\"", true},
        {"W/\"ab12-7\"", true},
        {"\"x\", \"ab12-7\"", true},
        {"  \"x\" ,W/\"ab12-7\",\"y\"  ", true},
        {"*", true},
        {" * ", true},
        {"\"ab12-8\"", false},
        {"\"ab12-7", false},
        {"ab12-7", false},
        {"W/ab12-7", false},
        {"\"ab12-7\"x", false},
        {"\"ab12-7\" \"x\"", false},
        {"\"ab12-7\", garbage", false},
        {"*, \"x\"", false},
        {"W/", false},
        {",,,", false},
        {"", false},
        {"\"\"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntityTag::listNames(c.value, tag), c.names) << "[" << c.value << "]";
    }
}

TEST(EntityTagTest, AWeakTagOfOursIsComparedWeakly) {
    EXPECT_TRUE(EntityTag::listNames("\"ab12-7\"", "W/\"ab12-7\""));
}

}  // namespace
}  // namespace servertest
