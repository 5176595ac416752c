/*
 * Drives ReplayCodec both ways: write turns a ReplayFile into lines of text, and parse turns text
 * back into a ReplayFile or reports a line number and a reason. Round trips cover both file
 * formats, and tables of broken texts pin down which line is blamed and why. Format 2 adds a
 * content fingerprint followed by content rows, and parse compares the two, so a file built by
 * hand must take its fingerprint from the very rows it carries. The size limits come from the
 * codec's own constants, while the messages are matched against literal numbers.
 */
#include "app/ReplayCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Phase = engine::EventDispatcher::TouchPhase;
using Kind = ReplayFile::Input::Kind;

const std::string kHeader =
    "hearthward-replay 1 game 1.0.0 data 1.0.0\n"
    "level 3\n"
    "seed 42\n";
// The same three lines marked as format 2, where the fourth line has to be the content line.
const std::string kContentHeader =
    "hearthward-replay 2 game 1.0.0 data 1.0.0\n"
    "level 3\n"
    "seed 42\n";
const std::string kContent = kContentHeader + "content 0000000000000000\n";
// A space separates fields, so the one inside the value is written as %20.
const std::string kRow = "row t_tf_tower id=4 tower_name=Arrow%20tower\n";

// Collects awkward but valid values, so that one round trip covers the largest seed, empty
// strings, escapes, control bytes and several events on one tick.
ReplayFile sampleFile() {
    ReplayFile file;
    file.gameVersion = "1.0.0";
    file.dataVersion = "2.1-rc_3";
    file.level = 12;
    file.seed = 18446744073709551615ULL;
    file.content = {
        {"t_tf_level", {{"id", "3"}, {"monster_path1", "1,2;3,4 5=6"}, {"level_name", ""}}},
        {"t_tf_monster", {{"bullet_offsety", "0.55"}, {"id", "9"}, {"name", "%\"\xff"}}}};
    // Computed after the rows are set, because parse refuses a file whose rows give another
    // fingerprint.
    file.contentFingerprint = ReplayCodec::contentFingerprint(file.content);
    // A bare pair of quotes in the text stands for an empty string. The last key consists of just
    // those two characters and must be escaped, or it would read back as an empty key and be
    // refused.
    file.settings = {{"userGemStone", "200"},
                     {"key with space", "a value%with \"quotes\"\r\n\x01\xff"},
                     {"empty", ""},
                     {"\"\"", "%"}};
    // Ticks may repeat but not fall, and the order within a tick must survive. One third has no
    // exact decimal form, so the points come back equal only if write emits enough digits for a
    // float.
    file.inputs = {
        {Kind::Touch, 0, Phase::Began, 0, {512.5f, 0.1f}, 0},
        {Kind::Touch, 0, Phase::Moved, 0, {-3.25e-7f, 99999.9f}, 0},
        {Kind::Key, 60, Phase::Began, 0, {}, '\x1b'},
        {Kind::Touch, 60, Phase::Ended, 4, {1.0f / 3.0f, 2.0f / 3.0f}, 0},
        {Kind::Touch, 61, Phase::Cancelled, 1048576, {7, 8}, 0},
        {Kind::Key, 200, Phase::Began, 0, {}, '2'},
    };
    // Ticks rise strictly here, as a second hash for the same tick is refused. The last one shows
    // that the end tick itself may carry a hash.
    file.checkpoints = {{60, 0}, {120, 0xfedcba9876543210ULL}, {201, 1}};
    file.endTick = 201;
    return file;
}

TEST(ReplayCodecTest, AWrittenFileReadsBackTheSameToTheLastBitOfEveryPoint) {
    const ReplayFile file = sampleFile();
    const std::string text = ReplayCodec::write(file);
    ReplayCodec::Error error;
    std::optional<ReplayFile> read = ReplayCodec::parse(text, error);
    ASSERT_TRUE(read) << error.line << ": " << error.reason << "\n" << text;
    EXPECT_EQ(*read, file);
    // A hash of tick T comes before the inputs of T, which are dispatched after it was taken.
    EXPECT_NE(text.find("hash 60 0000000000000000\nkey 60 1b\ntouch 60 ended 4 "),
              std::string::npos)
        << text;
    // Writing what was read gives the same bytes again, so nothing in the text depends on the
    // object it first came from.
    EXPECT_EQ(ReplayCodec::write(*read), text);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(text.rfind("hearthward-replay 2 game 1.0.0 data 2.1-rc_3\nlevel 12\n", 0), 0u);
    // Only the space is escaped. The second "=" stays raw, so a reader has to split a column at
    // its first "=". The empty value becomes two quotes, because an empty field is refused.
    EXPECT_NE(text.find("\nrow t_tf_level id=3 monster_path1=1,2;3,4%205=6 level_name=\"\"\n"),
              std::string::npos)
        << text;
}

TEST(ReplayCodecTest, TheContentFingerprintFollowsEveryValueAndTheOrderOfTheRows) {
    const std::vector<ContentRow> rows = sampleFile().content;
    std::vector<ContentRow> changed = rows;
    // Changes one digit in one column of the second row and leaves the names, the order and the
    // number of rows alone.
    changed[1].columns[0].second = "0.56";
    std::vector<ContentRow> swapped = {rows[1], rows[0]};
    const std::uint64_t fingerprint = ReplayCodec::contentFingerprint(rows);
    EXPECT_NE(ReplayCodec::contentFingerprint(changed), fingerprint);
    EXPECT_NE(ReplayCodec::contentFingerprint(swapped), fingerprint);
    EXPECT_NE(ReplayCodec::contentFingerprint({}), fingerprint);
}

// The format before content: no content line, read as it always was, and written back alike.
TEST(ReplayCodecTest, AFileOfTheFirstFormatReadsWithoutContentAndWritesBackUnchanged) {
    // Equal bytes at the end show that write stays with format 1 for such a file; adding a content
    // line would change them.
    const std::string text = kHeader + "setting a 1\nhash 60 0000000000000001\nend 60\n";
    ReplayCodec::Error error;
    std::optional<ReplayFile> read = ReplayCodec::parse(text, error);
    ASSERT_TRUE(read) << error.line << ": " << error.reason;
    EXPECT_EQ(read->formatVersion(), 1);
    EXPECT_FALSE(read->contentFingerprint);
    EXPECT_TRUE(read->content.empty());
    EXPECT_EQ(ReplayCodec::write(*read), text);
}

TEST(ReplayCodecTest, TheSmallestFileIsAHeaderAndAnEndAndWindowsLineEndsAreRead) {
    ReplayCodec::Error error;
    // The last line has no line end at all, and the others end in CR LF. A carriage return left in
    // place would make "42\r" an invalid seed.
    std::optional<ReplayFile> read = ReplayCodec::parse(
        "hearthward-replay 1 game 1.0.0 data 1.0.0\r\nlevel 3\r\nseed 42\r\nend 0", error);
    ASSERT_TRUE(read) << error.reason;
    EXPECT_EQ(read->level, 3);
    EXPECT_EQ(read->seed, 42u);
    EXPECT_EQ(read->endTick, 0u);
    EXPECT_TRUE(read->inputs.empty());
}

TEST(ReplayCodecTest, EveryMalformedFileIsRefusedWithItsLineAndReason) {
    struct Case {
        const char* name;
        std::string text;
        // Counted from 1. Zero marks a refusal that belongs to no single line, such as an empty
        // text or a missing end.
        std::size_t line;
        std::string reason;
    };
    // One byte over the limit. The text is no known line kind either, so the expected reason shows
    // that length is checked before the content of the line.
    const std::string longLine(ReplayCodec::kMaxLineLength + 1, 'x');
    const Case cases[] = {
        {"empty file", "", 0, "the file ends before its events"},
        {"not a replay", "hello\n", 1, "not a replay file"},
        {"short version line", "hearthward-replay 1 game 1.0.0\n", 1, "the version line must"},
        {"newer format", "hearthward-replay 3 game 1.0.0 data 1.0.0\n", 1,
         "replay format 3 is not one this build reads (it reads 1 to 2)"},
        {"format zero", "hearthward-replay 0 game 1.0.0 data 1.0.0\n", 1,
         "replay format 0 is not one this build reads"},
        {"version with a slash", "hearthward-replay 1 game ../x data 1.0.0\n", 1,
         "a version must be"},
        {"level missing", "hearthward-replay 1 game 1 data 1\nseed 4\n", 2, "expected \"level N\""},
        {"level zero", "hearthward-replay 1 game 1 data 1\nlevel 0\n", 2, "the level must be"},
        {"level huge", "hearthward-replay 1 game 1 data 1\nlevel 99999999999\n", 2,
         "the level must be"},
        {"seed negative", "hearthward-replay 1 game 1 data 1\nlevel 1\nseed -1\n", 3,
         "the seed must be"},
        {"seed with sign", "hearthward-replay 1 game 1 data 1\nlevel 1\nseed +1\n", 3,
         "the seed must be"},
        {"no end", kHeader + "hash 60 0000000000000001\n", 0, "the end line is missing"},
        {"after the end", kHeader + "end 5\ntouch 5 began 0 1 1\n", 5, "a line after the end"},
        {"ticks backwards", kHeader + "touch 9 began 0 1 1\ntouch 8 ended 0 1 1\nend 9\n", 5,
         "tick 8 comes after tick 9"},
        {"end before its inputs", kHeader + "touch 9 began 0 1 1\nend 3\n", 5,
         "tick 3 comes after tick 9"},
        {"tick beyond a day", kHeader + "end 5184001\n", 4, "the tick must be"},
        {"tick not a number", kHeader + "end soon\n", 4, "the tick must be"},
        {"unknown kind", kHeader + "swipe 3 1 1\nend 3\n", 4, "unknown line kind \"swipe\""},
        {"bad phase", kHeader + "touch 3 pressed 0 1 1\nend 3\n", 4, "the touch phase must be"},
        {"negative id", kHeader + "touch 3 began -1 1 1\nend 3\n", 4, "the touch id must be"},
        {"touch short", kHeader + "touch 3 began 0 1\nend 3\n", 4, "expected \"touch TICK"},
        {"point not finite", kHeader + "touch 3 began 0 nan 1\nend 3\n", 4,
         "a touch point must be"},
        {"point infinite", kHeader + "touch 3 began 0 1 inf\nend 3\n", 4, "a touch point must be"},
        {"point far away", kHeader + "touch 3 began 0 100001 1\nend 3\n", 4,
         "a touch point must be"},
        {"key of three digits", kHeader + "key 3 1b0\nend 3\n", 4, "expected \"key TICK HEX\""},
        {"key not hex", kHeader + "key 3 zz\nend 3\n", 4, "expected \"key TICK HEX\""},
        {"short hash", kHeader + "hash 60 abc\nend 60\n", 4, "sixteen hex digits"},
        {"hash twice", kHeader + "hash 60 0000000000000001\nhash 60 0000000000000001\nend 60\n", 5,
         "a second hash for tick 60"},
        {"setting after an input", kHeader + "touch 3 began 0 1 1\nsetting a 1\nend 3\n", 5,
         "settings come before"},
        {"setting bad escape", kHeader + "setting a %4\nend 3\n", 4, "a bad escape"},
        {"setting raw quote", kHeader + "setting a b\"c\nend 3\n", 4, "a bad escape"},
        {"setting empty key", kHeader + "setting \"\" 1\nend 3\n", 4, "a setting needs a key"},
        {"setting short", kHeader + "setting a\nend 3\n", 4, "expected \"setting KEY VALUE\""},
        {"two spaces", kHeader + "end  3\n", 4, "an empty field"},
        {"empty line", kHeader + "\nend 3\n", 4, "an empty line"},
        {"long line", kHeader + longLine + "\nend 3\n", 4, "longer than 4096 bytes"},
        {"trailing space", kHeader + "end 3 \n", 4, "an empty field"},
        {"content line missing", kContentHeader + "setting a 1\nend 3\n", 4,
         "expected \"content HEX\""},
        {"short fingerprint", kContentHeader + "content abc\nend 3\n", 4, "sixteen hex digits"},
        {"rows in format 1", kHeader + kRow + "end 3\n", 4, "a file of format 1 carries no"},
        {"row after a setting", kContent + "setting a 1\n" + kRow + "end 3\n", 6,
         "content rows come before"},
        {"row after a hash", kContent + "hash 1 0000000000000001\n" + kRow + "end 3\n", 6,
         "content rows come before"},
        {"row of another table", kContent + "row adv id=1\nend 3\n", 5,
         "\"adv\" is not a content table"},
        {"row without columns", kContent + "row t_tf_tower\nend 3\n", 5,
         "expected \"row TABLE COLUMN=VALUE ...\""},
        {"row without its id", kContent + "row t_tf_tower tower_grade=1\nend 3\n", 5,
         "a row needs its id column"},
        {"column without a value", kContent + "row t_tf_tower id\nend 3\n", 5,
         "a column must be NAME=VALUE"},
        {"column name with a quote", kContent + "row t_tf_tower id=1 a'b=2\nend 3\n", 5,
         "a column must be NAME=VALUE"},
        {"column named twice", kContent + "row t_tf_tower id=1 id=2\nend 3\n", 5,
         "the column \"id\" comes twice"},
        {"value with a raw quote", kContent + "row t_tf_tower id=1 a=b\"\nend 3\n", 5,
         "a bad value in the column \"a\""},
        {"value with a NUL", kContent + "row t_tf_tower id=1 a=%00\nend 3\n", 5,
         "a bad value in the column \"a\""},
        {"rows of another fingerprint", kContent + kRow + "end 3\n", 4,
         "the content rows do not give this fingerprint"},
        {"long row", kContent + "row t_tf_tower id=1 a=" + std::string(65536, 'x') + "\nend 3\n", 5,
         "longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        ReplayCodec::Error error;
        EXPECT_FALSE(ReplayCodec::parse(c.text, error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.reason;
        // The reason is matched as a fragment, so the table need not repeat whole messages.
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.name << ": " << error.reason;
    }
}

// The recorder asks whether content fits before it carries it: what fits must read back, and
// what does not must be what the reader would refuse.
TEST(ReplayCodecTest, ContentThatCanBeCarriedIsExactlyContentThatReadsBack) {
    const std::string prefix = "row t_tf_level id=1 a=";
    // Builds a row whose written line has exactly lineLength bytes, line end not counted. The
    // prefix takes 22 bytes, so a length of 100 leaves 78 for the value. The filler needs no
    // escaping, which keeps one character to one byte; lineLength must not be below the prefix.
    auto rowOfLine = [&](std::size_t lineLength) {
        return ContentRow{"t_tf_level",
                          {{"id", "1"}, {"a", std::string(lineLength - prefix.size(), 'x')}}};
    };
    ContentRow wide{"t_tf_tower", {{"id", "1"}}};
    // The id column already takes one place, so counting starts at 1. With a limit of 64 the loop
    // ends at c63, and the c64 added below is the 65th column. Its name is new, so the row fails
    // for its width and not for a repeated name.
    for (std::size_t i = 1; i < ReplayCodec::kMaxRowColumns; ++i) {
        wide.columns.emplace_back("c" + std::to_string(i), "1");
    }
    ContentRow wider = wide;
    wider.columns.emplace_back("c64", "1");
    // The rows are identical down to their id, and they are expected to fit: the codec limits how
    // many rows there are, not whether ids repeat.
    const std::vector<ContentRow> many(ReplayCodec::kMaxContentRows,
                                       {"t_tf_monster", {{"id", "2"}}});
    std::vector<ContentRow> tooMany = many;
    tooMany.push_back(many.front());
    struct Case {
        const char* name;
        std::vector<ContentRow> rows;
        bool fits;
    };
    // Limits come in pairs, the last size that fits and the first that does not. The string with
    // the NUL is given its length, since the constructor would otherwise stop before that byte.
    const Case cases[] = {
        {"a line at the bound", {rowOfLine(ReplayCodec::kMaxRowLineLength)}, true},
        {"a line past it", {rowOfLine(ReplayCodec::kMaxRowLineLength + 1)}, false},
        {"every column a row may have", {wide}, true},
        {"one column more", {wider}, false},
        {"a long column name",
         {{"t_tf_tower",
           {{"id", "1"}, {std::string(ReplayCodec::kMaxColumnNameLength + 1, 'n'), ""}}}},
         false},
        {"a NUL in a value", {{"t_tf_tower", {{"id", std::string("1\0", 2)}}}}, false},
        {"every row a file may have", many, true},
        {"one row more", tooMany, false},
    };
    for (const Case& c : cases) {
        ReplayFile file;
        // The other fields get valid values, so that a refusal can come only from the rows. A
        // level of 0 would be refused by itself.
        file.level = 1;
        file.gameVersion = file.dataVersion = "1";
        file.content = c.rows;
        // Taken from the same rows even when they do not fit, so a mismatch is never the cause of
        // the refusal.
        file.contentFingerprint = ReplayCodec::contentFingerprint(c.rows);
        ReplayCodec::Error error;
        EXPECT_EQ(ReplayCodec::canCarry(c.rows), c.fits) << c.name;
        EXPECT_EQ(ReplayCodec::parse(ReplayCodec::write(file), error).has_value(), c.fits)
            << c.name << ": " << error.reason;
    }
}

TEST(ReplayCodecTest, TheRowsAndTheirColumnsAreBounded) {
    std::string columns = kContent + "row t_tf_tower id=1";
    // Counting up to and including the limit adds 64 columns to the id, which makes 65.
    for (std::size_t i = 1; i <= ReplayCodec::kMaxRowColumns; ++i) {
        columns += " c" + std::to_string(i) + "=1";
    }
    ReplayCodec::Error error;
    EXPECT_FALSE(ReplayCodec::parse(columns + "\nend 0\n", error));
    EXPECT_EQ(error.line, 5u);
    EXPECT_NE(error.reason.find("with 1 to 64 columns"), std::string::npos) << error.reason;

    std::string rows = kContent;
    for (std::size_t i = 0; i <= ReplayCodec::kMaxContentRows; ++i) {
        rows += "row t_tf_monster id=" + std::to_string(i) + "\n";
    }
    EXPECT_FALSE(ReplayCodec::parse(rows + "end 0\n", error));
    EXPECT_EQ(error.line, 5 + ReplayCodec::kMaxContentRows);
    EXPECT_NE(error.reason.find("more than 10000 content rows"), std::string::npos) << error.reason;
}

TEST(ReplayCodecTest, TheNumberOfLinesAndSettingsIsBounded) {
    std::string settings = kHeader;
    for (std::size_t i = 0; i <= ReplayCodec::kMaxSettings; ++i) {
        settings += "setting k" + std::to_string(i) + " 1\n";
    }
    ReplayCodec::Error error;
    EXPECT_FALSE(ReplayCodec::parse(settings + "end 0\n", error));
    EXPECT_EQ(error.line, 4 + ReplayCodec::kMaxSettings);
    EXPECT_NE(error.reason.find("more than 1000 settings"), std::string::npos) << error.reason;

    std::string lines = kHeader;
    lines.reserve(ReplayCodec::kMaxLines * 22);
    // Each line has 20 bytes, so filling 21 bytes per permitted line gives about 1050000 lines,
    // safely more than the million allowed. The reserve of 22 per line keeps the string from being
    // moved while it grows.
    while (lines.size() < ReplayCodec::kMaxLines * 21) {
        lines += "touch 1 moved 0 1 1\n";
    }
    EXPECT_FALSE(ReplayCodec::parse(lines + "end 1\n", error));
    EXPECT_EQ(error.line, ReplayCodec::kMaxLines + 1);
    EXPECT_NE(error.reason.find("more than 1000000 lines"), std::string::npos) << error.reason;
}

}  // namespace
