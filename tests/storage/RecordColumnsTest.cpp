/*
 * Pins down how a table of columns bound to struct members turns a record into an insert statement
 * and a result row back into a record, and how text becomes an SQL literal. The record tests share
 * one column table over a sample with an int, a float and a string.
 */
#include "storage/RecordColumns.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/SqlText.h"

namespace storage_test {
namespace {

struct Sample {
    int count = 0;
    float scale = 0;
    std::string name;
};

const RecordColumns<Sample>& sampleColumns() {
    static const RecordColumns<Sample> columns{
        {"count", &Sample::count}, {"scale", &Sample::scale}, {"name", &Sample::name}};
    return columns;
}

TEST(RecordColumnsTest, InsertStatementsQuoteEveryValueInColumnOrder) {
    Sample sample{-12, 0.8f, "it's"};
    EXPECT_EQ(sampleColumns().nameList(), "count,scale,name");
    EXPECT_EQ(sampleColumns().insertStatement("t", sample),
              "insert into  t (count,scale,name) values ( '-12','0.8','it''s')");
    EXPECT_EQ(sampleColumns().insertStatement("t", Sample{}),
              "insert into  t (count,scale,name) values ( '0','0','')");
}

TEST(RecordColumnsTest, RowsFillOnlyTheColumnsTheyHave) {
    // The text "1.5" is converted for the float member, the unknown column is ignored, and the two
    // members without a column keep their defaults.
    const Sample sample = sampleColumns().fromRow({{"scale", "1.5"}, {"other", "x"}});
    EXPECT_EQ(sample.count, 0);
    EXPECT_FLOAT_EQ(sample.scale, 1.5f);
    EXPECT_EQ(sample.name, "");
}

struct QuoteCase {
    std::string value;
    std::string literal;
};

class SqlTextQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(SqlTextQuoteTest, DoublesEverySingleQuote) {
    EXPECT_EQ(SqlText::quote(GetParam().value), GetParam().literal);
}

// A literal is as long as the value plus one for each single quote plus two for the enclosing
// pair: a''b has 4 characters and 2 quotes, so 8 come out. Double quotes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Values, SqlTextQuoteTest,
                         ::testing::Values(QuoteCase{"", "''"}, QuoteCase{"plain", "'plain'"},
                                           QuoteCase{"'", "''''"}, QuoteCase{"a''b", "'a''''b'"},
                                           QuoteCase{"'); drop table t; --",
                                                     "'''); drop table t; --'"},
                                           QuoteCase{"\"double\"", "'\"double\"'"}));

}  // namespace
}  // namespace storage_test
