/*
 * Compares two ways of reading a list of rows and a text from one JSON body: parsing a whole
 * document and querying it, and a reader that takes the body in one pass. Both fill the same
 * Reading, and the document's result is the expected one, so no body needs a hand-written answer.
 * The one-pass side also checks the reader's callback against what the reader reports at the end.
 */
#include "net/JsonListReader.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <vector>

#include "net/JsonFields.h"
#include "net/JsonPayload.h"

namespace {

// The starting values are the same on both sides: the tree reader gets Sample{} and the one-pass
// reader gets a default Sample, so members missing from a row compare equal.
struct Sample {
    int id = 0;
    float scale = 1.0f;
    std::string name = "start";
    int level = -1;
};

const JsonFields<Sample>& sampleFields() {
    static const JsonFields<Sample> fields{
        {"id", &Sample::id},
        {"scale", &Sample::scale},
        {"name", &Sample::name},
        {"level", JsonFields<Sample>::IntOrText{&Sample::level}},
    };
    return fields;
}

// The result of either way. With object false the other two stay empty; time is optional so that
// an absent text differs from an empty one.
struct Reading {
    bool object = false;
    std::vector<Sample> rows;
    std::optional<std::string> time;
};

// What the readers over a parsed document make of the body.
Reading throughTheTree(const std::string& body) {
    Reading reading;
    rapidjson::Document document;
    reading.object = JsonPayload::parseObject(body, document);
    if (!reading.object) {
        return reading;
    }
    // Without a list here rows stays empty, so a missing, empty or wrongly typed "rows" all give
    // the same Reading.
    if (const rapidjson::Value* list = JsonPayload::nonEmptyArray(document, "rows")) {
        reading.rows = sampleFields().readList(*list, Sample{});
    }
    std::string time;
    if (JsonPayload::readText(document, "time", time)) {
        reading.time = time;
    }
    return reading;
}

Reading inOnePass(const std::string& body) {
    const Sample start;
    JsonListReader<Sample> reader(sampleFields(), "rows", "time", start);
    // The callback captures these by reference, so they have to live until read returns.
    int told = 0;
    std::string toldTime;
    reader.onListedText([&](const std::string& time) {
        ++told;
        toldTime = time;
    });
    Reading reading;
    reading.object = reader.read(body);
    // Checked for refused bodies too: a callback may come before a later syntax error, as with
    // "broken" after both members, but never twice.
    EXPECT_LE(told, 1) << body;
    if (reading.object) {
        // An empty list has to count as not listed, so `"rows":[]` with a time must bring no
        // callback.
        EXPECT_EQ(reader.listed(), !reader.records().empty());
        reading.rows = reader.records();
        reading.time = reader.text();
        // Told exactly when the list held rows and the text came, and with that text.
        EXPECT_EQ(told == 1, reader.listed() && reading.time.has_value()) << body;
        if (told == 1) {
            EXPECT_EQ(toldTime, *reading.time) << body;
        }
    }
    return reading;
}

// Builds objects inside each other around a 1: depth 2 gives {"a":{"a":1}}.
std::string nestedObjects(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) {
        body += R"({"a":)";
    }
    body += "1";
    return body + std::string(static_cast<std::size_t>(depth), '}');
}

// Builds empty arrays inside each other: depth 2 gives [[]]. Placed in a row it sits below three
// open levels (body, list, row), so 29 reaches 32 levels in all and 30 reaches 33.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

class JsonListReaderTest : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonListReaderTest, ReadsWhatTheTreeReadersRead) {
    const std::string& body = GetParam();
    const Reading expected = throughTheTree(body);
    const Reading read = inOnePass(body);
    // These two are assertions because the loop indexes both vectors by one size; a mismatch must
    // end the test before that.
    ASSERT_EQ(read.object, expected.object) << body;
    ASSERT_EQ(read.rows.size(), expected.rows.size()) << body;
    for (std::size_t i = 0; i < read.rows.size(); ++i) {
        EXPECT_EQ(read.rows[i].id, expected.rows[i].id) << body << " row " << i;
        // Compared exactly, not approximately: both ways must turn the same digits into the same
        // float.
        EXPECT_EQ(read.rows[i].scale, expected.rows[i].scale) << body << " row " << i;
        EXPECT_EQ(read.rows[i].name, expected.rows[i].name) << body << " row " << i;
        EXPECT_EQ(read.rows[i].level, expected.rows[i].level) << body << " row " << i;
    }
    EXPECT_EQ(read.time, expected.time) << body;
}

// Bodies with a raw NUL are built with an explicit length, since a plain literal would end at the
// NUL: 19 bytes of JSON, the NUL and "garbage" make 27. New bodies belong at the end, as the test
// names follow the position.
INSTANTIATE_TEST_SUITE_P(
    Bodies, JsonListReaderTest,
    ::testing::Values(
        R"({"rows":[{"id":1,"scale":0.5,"name":"ogre","level":3},{"id":2,"scale":2.0,"name":"imp","level":"4"}],"time":"s-1"})",
        R"({"time":"s-2","rows":[{"level":5,"name":"imp","scale":1.5,"id":9}]})",
        R"({"time":"s-10","rows":[7,{"id":9}],"time":"s-11"})",
        R"({"time":"s-12","rows":[{"id":9}],"broken")",
        R"({"rows":[{"id":1,"id":2,"name":"a","name":"b"}],"time":"s-3"})",
        R"({"rows":[{"id":"1","scale":2,"name":7,"level":1.5,"other":{"id":4}}]})",
        R"({"rows":[{"id":1,"scale":{"a":[1,2]},"name":["x"],"level":null}]})",
        R"({"rows":[{"id":3,"name":"a"},[4,"b"],5,"six",null,{"id":7}]})",
        R"({"rows":[{"id":-2147483648,"level":2147483647},{"id":2147483648},{"id":-2147483649}]})",
        R"({"rows":[{"id":1,"scale":1e39},{"id":2,"scale":-1.5e-3},{"id":3,"scale":12345678901234567890}]})",
        R"({"rows":[{"id":1,"name":"a\u0000b"}],"time":"x\u0000y"})",
        R"({"rows":{"id":1},"rows":[{"id":2}]})", R"({"rows":[{"id":1}],"rows":[{"id":2}]})",
        R"({"rows":[],"time":"s-4"})", R"({"time":5,"time":"s-5"})",
        R"({"time":"s-6","time":"s-7"})", R"({"time":["s-8"]})",
        R"({"other":{"rows":[{"id":1}],"time":"no"},"more":[{"rows":[{"id":2}]}]})",
        R"({"rows":[{"id":1,"name":"a\"b\\c\n\u00e9"}],"time":"s-9"})", R"({})", R"([])",
        R"([{"rows":[{"id":1}]}])", R"("text")", R"(7)", R"({"rows":[{"id":1}]} {})",
        R"({"rows":[{"id":1}],})", R"({"rows":[{"id":1})", "",
        "\xEF\xBB\xBF{\"rows\":[{\"id\":1}]}", "\xEF{\"rows\":[{\"id\":2}]}",
        "\xBB\xBF{\"rows\":[{\"id\":3}]}", "\xEF\xBB\xBF\xEF{\"rows\":[]}",
        std::string("{\"rows\":[{\"id\":1}]}\0garbage", 27),
        std::string("{\"rows\":[{\"id\":1,\"name\":\"a\0b\"}]}", 32),
        std::string("{\"rows\":[{\"id\":1}\0]}", 20),
        R"({"rows":[{"id":1,"deep":)" + nested(29) + "}]}",
        R"({"rows":[{"id":1,"deep":)" + nested(30) + "}]}",
        R"({"rows":[{"id":1,"deep":)" + nested(200000) + "}]}", nestedObjects(200000),
        R"({"rows":[{"id":1,"deep":")" + std::string(40, '[') + R"("}]})"),
    [](const ::testing::TestParamInfo<std::string>& param) {
        // Bodies are full of characters a test name may not hold, so the position serves as the
        // name: body0, body1 and so on.
        return "body" + std::to_string(param.index);
    });

}  // namespace
