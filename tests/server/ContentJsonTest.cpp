/*
 * Checks the JSON that ContentJson writes for content rows by parsing it with rapidjson. The main
 * test sends the same rows through ContentJson and through a plain rapidjson writer, then compares
 * the two parsed documents in value and in number type. The other tests cover doubles that JSON
 * cannot express and a list without rows. The wave table supplies the columns, and ContentJson
 * appends to a string owned by the caller.
 */
#include "server/ContentJson.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace server {
namespace {

// The same rows through rapidjson's writer, value by value.
std::string throughTheWriter(const ContentTable& table, const std::vector<SqlRow>& rows) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const SqlRow& row : rows) {
        writer.StartObject();
        for (std::size_t i = 0; i < table.columns().size(); ++i) {
            const auto& column = table.columns()[i];
            writer.Key(column.member.c_str(),
                       static_cast<rapidjson::SizeType>(column.member.size()));
            // At most one of the three pointers is set, since a row value holds one type at a
            // time. A value that does not suit its column becomes the column's zero: 7 gives 7,
            // 7.0 and "" in Integer, Number and Text columns, while 2.0 gives 0, 2.0 and "".
            const auto* whole = std::get_if<std::int64_t>(&row[i]);
            const auto* real = std::get_if<double>(&row[i]);
            const auto* text = std::get_if<std::string>(&row[i]);
            switch (column.kind) {
                case ContentTable::Kind::Integer:
                    writer.Int(whole ? static_cast<int>(*whole) : 0);
                    break;
                case ContentTable::Kind::Number:
                    writer.Double(real ? *real : whole ? static_cast<double>(*whole) : 0.0);
                    break;
                case ContentTable::Kind::Text: {
                    const std::string value = text ? *text : std::string();
                    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
                    break;
                }
            }
        }
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A wave row whose every column holds `value`, whatever the column's kind.
SqlRow rowOf(const ContentTable& table, const SqlValue& value) {
    return SqlRow(table.columns().size(), value);
}

TEST(ContentJsonTest, RowsReadBackAsTheWritersRowsDo) {
    const ContentTable& waves = ContentTable::waves();
    std::vector<SqlRow> rows;
    // Every value goes into every column, so each kind also meets values of the wrong type. The
    // list covers the least 32-bit integer, the largest and smallest positive doubles, characters
    // that JSON must escape, and UTF-8 sequences of two and three bytes.
    for (const SqlValue& value : std::vector<SqlValue>{
             std::int64_t{7}, std::int64_t{-2147483648LL}, std::int64_t{0}, 2.0, -0.0, 0.1, 1.5e-7,
             1e21, 123456.789, -3.25, std::numeric_limits<double>::max(),
             std::numeric_limits<double>::denorm_min(), std::string("ogre"),
             std::string("q\"uote\\back/slash"), std::string("\b\f\n\r\t\x01\x1f\x7f"),
             std::string("\xc3\xa9\xe2\x82\xac"), std::string(), SqlValue{}}) {
        rows.push_back(rowOf(waves, value));
    }
    std::string written;
    ContentJson::appendList(written, waves, rows);

    rapidjson::Document ours;
    rapidjson::Document theirs;
    ours.Parse(written.c_str(), written.size());
    theirs.Parse(throughTheWriter(waves, rows).c_str());
    ASSERT_FALSE(ours.HasParseError()) << written;
    ASSERT_TRUE(ours.IsArray());
    // Compares values and not text, so the two may spell a number differently. rapidjson also
    // finds 2 equal to 2.0, which is why the loop below checks the types separately.
    EXPECT_TRUE(ours == theirs);
    // Equal values, and of the same JSON type: a number column never reads as an integer.
    for (rapidjson::SizeType i = 0; i < ours.Size(); ++i) {
        for (std::size_t c = 0; c < waves.columns().size(); ++c) {
            const char* member = waves.columns()[c].member.c_str();
            EXPECT_EQ(ours[i][member].IsDouble(), theirs[i][member].IsDouble()) << i << member;
            EXPECT_EQ(ours[i][member].IsInt(), theirs[i][member].IsInt()) << i << member;
        }
    }
}

TEST(ContentJsonTest, NumbersWithoutAJsonFormGoAsZero) {
    for (double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        // JSON has no NaN or infinity, and a parser would reject the whole answer over one of
        // them. The zero must still read as a double, so "0" would not do.
        std::string written;
        ContentJson::appendNumber(written, value);
        rapidjson::Document read;
        read.Parse(written.c_str());
        ASSERT_FALSE(read.HasParseError()) << written;
        EXPECT_TRUE(read.IsDouble());
        EXPECT_EQ(read.GetDouble(), 0.0);
    }
}

TEST(ContentJsonTest, NoRowsAreAnEmptyList) {
    // Starts with text already in the string to show that appendList() adds to it and does not
    // replace it.
    std::string written = "x";
    ContentJson::appendList(written, ContentTable::waves(), {});
    EXPECT_EQ(written, "x[]");
}

}  // namespace
}  // namespace server
