/*
 * Checks that a table of named fields fills a struct alike whatever the order, number or
 * repetition of the members in a JSON object. The test parses each case's element, reads it into a
 * fresh Sample through one shared table and compares all four members with the expected ones. A
 * member that still holds its starting value was not written.
 */
#include "net/JsonFields.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cctype>
#include <string>

namespace {

// The starting values occur in no element below, so a field that was wrongly written or wrongly
// skipped shows up in the comparison.
struct Sample {
    int count = -1;
    float speed = -1.0f;
    std::string name = "start";
    int level = -1;
};

const JsonFields<Sample>& sampleFields() {
    // Built on the first call and shared by all cases. The entries' order is what the "in order"
    // cases match; "level" takes a number or a text, so "12" reads as 12.
    static const JsonFields<Sample> fields{
        {"count", &Sample::count},
        {"speed", &Sample::speed},
        {"name", &Sample::name},
        {"level", JsonFields<Sample>::IntOrText{&Sample::level}},
    };
    return fields;
}

struct Case {
    const char* what;
    const char* element;
    Sample expected;
};

class JsonFieldsTest : public ::testing::TestWithParam<Case> {};

// Members where the fields stand are read where they stand; anywhere else they are searched for,
// and both ways read the same: the first of a repeated name, nothing of the wrong type.
TEST_P(JsonFieldsTest, ReadsTheSameWhereverTheMembersStand) {
    rapidjson::Document document;
    document.Parse(GetParam().element);
    ASSERT_FALSE(document.HasParseError()) << GetParam().element;
    Sample read;
    sampleFields().read(document, read);
    const Sample& expected = GetParam().expected;
    EXPECT_EQ(read.count, expected.count);
    EXPECT_FLOAT_EQ(read.speed, expected.speed);
    EXPECT_EQ(read.name, expected.name);
    EXPECT_EQ(read.level, expected.level);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, JsonFieldsTest,
    ::testing::Values(
        Case{"in order",
             R"({"count":3,"speed":1.5,"name":"ogre","level":"12"})",
             {3, 1.5f, "ogre", 12}},
        Case{"reordered",
             R"({"name":"ogre","level":7,"speed":2.5,"count":4})",
             {4, 2.5f, "ogre", 7}},
        Case{"one missing", R"({"count":3,"speed":1.5,"name":"ogre"})", {3, 1.5f, "ogre", -1}},
        Case{"one more",
             R"({"count":3,"speed":1.5,"name":"ogre","level":2,"extra":9})",
             {3, 1.5f, "ogre", 2}},
        Case{"a name twice in place of another",
             R"({"count":3,"count":5,"name":"ogre","level":2})",
             {3, -1.0f, "ogre", 2}},
        Case{"a name twice and one more",
             R"({"count":3,"speed":1.5,"name":"ogre","level":2,"count":8})",
             {3, 1.5f, "ogre", 2}},
        Case{"in order of the wrong types",
             R"({"count":"3","speed":2,"name":4,"level":1.5})",
             {-1, -1.0f, "start", -1}},
        Case{"in order with a NUL in a text",
             R"({"count":1,"speed":1.5,"name":"a\u0000b","level":1})",
             {1, 1.5f, "start", 1}},
        Case{"not an object", "[1,2,3,4]", {-1, -1.0f, "start", -1}}),
    [](const ::testing::TestParamInfo<Case>& param) {
        // gtest wants unique names of letters, digits and underscores, so spaces are dropped: "in
        // order" becomes "inorder".
        std::string name;
        for (const char* c = param.param.what; *c != '\0'; ++c) {
            // Without the cast a negative char would be undefined behaviour in isalnum.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += *c;
            }
        }
        return name;
    });

}  // namespace
