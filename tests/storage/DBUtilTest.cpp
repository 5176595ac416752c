/*
 * Pins down how DBUtil runs queries, single writes, batches and table changes, and what it logs
 * when one of them fails. Work goes in through the DBUtil instance and is checked through a
 * separate connection, so only committed changes count. Log lines consist of a message for the
 * kind of operation, the SQLite result code and the reason, and many tests compare them in full. A
 * single write opens its own transaction, a batch needs beginBatch() before and endBatch() after
 * its statements, and the lower-level calls need an open connection.
 */
#include "storage/DBUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/storage/StorageFixture.h"

namespace storage_test {
namespace {

class DBUtilTest : public StorageFixture {
protected:
    void SetUp() override {
        StorageFixture::SetUp();
        // The expected counts in the tests start from these two rows. Row 1 has one null column
        // and row 2 has nothing but its id.
        SqliteFile(workingCopy())
            .exec(
                "create table t (id integer primary key, a, b, c);"
                "insert into t values (1, 'x', null, 3);"
                "insert into t values (2, null, null, null);");
    }
    static DBUtil& db() { return *DBUtil::getInstance(); }
    // The default condition 1 is true for each row and so counts the whole table.
    std::string count(const std::string& where = "1") {
        return SqliteFile(workingCopy()).scalar("select count(*) from t where " + where);
    }
};

TEST_F(DBUtilTest, NullColumnsAreLeftOutOfTheirRows) {
    const DBRowSet rows = db().searchData("select id, a, b, c from t order by id");
    ASSERT_EQ(rows.size(), 2u);
    // A null column shows only as a missing key, so callers must look a column up before using it.
    // A row of nothing but nulls still counts, as an empty map.
    EXPECT_EQ(rows[0], (DBRow{{"id", "1"}, {"a", "x"}, {"c", "3"}}));
    EXPECT_EQ(rows[1], (DBRow{{"id", "2"}}));

    const DBRowSet onlyNulls = db().searchData("select b, c from t where id=2");
    ASSERT_EQ(onlyNulls.size(), 1u);
    EXPECT_TRUE(onlyNulls[0].empty());
}

TEST_F(DBUtilTest, AliasesNameColumnsAndTheFirstOfTwoEqualNamesStays) {
    const DBRowSet rows =
        db().searchData("select a as first, c as first, c as n from t where id=1");
    ASSERT_EQ(rows.size(), 1u);
    // Column c is also called "first", but the value already stored under that name, "x" from
    // column a, is not overwritten.
    EXPECT_EQ(rows[0], (DBRow{{"first", "x"}, {"n", "3"}}));
}

TEST_F(DBUtilTest, AFailingQueryIsLoggedAndKeepsTheRowsDeliveredBeforeIt) {
    // abs() of the smallest integer fails on the second row, after the first was delivered.
    SqliteFile(workingCopy())
        .exec(
            "create table big (v); insert into big values (-5);"
            "insert into big values (-9223372036854775808);");
    const DBRowSet rows = db().searchData("select abs(v) as v from big order by rowid");
    // The caller gets a partial list and no sign of the failure in the result; only the log shows
    // it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("v"), "5");
    EXPECT_EQ(log_.lines().back(), "查询失败，错误码:1，错误原因:integer overflow\n");

    EXPECT_TRUE(db().searchData("select * from missing").empty());
    // This statement already fails when it is prepared, so no row can have been delivered.
    EXPECT_EQ(log_.lines().back(), "查询失败，错误码:1，错误原因:no such table: missing\n");
}

struct CountCase {
    const char* sql;
    int expected;
};

class DBUtilCountTest : public DBUtilTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DBUtilCountTest, ReadsTheFirstColumnOfTheLastRow) {
    EXPECT_EQ(db().searchDataCount(GetParam().sql), GetParam().expected);
}

// The last row counts: ids 1 and 2 give 2, and no row at all gives 0. Fractions are cut off, null
// and text give 0, and numbers beyond the range of an int stop at its limits.
INSTANTIATE_TEST_SUITE_P(Queries, DBUtilCountTest,
                         ::testing::Values(CountCase{"select count(*) from t", 2},
                                           CountCase{"select id from t where id > 5", 0},
                                           CountCase{"select id from t order by id", 2},
                                           CountCase{"select 3.9", 3}, CountCase{"select null", 0},
                                           CountCase{"select 'abc'", 0},
                                           CountCase{"select 1e20", 2147483647},
                                           CountCase{"select -1e20", -2147483647 - 1}));

// An empty result gives 0 as well, so the log is the only difference between the two.
TEST_F(DBUtilTest, ACountThatFailsIsLoggedAndGivesZero) {
    EXPECT_EQ(db().searchDataCount("select count(*) from missing"), 0);
    EXPECT_EQ(log_.lines().back(), "查询记录条数失败，错误码:1，错误原因:no such table: missing\n");
}

TEST_F(DBUtilTest, AFailingInsertIsRolledBackWholeAndLogged) {
    // The first of the two statements would succeed alone. The second breaks the primary key with
    // code 19, and the whole text is one transaction, so row 3 must vanish too.
    EXPECT_FALSE(db().insertData(
        "insert into t (id, a) values (3, 'new'); insert into t (id, a) values (1, 'dup')"));

    EXPECT_EQ(count(), "2");
    EXPECT_EQ(log_.lines().back(),
              "插入记录失败，错误码:19，错误原因:UNIQUE constraint failed: t.id\n");
    // Nothing stays locked: the next write goes through.
    EXPECT_TRUE(db().insertData("insert into t (id, a) values (3, 'new')"));
    EXPECT_EQ(count(), "3");
}

struct WriteCase {
    bool (DBUtil::*write)(const std::string&);
    const char* message;
};

class DBUtilWriteTest : public DBUtilTest, public ::testing::WithParamInterface<WriteCase> {};

// The same update goes through all three functions: the statement's kind is not looked at, and the
// function called decides which message is logged.
TEST_P(DBUtilWriteTest, EachWriteLogsItsOwnFailure) {
    // The outer brackets are needed because a call binds more tightly than the operator for member
    // pointers.
    EXPECT_FALSE((db().*GetParam().write)("update missing set a=1"));
    EXPECT_EQ(log_.lines().back(),
              std::string(GetParam().message) + "，错误码:1，错误原因:no such table: missing\n");
}

INSTANTIATE_TEST_SUITE_P(Writes, DBUtilWriteTest,
                         ::testing::Values(WriteCase{&DBUtil::insertData, "插入记录失败"},
                                           WriteCase{&DBUtil::updateData, "修改记录失败"},
                                           WriteCase{&DBUtil::deleteData, "删除记录失败"}));

TEST_F(DBUtilTest, SingleWritesCommit) {
    EXPECT_TRUE(db().updateData("update t set a='changed' where id=2"));
    EXPECT_TRUE(db().deleteData("delete from t where id=1"));
    // One value covers both writes: the changed text was committed, and the "x" of row 1 is gone
    // with its row.
    EXPECT_EQ(SqliteFile(workingCopy()).scalar("select group_concat(a) from t"), "changed");
}

TEST_F(DBUtilTest, ABatchWithAFailedStatementKeepsNothingAndSaysSo) {
    db().beginBatch();
    EXPECT_EQ(db().batchData("insert into t (id, a) values (10, 'before')"), 0);
    // batchData() returns the SQLite code at once, but the batch stays open and endBatch() gives
    // the verdict on the whole.
    EXPECT_EQ(db().batchData("insert into t (id, a) values (1, 'duplicate')"), 19);
    db().batchData("insert into t (id, a) values (11, 'after')");
    EXPECT_FALSE(db().endBatch());

    EXPECT_EQ(count("id in (10, 11)"), "0");
    EXPECT_EQ(count(), "2");
    // Two lines are expected, one for the statement that failed and, as the last, one from
    // endBatch() saying that nothing was kept.
    EXPECT_TRUE(
        log_.contains("批量修改记录失败，错误码:19，错误原因:UNIQUE constraint failed: t.id\n"));
    EXPECT_EQ(log_.lines().back(),
              "批量修改记录失败，错误码:19，错误原因:nothing of the batch was kept\n");

    // The next batch starts clean.
    db().beginBatch();
    db().batchData("insert into t (id, a) values (12, 'next')");
    EXPECT_TRUE(db().endBatch());
    EXPECT_EQ(count("id = 12"), "1");
}

TEST_F(DBUtilTest, AStatementHoldingANulByteIsRefusedRatherThanCut) {
    using namespace std::string_literals;
    // Cut at the NUL, this would change every row instead of none.
    const std::string cutWouldWiden = "update t set a='changed' where 1\0 and id=99"s;
    EXPECT_FALSE(db().updateData(cutWouldWiden));
    db().beginBatch();
    db().batchData(cutWouldWiden);
    // A refused statement spoils its batch just as one that SQLite rejected.
    EXPECT_FALSE(db().endBatch());
    EXPECT_TRUE(db().searchData("select id from t where 1\0 and id=99"s).empty());

    EXPECT_EQ(count("a = 'changed'"), "0");
    EXPECT_TRUE(
        log_.contains("修改记录失败，错误码:21，错误原因:the statement holds a NUL byte\n"));
    EXPECT_TRUE(
        log_.contains("批量修改记录失败，错误码:21，错误原因:the statement holds a NUL byte\n"));
    EXPECT_TRUE(log_.contains("查询失败，错误码:21，错误原因:the statement holds a NUL byte\n"));
}

TEST_F(DBUtilTest, ACommitThatFailsIsReportedAndKeepsNothing) {
    // Another connection in the middle of a read keeps the writer from committing.
    SqliteFile reader(workingCopy());
    // The select inside an open transaction keeps a shared lock after it has finished. The writer
    // can still prepare its changes, but its commit ends with code 5, busy.
    reader.exec("begin; select count(*) from t;");

    db().beginBatch();
    db().batchData("insert into t (id, a) values (30, 'batch')");
    EXPECT_FALSE(db().endBatch());
    EXPECT_FALSE(db().insertData("insert into t (id, a) values (31, 'single')"));
    EXPECT_TRUE(log_.contains("提交事务记录失败，错误码:5"));

    reader.exec("commit;");
    // Checked once the reader has let go. The insert that follows uses id 31 again and goes
    // through, so the failed writes left neither a row nor a lock.
    EXPECT_EQ(count("id in (30, 31)"), "0");
    EXPECT_TRUE(db().insertData("insert into t (id, a) values (31, 'single')"));
}

TEST_F(DBUtilTest, AReadDuringABatchLeavesTheBatchItsConnection) {
    db().beginBatch();
    db().batchData("insert into t (id, a) values (10, 'first')");
    // Two rows and not three: the query runs on a connection of its own and does not see the
    // uncommitted row 10. Had it used and closed the batch's connection, the second insert would
    // fail.
    EXPECT_EQ(db().searchData("select id from t").size(), 2u);
    db().batchData("insert into t (id, a) values (11, 'second')");
    EXPECT_TRUE(db().endBatch());

    EXPECT_EQ(count("id in (10, 11)"), "2");
    EXPECT_EQ(log_.count(), 0u);
}

TEST_F(DBUtilTest, AnUnopenableDatabaseIsLoggedWithAnEmptyReason) {
    std::filesystem::remove(workingCopy());
    // A directory under the database's name makes opening fail with code 14. The calls that then
    // run without a connection report 21, and for both codes the reason stays empty.
    std::filesystem::create_directory(workingCopy());

    EXPECT_TRUE(db().searchData("select 1").empty());
    EXPECT_EQ(db().searchDataCount("select 1"), 0);
    EXPECT_FALSE(db().insertData("insert into t (id) values (5)"));

    EXPECT_TRUE(log_.contains("打开数据库失败，错误码:14，错误原因:\n"));
    EXPECT_TRUE(log_.contains("查询失败，错误码:21，错误原因:\n"));
    EXPECT_TRUE(log_.contains("开始事务记录失败，错误码:21，错误原因:\n"));
}

TEST_F(DBUtilTest, NothingRunsAfterABeginThatFailed) {
    std::filesystem::remove(workingCopy());
    std::filesystem::create_directory(workingCopy());

    EXPECT_FALSE(db().insertData("insert into t (id) values (5)"));
    db().beginBatch();
    EXPECT_NE(db().batchData("insert into t (id) values (6)"), 0);
    EXPECT_FALSE(db().endBatch());

    // The exact list shows what did not happen. The single insert gives the two lines of opening
    // and beginning, the batch gives the same two and one from endBatch(), and batchData() adds
    // none.
    EXPECT_EQ(
        log_.lines(),
        (std::vector<std::string>{
            "打开数据库失败，错误码:14，错误原因:\n", "开始事务记录失败，错误码:21，错误原因:\n",
            "打开数据库失败，错误码:14，错误原因:\n", "开始事务记录失败，错误码:21，错误原因:\n",
            "批量修改记录失败，错误码:21，错误原因:nothing of the batch was kept\n"}));
}

TEST_F(DBUtilTest, BatchStatementsWithoutAnOpenBatchAreLoggedNotRun) {
    // There is no open batch, so no connection to run on; the statement is logged with code 21 and
    // the table keeps its two rows.
    db().batchData("insert into t (id) values (5)");
    EXPECT_TRUE(log_.contains("批量修改记录失败，错误码:21"));
    EXPECT_EQ(count(), "2");
}

TEST_F(DBUtilTest, TableExistenceNeedsAnOpenConnectionAndQuotesTheName) {
    // Without an open connection the answer is false for a table that does exist, and nothing is
    // logged.
    EXPECT_FALSE(db().isExistTableByName("t"));

    db().openDBWithName("game.db");
    EXPECT_TRUE(db().isExistTableByName("t"));
    EXPECT_FALSE(db().isExistTableByName("missing"));
    // Pasted in without escaping, this name would turn the condition into one that is true for
    // each row and make the table seem to exist.
    EXPECT_FALSE(db().isExistTableByName("x' or '1'='1"));
    db().closeDB();

    EXPECT_EQ(log_.count(), 0u);
}

TEST_F(DBUtilTest, TablesAreCreatedOnlyWhenMissingAndDroppedOnlyWhenPresent) {
    db().createTable("create table extra (v)", "extra");
    // Run a second time, the statement would fail because the table exists and leave a log line.
    // The empty log at the end shows that it was skipped, and likewise for the second drop.
    db().createTable("create table extra (v)", "extra");
    EXPECT_EQ(
        SqliteFile(workingCopy()).scalar("select count(*) from sqlite_master where name='extra'"),
        "1");

    db().deleteTable("drop table extra", "extra");
    db().deleteTable("drop table extra", "extra");
    EXPECT_EQ(
        SqliteFile(workingCopy()).scalar("select count(*) from sqlite_master where name='extra'"),
        "0");
    EXPECT_EQ(log_.count(), 0u);
}

TEST_F(DBUtilTest, TransactionsCommitOnZeroAndRollBackOtherwise) {
    db().openDBWithName("game.db");
    EXPECT_EQ(db().beginTransaction(), 0);
    db().batchData("insert into t (id) values (20)");
    // The argument is an error code, not a yes or no: 1 rolls row 20 back and 0 below commits row
    // 21. The returned 0 means that ending the transaction worked, in either direction.
    EXPECT_EQ(db().comitTransaction(1), 0);
    EXPECT_EQ(db().beginTransaction(), 0);
    db().batchData("insert into t (id) values (21)");
    EXPECT_EQ(db().comitTransaction(0), 0);
    db().closeDB();

    EXPECT_EQ(count("id = 20"), "0");
    EXPECT_EQ(count("id = 21"), "1");
}

}  // namespace
}  // namespace storage_test
