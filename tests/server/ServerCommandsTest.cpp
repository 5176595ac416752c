// The operator's commands: import of a content set (all or nothing), the settings, usage.

#include "server/ServerCommands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "server/ClientSettings.h"
#include "tests/server/StoreTestBase.h"
#include "tests/server/TestDatabase.h"

namespace servertest {
namespace {

using server::ContentTable;

// Runs the commands in process against a fresh database for each test, on the store the parameter
// names. Output and errors go to string streams that the tests search.
class ServerCommandsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!TestDatabase::available(GetParam())) {
            // The skip returns from SetUp and the test body does not run, so no test meets a null
            // database_.
            GTEST_SKIP() << "no PostgreSQL test cluster";
        }
        database_ = std::make_unique<TestDatabase>(GetParam());
    }

    // Returns the exit status of the command. Both streams are emptied first, so a check sees only
    // what the last command printed. The database option goes at the end, leaving the command name
    // as the first argument.
    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        args.push_back("--database");
        args.push_back(database_->url());
        return server::ServerCommands(out_, err_).run(args);
    }

    // Creates missing parent directories, so the name may contain a slash, as contentDirectory()
    // uses it. The stream is a temporary that closes at the end of its statement, so the file is
    // complete when the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = database_->directory() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A content directory like data/: the shipped schema and content, plus extra SQL.
    std::string contentDirectory(const std::string& name, const std::string& extra) {
        // Each call in a test needs a new name: copy_file throws when the destination already
        // exists.
        const std::string dir = database_->directory() + "/" + name;
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::string(HEARTHWARD_SOURCE_DIR) + "/data/schema.sql",
                                   dir + "/schema.sql");
        std::filesystem::copy_file(std::string(HEARTHWARD_SOURCE_DIR) + "/data/content.sql",
                                   dir + "/content.sql");
        // The name sorts after the other two files. The extra SQL changes tables and rows that
        // those create, so it has to run last.
        write(name + "/zz_extra.sql", extra);
        return dir;
    }

    std::unique_ptr<TestDatabase> database_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_P(ServerCommandsTest, ImportAppliesAContentDirectoryAsOneRevision) {
    ASSERT_EQ(run({"import", "--bundled"}), 0) << err_.str();
    // The doubled quote is SQL's escape, so the stored name is "Gate's End". One updated level and
    // three deleted rows are what the message below must report.
    const std::string changed =
        contentDirectory("next",
                         "UPDATE t_tf_level SET level_name = 'Gate''s End' WHERE id = 1;\n"
                         "DELETE FROM t_tf_level_monster WHERE id > 150;\n");
    ASSERT_EQ(run({"import", changed}), 0) << err_.str();
    EXPECT_NE(out_.str().find("committed revision 2: 1 rows new or changed, 3 removed"),
              std::string::npos)
        << out_.str();

    auto store = database_->open();
    // The bundled import is revision 1, so this asks only for what the second import brought: the
    // single renamed level, with its name in column 3.
    const server::BaseDataDelta delta = store->baseDataSince(1);
    ASSERT_EQ(delta.tables[1].size(), 1u);
    EXPECT_EQ(std::get<std::string>(delta.tables[1][0][3]), "Gate's End");
    EXPECT_EQ(store->waveCountSince(1).total, 3);

    // The same directory again must be recognised as equal to what is stored, though its SQL still
    // contains the UPDATE and the DELETE.
    ASSERT_EQ(run({"import", changed}), 0);
    EXPECT_NE(out_.str().find("nothing changed"), std::string::npos) << out_.str();
}

TEST_P(ServerCommandsTest, RefusedContentChangesNothing) {
    ASSERT_EQ(run({"import", "--bundled"}), 0) << err_.str();
    struct Case {
        const char* what;
        std::string extra;
    };
    // The first case starts with a valid UPDATE, so it shows that work done before the failure is
    // dropped too. 4294967296 is 2 to the 32nd, which would become 0 if it were cut down to 32
    // bits instead of refused.
    const Case cases[] = {
        {"SQL that fails half way", "UPDATE t_tf_page SET page_name = 'x';\nTHIS IS NOT SQL;\n"},
        {"a text where an integer goes", "UPDATE t_tf_level SET init_money = 'lots' WHERE id = 2;"},
        {"an integer past 32 bits", "UPDATE t_tf_tower SET build_spend = 4294967296 WHERE id = 1;"},
        {"a missing table", "DROP TABLE t_tf_monster;"},
        {"an id below 1", "UPDATE t_tf_level_monster SET id = 0 WHERE id = 1;"},
    };
    auto store = database_->open();
    // Taken since revision 0, this is the whole content, kept to compare row for row after the
    // refusals.
    const auto before = store->baseDataSince(0).tables;
    for (const Case& c : cases) {
        // The pointer difference is the index of the case, which gives the directories bad0 to
        // bad4 and keeps their names distinct.
        const std::string dir = contentDirectory("bad" + std::to_string(&c - cases), c.extra);
        EXPECT_EQ(run({"import", dir}), 1) << c.what;
        EXPECT_NE(err_.str().find("refused"), std::string::npos) << c.what << ": " << err_.str();
        EXPECT_EQ(store->revision(), 1) << c.what;
    }
    EXPECT_EQ(store->baseDataSince(0).tables, before);
    // A path that does not exist is a failed import with status 1, not a usage error with status
    // 2.
    EXPECT_EQ(run({"import", database_->directory() + "/nowhere"}), 1);
}

TEST_P(ServerCommandsTest, ImportRefusesLoopsAndSpecialFilesInADirectory) {
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> make;
    };
    // A link to itself cannot be resolved to a file. A pipe without a writer blocks whoever opens
    // it for reading, so an import that opened it the ordinary way would hang here instead of
    // failing.
    const Case cases[] = {
        {"a link to itself",
         [](const std::string& dir) {
             std::filesystem::create_symlink(dir + "/loop.sql", dir + "/loop.sql");
         }},
        {"a named pipe",
         [](const std::string& dir) { ASSERT_EQ(::mkfifo((dir + "/pipe.sql").c_str(), 0600), 0); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string dir = contentDirectory("special" + std::to_string(n++), "");
        c.make(dir);
        EXPECT_EQ(run({"import", dir}), 1) << c.what;
        EXPECT_NE(err_.str().find("refused"), std::string::npos) << c.what << ": " << err_.str();
    }
}

TEST_P(ServerCommandsTest, ConfigSetsCheckedSettings) {
    // Only two members are given; the rest of the stored version must come from the defaults, as
    // the versionNumber check shows.
    ASSERT_EQ(run({"config", "version", "openScreen=1", "appUrl=https://example.org/app"}), 0)
        << err_.str();
    auto store = database_->open();
    const std::string version = *store->setting(server::ClientSettings::kVersion);
    EXPECT_NE(version.find("\"openScreen\":1"), std::string::npos) << version;
    EXPECT_NE(version.find("\"appUrl\":\"https://example.org/app\""), std::string::npos);
    EXPECT_NE(version.find("\"versionNumber\":\"1.0.0\""), std::string::npos);  // defaults kept

    struct Refused {
        std::vector<std::string> args;
        int status;
    };
    const std::string items = write("items.json", R"([{"id":1,"name":"admob","screenStatus":1}])");
    // Status 1 is for a well-formed command whose value is refused, such as an id given as text,
    // an object where an array belongs, or an array holding a bare number. Status 2 is for a
    // command line that names no known setting or none at all.
    const Refused refused[] = {
        {{"config", "version", "openScreen=yes"}, 1},
        {{"config", "version", "noSuchMember=1"}, 1},
        {{"config", "version", "openScreen"}, 1},
        {{"config", "appitems", write("bad1.json", R"([{"id":"1"}])")}, 1},
        {{"config", "appitems", write("bad2.json", R"([{"unknown":1}])")}, 1},
        {{"config", "adverts", write("bad3.json", R"({"id":1})")}, 1},
        {{"config", "adverts", write("bad4.json", "[1]")}, 1},
        {{"config", "colours"}, 2},
        {{"config"}, 2},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(run(r.args), r.status) << r.args.back();
    }
    // The valid version text must survive the refused changes. The two lists must still be unset,
    // which is why the valid items file, written earlier, is imported only after these checks.
    EXPECT_EQ(*store->setting(server::ClientSettings::kVersion), version);
    EXPECT_FALSE(store->setting(server::ClientSettings::kAppItems).has_value());
    EXPECT_FALSE(store->setting(server::ClientSettings::kAdverts).has_value());

    ASSERT_EQ(run({"config", "appitems", items}), 0) << err_.str();
    EXPECT_EQ(*store->setting(server::ClientSettings::kAppItems),
              R"([{"id":1,"name":"admob","screenStatus":1}])");
    ASSERT_EQ(run({"config", "show"}), 0);
    EXPECT_NE(out_.str().find("admob"), std::string::npos);
}

// Needs no database, so it is a plain test outside the parameterised suite. The faulty serve lines
// must be turned down while the arguments are read: a server that really started would keep run()
// from returning.
TEST(ServerCommandsUsageTest, HelpAndUsageErrors) {
    std::ostringstream out;
    std::ostringstream err;
    server::ServerCommands commands(out, err);
    EXPECT_EQ(commands.run({"--help"}), 0);
    EXPECT_NE(out.str().find("--database"), std::string::npos);
    // 70000 is above 65535, the highest TCP port. The other lines cover an unknown command or
    // option, a missing value, a value that is no number or out of range, and an import without a
    // source.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"launch"},
                                                 {"serve", "--port", "70000"},
                                                 {"serve", "--port"},
                                                 {"serve", "--threads", "many"},
                                                 {"serve", "--bogus"},
                                                 {"serve", "--answer-cache-mb", "-1"},
                                                 {"serve", "--answer-cache-mb", "65537"},
                                                 {"--sync", "sometimes"},
                                                 {"import"}}) {
        // Emptied for each case, so the hint at --help must come from this command and not from an
        // earlier one.
        err.str("");
        EXPECT_EQ(commands.run(args), 2) << args.back();
        EXPECT_NE(err.str().find("--help"), std::string::npos);
    }
}

// Each TEST_P above runs once per store; the last argument supplies the name shown for each.
INSTANTIATE_TEST_SUITE_P(Stores, ServerCommandsTest, ::testing::Values("sqlite", "postgresql"),
                         ::servertest::storeName);

}  // namespace
}  // namespace servertest
