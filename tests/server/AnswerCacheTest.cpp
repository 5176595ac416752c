// Finished answers kept between the front and the service: tagged with the store's version,
// revalidated with If-None-Match, and never handed out once an import or a report, made by
// this server or by any other process on the same store, has changed what they say.

#include "server/AnswerCache.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "server/ApiService.h"
#include "tests/server/ClientRequests.h"
#include "tests/server/RawConnection.h"
#include "tests/server/StoreTestBase.h"
#include "tests/server/TestContent.h"

namespace servertest {
namespace {

using server::ContentTable;

// The leaderboard test uses this one id both to save a report and to ask for the board, so the
// asker has a row of its own on the page it reads.
const std::string kAsker = "cafecafecafecafe";

// The fixture writes to one store from two sides: server_ answers requests over store_, while
// elsewhere_ changes the same data without telling it. Tests compare what the server sends with
// uncached(), so a stale kept answer shows up as a body that differs.
class AnswerCacheTest : public StoreTestBase {
protected:
    void SetUp() override {
        StoreTestBase::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself before it uses store_ and database_.
        if (IsSkipped()) {
            return;
        }
        content_ = TestContent::shipped();
        // The 700 extra waves give the paged requests rows to read: page 3 at 300 a page starts
        // after row 600, so it still has something to answer.
        TestContent::addWaves(content_, 1000, 700);
        store_->importContent(content_, {});
        // Another process on the same store: whatever it writes, this server hears nothing of.
        elsewhere_ = database_->open(2);
    }

    // What the service alone answers now, with nothing kept.
    std::string uncached(const std::string& target) {
        // The target must contain a question mark. Without one, find gives npos, and npos + 1
        // wraps to 0, so the whole target would be passed on as the query.
        const auto question = target.find('?');
        server::ApiService service(*store_);
        return service.handle(target.substr(0, question), target.substr(question + 1)).body;
    }

    // Asks for the wave count and returns the requestTime it carries. Tests pass that text back as
    // the since of a page request to pin the page to the revision current at this call, so it
    // matters whether it is called before or after an import.
    std::string cursorOfCount(const std::string& since) {
        rapidjson::Document count = getJson(ClientRequests::waves(1, since, true));
        return count["requestTime"].GetString();
    }

    // Changes a wave row, a base row and adds a wave row, in the other process.
    void importElsewhere(std::int64_t round) {
        // The values depend on the round, so monster_num becomes 51, 52, then 53 and each import
        // really changes rows. Importing the same value twice would leave the row as it was and
        // test nothing.
        TestContent::set(content_, ContentTable::waves(), 1001, "monster_num", 50 + round);
        TestContent::set(content_, ContentTable::towers(), 1, "build_spend", 100 + round);
        TestContent::addWaves(content_, 2000 + round, 1);
        // Proves that the import changed something. A failed ASSERT leaves only this helper, and
        // the calling test goes on.
        ASSERT_GT(elsewhere_->importContent(content_, {}).changedRows, 0u);
    }

    // Stores a row on page 1, the board the leaderboard test reads, and insists that it was
    // accepted, since a refused report would leave the board unchanged.
    void reportElsewhere(const std::string& installId, const std::string& nickname, int level) {
        server::LeaderboardReport report;
        report.installId = installId;
        report.nickname = nickname;
        report.pageId = 1;
        report.level = level;
        ASSERT_EQ(elsewhere_->saveLeaderboard(report), server::ReportOutcome::Stored);
    }

    // A conditional GET on a connection kept open, read as the bytes say: a 304 carries no
    // length, so only a connection still in step shows the next answer right.
    struct Conditional {
        int status = 0;
        std::string tag;
        std::string body;
    };
    // Sends one request and reads exactly one answer, so calls on the same connection must not
    // overlap. The ifNoneMatch text goes into the header as given and must bring its own quotes. A
    // missing ETag or blank line leaves tag or body empty.
    static Conditional conditional(RawConnection& connection, const std::string& target,
                                   const std::string& ifNoneMatch) {
        connection.send("GET " + target + " HTTP/1.1\r\nHost: x\r\nIf-None-Match: " + ifNoneMatch +
                        "\r\n\r\n");
        const std::string answer = connection.readAnswer();
        Conditional read;
        read.status = RawConnection::statusOf(answer);
        const auto tagAt = answer.find("\r\nETag: ");
        if (tagAt != std::string::npos) {
            // The marker is 8 characters long, counting the line break before the name and the
            // colon and space after it, so the value starts at tagAt + 8 and runs to the next line
            // break.
            const auto from = tagAt + 8;
            read.tag = answer.substr(from, answer.find("\r\n", from) - from);
        }
        const auto bodyAt = answer.find("\r\n\r\n");
        read.body = bodyAt == std::string::npos ? "" : answer.substr(bodyAt + 4);
        return read;
    }

    // The full content as last imported. Each import edits this copy and passes it whole, so
    // changes pile up from round to round.
    server::ContentSet content_;
    // Being a member of the derived class, it is destroyed before the members inherited from the
    // base, database_ among them.
    std::unique_ptr<server::Store> elsewhere_;
};

TEST_P(AnswerCacheTest, TheCurrentTagIsAnswered304AndAChangedRevision200) {
    // Taken before the import, so the pinned page below keeps referring to the revision the first
    // answers came from.
    const std::string pinned = cursorOfCount("");
    struct Case {
        const char* what;
        std::string target;
        // True where the body must stay the same after the import, although its tag still changes.
        bool pinnedToItsRevision;
    };
    const std::vector<Case> cases = {
        {"base data", ClientRequests::baseData(""), false},
        {"wave count", ClientRequests::waves(1, "", true), false},
        {"wave page by offset", ClientRequests::waves(2, "", false, 300), false},
        {"pinned wave page", ClientRequests::waves(1, pinned, false, 300), true},
    };
    // Holds the first answer of each case at the same index as in cases, for comparison after the
    // import.
    std::vector<httplib::Result> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto plain = server_->get(c.target);
        ASSERT_TRUE(plain);
        ASSERT_EQ(plain->status, 200);
        const std::string tag = plain->get_header_value("ETag");
        ASSERT_FALSE(tag.empty());
        EXPECT_EQ(plain->get_header_value("Cache-Control"), "no-cache");
        RawConnection connection(server_->port());
        // The second value is a list with a foreign tag in front, so the current tag has to be
        // found anywhere in the header and not only as its whole text.
        for (const std::string& held : {tag, "\"elsewhere-1\", " + tag}) {
            const Conditional again = conditional(connection, c.target, held);
            EXPECT_EQ(again.status, 304) << held;
            EXPECT_TRUE(again.body.empty());
            EXPECT_EQ(again.tag, tag);
        }
        // A tag the server never gave must bring the full answer. It also follows two 304 answers
        // on the same connection, so it would be misread if either had left bytes behind.
        const Conditional unheld = conditional(connection, c.target, "\"elsewhere-1\"");
        EXPECT_EQ(unheld.status, 200);
        EXPECT_EQ(unheld.body, plain->body);
        first.push_back(std::move(plain));
    }

    importElsewhere(1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string oldTag = first[i]->get_header_value("ETag");
        auto after = server_->get(c.target, {{"If-None-Match", oldTag}});
        ASSERT_TRUE(after);
        EXPECT_EQ(after->status, 200);
        // This holds for the pinned page too: its body is unchanged, yet the old tag no longer
        // matches, because the tag follows the store's version and not the bytes of the answer.
        EXPECT_NE(after->get_header_value("ETag"), oldTag);
        EXPECT_EQ(after->body, uncached(c.target));
        if (c.pinnedToItsRevision) {
            EXPECT_EQ(after->body, first[i]->body) << "a pinned page answers its own revision";
        } else {
            EXPECT_NE(after->body, first[i]->body);
        }
    }
}

TEST_P(AnswerCacheTest, AKeptAnswerIsNeverServedAfterAnImportChangesIt) {
    const std::string pinned = cursorOfCount("");
    std::vector<std::string> targets = {
        ClientRequests::baseData(""),
        ClientRequests::waves(1, "", true),
        ClientRequests::waves(1, pinned, false, 500),
    };
    for (int page = 1; page <= 3; ++page) {
        targets.push_back(ClientRequests::waves(page, "", false, 300));
    }
    // Targets grow by one freshly pinned page a round, from 6 to 7, 8 and 9. Cursors of earlier
    // rounds are asked again after later imports, so old pinned pages are checked beside unpinned
    // ones that must move on.
    for (std::int64_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE("import " + std::to_string(round));
        const std::string since = cursorOfCount(std::string());
        targets.push_back(ClientRequests::waves(1, since, false, 500));
        for (const std::string& target : targets) {
            // Asked twice: the second is answered from what the first kept.
            for (int ask = 0; ask < 2; ++ask) {
                auto answer = server_->get(target);
                ASSERT_TRUE(answer);
                ASSERT_EQ(answer->status, 200);
                EXPECT_EQ(answer->body, uncached(target)) << target;
            }
        }
        // Importing after the reads means the next round asks for targets whose answers were
        // already kept under the older revision.
        importElsewhere(round);
    }
}

TEST_P(AnswerCacheTest, ALeaderboardPageIsKeptUntilAReportChangesIt) {
    const std::string board = ClientRequests::categoryTop(kAsker, "x", 1, 1);
    ASSERT_EQ(server_->get(ClientRequests::saveTop(kAsker, "Ann", 5, 1, 3))->status, 200);
    auto before = server_->get(board);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->status, 200);
    const std::string tag = before->get_header_value("ETag");
    RawConnection connection(server_->port());
    EXPECT_EQ(conditional(connection, board, tag).status, 304);

    // A report in another process: the next read sees it.
    reportElsewhere("beefbeefbeefbeef", "Bo", 7);
    // Sending the old tag makes the check strict: had the other process's report gone unnoticed,
    // this would be a 304 without a body.
    auto afterElsewhere = server_->get(board, {{"If-None-Match", tag}});
    ASSERT_TRUE(afterElsewhere);
    EXPECT_EQ(afterElsewhere->status, 200);
    EXPECT_NE(afterElsewhere->body.find("\"Bo\""), std::string::npos) << afterElsewhere->body;
    EXPECT_EQ(afterElsewhere->body, uncached(board));

    // A report through this server that changes only a member of a row already listed.
    ASSERT_EQ(server_->get(ClientRequests::saveTop(kAsker, "Ann", 77, 1, 3))->status, 200);
    auto afterHere = server_->get(board);
    ASSERT_TRUE(afterHere);
    EXPECT_NE(afterHere->body.find("\"goldCoin\":77"), std::string::npos) << afterHere->body;
    EXPECT_EQ(afterHere->body, uncached(board));
    EXPECT_NE(afterHere->get_header_value("ETag"), afterElsewhere->get_header_value("ETag"));
}

TEST_P(AnswerCacheTest, WhatIsKeptStaysWithinItsBoundAndEveryAnswerIsStillRight) {
    // 24 << 10 is 24576 bytes, meant to be too little for all 20 pages asked for below, which the
    // last size check confirms.
    constexpr std::size_t kBound = 24 << 10;
    server::ApiService service(*store_);
    server::AnswerCache cache(service, *store_, kBound);
    // The second pass asks for the same 20 pages again, so it meets both pages still kept and
    // pages that had to be made anew, and both must match the service.
    for (int pass = 0; pass < 2; ++pass) {
        for (int page = 1; page <= 20; ++page) {
            const std::string target = ClientRequests::waves(page, "", false, 40);
            const auto question = target.find('?');
            const std::string path = target.substr(0, question);
            const std::string query = target.substr(question + 1);
            const server::ApiService::Answer answer = cache.handle(path, query, "");
            ASSERT_EQ(answer.status, 200);
            EXPECT_EQ(answer.body, service.handle(path, query).body) << page;
            // Checked after each answer and not just at the end, so going over the bound for a
            // moment fails as well.
            EXPECT_LE(cache.kept().bytes(), kBound);
        }
    }
    // The two limits belong together: above 0 shows that answers are kept at all, and below 20,
    // the number of different targets, shows that some were not.
    EXPECT_GT(cache.kept().size(), 0u);
    EXPECT_LT(cache.kept().size(), 20u) << "the bound never came into play";

    server::AnswerCache off(service, *store_, 0);
    const std::string baseData = ClientRequests::baseData("");
    const auto question = baseData.find('?');
    const server::ApiService::Answer plain =
        off.handle(baseData.substr(0, question), baseData.substr(question + 1), "");
    EXPECT_EQ(plain.status, 200);
    EXPECT_TRUE(plain.headers.empty()) << "a bound of nothing keeps and tags nothing";
    EXPECT_EQ(off.kept().size(), 0u);
}

HEARTHWARD_BOTH_STORES(AnswerCacheTest);

}  // namespace
}  // namespace servertest
