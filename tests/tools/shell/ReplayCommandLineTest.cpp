/*
 * Runs the built game as a child process to record battles and replay them, and judges each run by
 * its exit status and its printed words. Replays are text files, so the helpers cut, edit and
 * search them as strings to make altered recordings. The statuses checked are 0 for a replay that
 * reaches its end, 1 for a recording that cannot be written, 2 for a file that cannot be read or
 * parsed, and 3 for a replay that diverges or was made on other data. Files written by a test live
 * in its own temporary directory.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/backend/sdl/XvfbDisplay.h"
#include "tests/storage/SqliteFile.h"
#include "tests/tools/shell/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Ends in a slash, so file names are appended directly. It has to stay above kFirstFormatGolden,
// which is built from it when the program starts.
const std::string kGoldens = HEARTHWARD_SOURCE_DIR "/tests/replays/";
const std::string kFirstFormatGolden = kGoldens + "legacy/level1-win.replay";

// A file that cannot be opened reads as an empty string, so a missing recording shows up as a
// failed search in the text.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream is closed at the end of the statement, so the text is on disk before a game
// is started on it. An existing file is overwritten.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The replay's first `ticks`: every line up to its hash of that tick, then the end. A replay cut
// short is a replay of the start of the same battle.
std::string cutAt(const std::string& text, unsigned long ticks) {
    // The space after the number keeps tick 60 from matching "hash 600 ".
    const std::string hash = "hash " + std::to_string(ticks) + " ";
    const std::size_t at = text.find(hash);
    const std::size_t lineEnd = at == std::string::npos ? at : text.find('\n', at);
    // Cutting at 600 keeps everything through the newline of the line "hash 600 ..." and adds "end
    // 600". Without such a line, or without a newline after it, the result is empty, which the
    // caller has to check.
    return lineEnd == std::string::npos
               ? std::string()
               : text.substr(0, lineEnd + 1) + "end " + std::to_string(ticks) + "\n";
}

// The text without its lines that begin with one of `prefixes`.
std::string withoutLines(const std::string& text, const std::vector<std::string>& prefixes) {
    // Lines are dropped only when a prefix stands at their very start. Each kept line gets a
    // newline, so a text that lacked one at its end gains it.
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        bool dropped = false;
        for (const std::string& prefix : prefixes) {
            dropped = dropped || line.rfind(prefix, 0) == 0;
        }
        kept += dropped ? "" : line + "\n";
    }
    return kept;
}

// Changes the first occurrence only, and returns the text as it was when `from` does not occur.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The same recording as a file of the first format wrote it: no content, and so no fingerprint.
std::string inTheFirstFormat(const std::string& text) {
    return replaced(withoutLines(text, {"content ", "row "}), "hearthward-replay 2 ",
                    "hearthward-replay 1 ");
}

// The hash of the file's last "hash" line.
std::string lastHashIn(const std::string& text) {
    // The search string is 6 characters long, so at + 6 is the first digit of the tick. The next
    // space ends the tick and the 16 characters after it are the hash: in "hash 720 H" the result
    // is H. Empty when the text has no such line.
    const std::size_t at = text.rfind("\nhash ");
    const std::size_t hex = at == std::string::npos ? at : text.find(' ', at + 6);
    return hex == std::string::npos ? std::string() : text.substr(hex + 1, 16);
}

// "... final hash H" from a finished replay's line.
std::string finalHashIn(const std::string& output) {
    // The words searched for are 11 characters long and the hash after them is 16. Output without
    // them gives an empty string, and two empty strings compare equal, so a caller should first
    // make sure that a hash was found.
    const std::size_t at = output.find("final hash ");
    return at == std::string::npos ? std::string() : output.substr(at + 11, 16);
}

class ReplayCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the name, so TearDown has to remove the directory with everything in it.
        dir = fs::temp_directory_path() / ("hearthward-replay-cli-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The command passes through a shell; the quotes keep a path with spaces in one piece.
    std::string quoted(const fs::path& path) const { return "'" + path.string() + "'"; }

    fs::path dir;
};

TEST_F(ReplayCommandLineTest, ARecordedRunReplaysToItsEnd) {
    const fs::path file = dir / "recorded.replay";
    // 12 seconds at 60 ticks a second make the 720 ticks expected below.
    GameRun recorded = runGame("--headless --level 2 --seconds 12 --seed 99 --record " +
                               quoted(file) + " --data-dir " + quoted(dir / "data"));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    const std::string text = readFile(file);
    // The newlines around the words make these whole lines, so a level 20 or a seed 990 would not
    // match.
    EXPECT_NE(text.find("\nlevel 2\nseed 99\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nhash 720 "), std::string::npos) << text;
    EXPECT_NE(text.find("\nend 720\n"), std::string::npos) << text;

    GameRun replayed = runGame("--headless --replay " + quoted(file));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay finished at tick 720: 720 ticks in 720 frames"),
              std::string::npos)
        << replayed.output;
}

// The seconds count game time, not frames: at three ticks a frame the 720 ticks need only 240
// frames, yet the file must still end at tick 720.
TEST_F(ReplayCommandLineTest, ARunRecordedAtThreeTicksAFrameRecordsItsSecondsOfGameTime) {
    const fs::path file = dir / "fast.replay";
    GameRun recorded = runGame("--headless --level 1 --seconds 12 --speed 3 --record " +
                               quoted(file) + " --data-dir " + quoted(dir / "data"));
    ASSERT_EQ(recorded.status, 0) << recorded.output;
    EXPECT_NE(readFile(file).find("\nend 720\n"), std::string::npos) << readFile(file);
    GameRun replayed = runGame("--headless --replay " + quoted(file));
    EXPECT_EQ(replayed.status, 0) << replayed.output;
}

TEST_F(ReplayCommandLineTest, ARecordingThatCannotBeWrittenFailsWithStatusOne) {
    // The parent directories "no" and "such" do not exist, so the recording's file cannot be
    // created. The message is found in the output because runGame folds stderr into it.
    GameRun run =
        runGame("--headless --level 1 --seconds 1 --record " +
                quoted(dir / "no" / "such" / "dir.replay") + " --data-dir " + quoted(dir / "data"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot record: "), std::string::npos) << run.output;
}

TEST_F(ReplayCommandLineTest, AGoldenEndsOnTheSameHashAtEverySpeedInAsManyFramesAsItsSpeedSays) {
    const std::string golden = kGoldens + "level1-win.replay";
    GameRun once = runGame("--headless --replay '" + golden + "'");
    GameRun twice = runGame("--headless --speed 2 --replay '" + golden + "'");
    ASSERT_EQ(once.status, 0) << once.output;
    ASSERT_EQ(twice.status, 0) << twice.output;
    // Rules out two empty hashes, which would make the next comparison pass without proving
    // anything.
    EXPECT_NE(finalHashIn(once.output), "");
    EXPECT_EQ(finalHashIn(twice.output), finalHashIn(once.output));
    // The golden's length is its last line's tick, an even number.
    const std::string text = readFile(golden);
    const std::size_t end = text.rfind("\nend ");
    ASSERT_NE(end, std::string::npos);
    // Skips the 5 characters of the search string; stoul stops at the newline after the number.
    const unsigned long ticks = std::stoul(text.substr(end + 5));
    // With an odd count the last frame at speed 2 would be only half used, and ticks / 2 would not
    // be the number of frames.
    ASSERT_EQ(ticks % 2, 0u);
    const std::string length = " " + std::to_string(ticks) + " ticks in ";
    EXPECT_NE(once.output.find(length + std::to_string(ticks) + " frames"), std::string::npos)
        << once.output;
    EXPECT_NE(twice.output.find(length + std::to_string(ticks / 2) + " frames"), std::string::npos)
        << twice.output;
}

TEST_F(ReplayCommandLineTest, ATamperedHashFailsWithStatusThreeAtItsTick) {
    std::string text = readFile(kGoldens + "level3-every-skill-and-tower.replay");
    const std::size_t at = text.find("hash 600 ");
    ASSERT_NE(at, std::string::npos);
    // A copy of the true hash, taken before `digit`, a reference into the text, changes its first
    // character.
    const std::string recorded = text.substr(at + 9, 16);
    char& digit = text[at + 9];
    // A 0 becomes 1 and anything else becomes 0, so the character is sure to change and the hash
    // stays well formed.
    digit = digit == '0' ? '1' : '0';
    const fs::path file = dir / "tampered.replay";
    writeFile(file, text);

    GameRun run = runGame("--headless --replay " + quoted(file));
    EXPECT_EQ(run.status, 3) << run.output;
    // The expected value is the altered one from the file and the value got is the original: the
    // battle itself still runs as recorded, and only the comparison at tick 600 fails.
    EXPECT_NE(run.output.find("replay diverged at tick 600 (expected " + text.substr(at + 9, 16) +
                              ", got " + recorded + ")"),
              std::string::npos)
        << run.output;
}

// A file of the first format runs on the shipped data, so it must have been recorded on the same
// version of it; a file that carries its content does not depend on the data version.
TEST_F(ReplayCommandLineTest, AReplayOfOtherDataSaysSoWithStatusThree) {
    std::string text = readFile(kFirstFormatGolden);
    const std::size_t at = text.find(" data ");
    ASSERT_NE(at, std::string::npos);
    // Replaces the rest of the header line, from " data " up to the first newline, and leaves the
    // game version before it alone.
    text.replace(at, text.find('\n') - at, " data 0.9.7");
    const fs::path file = dir / "older.replay";
    writeFile(file, text);

    GameRun run = runGame("--headless --replay " + quoted(file));
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("this replay was recorded with game 1.0.0 on data 0.9.7; this build "
                              "is game 1.0.0 on data 1.0.0"),
              std::string::npos)
        << run.output;
}

// An installation whose content a download changed records a battle; the replays run each on a
// fresh data directory, which holds the shipped content.
TEST_F(ReplayCommandLineTest, ARecordingOnChangedContentReplaysToItsLastHashOnAFreshDataDir) {
    const fs::path data = dir / "downloaded";
    // A run of zero seconds sets up the data directory, so that game.db is there to be changed.
    ASSERT_EQ(runGame("--headless --seconds 0 --data-dir " + quoted(data)).status, 0);
    {
        // The inner block ends the life of `database` before the next game run opens the same
        // file.
        storage_test::SqliteFile database((data / "game.db").string());
        // Starting money, monster health and tower range all feed into the battle, so a replay on
        // the shipped content cannot keep to the recorded hashes.
        database.exec("update t_tf_level set init_money = init_money + 150 where level_num = 2");
        database.exec("update t_tf_level_monster set monster_hp = monster_hp * 3");
        database.exec("update t_tf_tower set fire_range = fire_range + 60");
    }
    const fs::path recording = dir / "downloaded.replay";
    ASSERT_EQ(runGame("--headless --level 2 --seconds 12 --seed 99 --record " + quoted(recording) +
                      " --data-dir " + quoted(data))
                  .status,
              0);
    const std::string text = readFile(recording);
    // An empty hash would reduce the words looked for below to "final hash ", which any finished
    // replay prints.
    ASSERT_NE(lastHashIn(text), "") << text;
    // The space between day and time is written as %20 in the file, while the game's message shows
    // it as a plain space.
    const std::string downloadedAt = "setting TFBaseDataRequestTime 2026-12-01%2010:00:00";

    struct Case {
        const char* name;
        std::string text;
        int status;
        // Pieces of the output that must all occur, in any order.
        std::vector<std::string> said;
    };
    // What decides each outcome is whether the rows travel with the file. With them the replay
    // ends on the recorded hash even if the header names another data version. Without them the
    // game falls back on the shipped content and stops with status 3. A file that still has its
    // content line is refused by its fingerprint, while the first format, which has none, shows
    // the difference at the hash of tick 60.
    const Case cases[] = {
        {"its content carried",
         text,
         0,
         {"replay finished at tick 720", "final hash " + lastHashIn(text)}},
        {"its content carried, of another data version",
         replaced(text, " data 1.0.0\n", " data 0.9.7\n"),
         0,
         {"final hash " + lastHashIn(text)}},
        {"its content left out",
         withoutLines(text, {"row "}),
         3,
         {"recorded on other content (content ", ", which the file does not carry; here "}},
        {"the first format, after a download",
         replaced(inTheFirstFormat(text), "setting TFBaseDataRequestTime \"\"", downloadedAt),
         3,
         {"recorded on other content: the file is of format 1", "2026-12-01 10:00:00",
          "replay diverged at tick 60 (expected "}},
        {"the first format",
         inTheFirstFormat(text),
         3,
         {"replay diverged at tick 60 (expected ",
          "so the content it was recorded on may differ from the shipped data"}},
    };
    // Every case overwrites the same file; the trace puts the name of the case into a failure's
    // message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "case.replay";
        writeFile(file, c.text);
        GameRun run = runGame("--headless --replay " + quoted(file));
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& words : c.said) {
            EXPECT_NE(run.output.find(words), std::string::npos) << words << "\n" << run.output;
        }
    }
}

TEST_F(ReplayCommandLineTest, AFileThatDoesNotParseNamesItsLineWithStatusTwo) {
    const fs::path file = dir / "broken.replay";
    // The touch stands on the fourth line and lacks its id and coordinates, hence the ":4:" in the
    // expected message.
    writeFile(file, "hearthward-replay 1 game 1.0.0 data 1.0.0\nlevel 1\nseed 1\ntouch 5 began\n");
    GameRun run = runGame("--headless --replay " + quoted(file));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("broken.replay:4: expected \"touch TICK PHASE ID X Y\""),
              std::string::npos)
        << run.output;

    // A file that does not exist ends with the same status as one that does not parse.
    GameRun missing = runGame("--headless --replay " + quoted(dir / "none.replay"));
    EXPECT_EQ(missing.status, 2) << missing.output;
}

TEST_F(ReplayCommandLineTest, InTheWindowAReplayPlaysToTheSameHashAtOneAndTwoTicksAFrame) {
    SDL_TEST_REQUIRE_XVFB();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The first ten seconds of a battle with every tower kind: the window plays at the clock's
    // pace.
    const std::string start =
        cutAt(readFile(kGoldens + "level3-every-skill-and-tower.replay"), 600);
    // Empty if the golden has no hash at tick 600; the replays below would then have no battle to
    // play.
    ASSERT_FALSE(start.empty());
    const fs::path file = dir / "start.replay";
    writeFile(file, start);

    // The run without a window sets the reference: the windowed runs must end on its hash at
    // either speed. At two ticks a frame the 600 ticks take 300 frames.
    GameRun headless = runGame("--headless --replay " + quoted(file));
    ASSERT_EQ(headless.status, 0) << headless.output;
    for (const char* speed : {"1", "2"}) {
        SCOPED_TRACE(speed);
        GameRun window = runGame(std::string("--speed ") + speed + " --replay " + quoted(file));
        EXPECT_EQ(window.status, 0) << window.output;
        EXPECT_EQ(finalHashIn(window.output), finalHashIn(headless.output)) << window.output;
    }
}

}  // namespace
