/*
 * Exercises a key-value store kept in an XML file, mostly by setting values, flushing, opening the
 * same path again and reading them back. The store is one shared instance that outlives a test, so
 * setup points it at a file in the test's own temporary directory. Other tests plant a file first,
 * whether older, cut short or damaged, and check what opening it yields and what is left on disk.
 * Process-wide settings such as the locale and the file size limit are changed briefly and put
 * back before the next reopen.
 */
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <locale>
#include <string>

#include "tests/engine/assets/LogCapture.h"
#include "tests/engine/assets/TemporaryDirectory.h"

namespace engine {
namespace {

using assets_test::LogCapture;
using assets_test::TemporaryDirectory;

// A disk that takes no more bytes, for as long as it lives: writes fail instead of signalling.
class NoFileCanGrow {
public:
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
    // process. With it ignored, a write past the limit returns an error instead.
    NoFileCanGrow() : previousHandler_(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // Copying the old limits keeps the hard limit as it was. Only the soft one goes to 0,
        // since an unprivileged process could not raise a lowered hard limit again.
        rlimit none = previous_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undoes the steps in reverse, so the zero limit is never in force while the signal could
    // still kill the process.
    ~NoFileCanGrow() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }
    // A copy's destructor would lift the limit while the original still relies on it.
    NoFileCanGrow(const NoFileCanGrow&) = delete;
    NoFileCanGrow& operator=(const NoFileCanGrow&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { store().open(path_); }
    static UserDefault& store() { return UserDefault::getInstance(); }
    // Opening the path again drops what is in memory and reads the file, so later reads show what
    // was really stored.
    void reopen() { store().open(path_); }

    // Declared before path_, whose initializer calls it.
    TemporaryDirectory directory_;
    const std::string path_ = directory_.file("UserDefault.xml");
};

TEST_F(UserDefaultTest, TypedValuesSurviveAFlushAndReopen) {
    store().setBoolForKey("isHaveInit", true);
    store().setIntegerForKey("userGemStone", -200);
    store().setStringForKey("nicename", "  Zoë <&> \"x\"  ");
    store().setStringForKey("key with spaces & <marks>", "v");
    ASSERT_TRUE(store().flush());

    reopen();
    EXPECT_TRUE(store().getBoolForKey("isHaveInit"));
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), -200);
    EXPECT_EQ(store().getStringForKey("nicename"), "  Zoë <&> \"x\"  ");
    EXPECT_EQ(store().getStringForKey("key with spaces & <marks>"), "v");
}

TEST_F(UserDefaultTest, MissingOrMistypedKeysReadAsTheDefault) {
    // A number followed by other text counts as mistyped: the integer read below gives the default
    // 3, not 12.
    store().setStringForKey("text", "12abc");
    EXPECT_EQ(store().getIntegerForKey("absent", 7), 7);
    EXPECT_TRUE(store().getBoolForKey("absent", true));
    EXPECT_EQ(store().getStringForKey("absent", "dflt"), "dflt");
    EXPECT_EQ(store().getIntegerForKey("text", 3), 3);
    EXPECT_FALSE(store().getBoolForKey("text", false));
    EXPECT_FALSE(store().hasKey("absent"));
}

TEST_F(UserDefaultTest, DeletedKeyIsGoneAfterReopen) {
    store().setIntegerForKey("a", 1);
    store().setIntegerForKey("b", 2);
    store().deleteValueForKey("a");
    ASSERT_TRUE(store().flush());
    reopen();
    EXPECT_FALSE(store().hasKey("a"));
    EXPECT_EQ(store().getIntegerForKey("b"), 2);
}

TEST_F(UserDefaultTest, UnflushedChangesAreNotStored) {
    store().setIntegerForKey("level", 4);
    ASSERT_TRUE(store().flush());
    store().setIntegerForKey("level", 5);
    reopen();
    EXPECT_EQ(store().getIntegerForKey("level"), 4);
}

// A grouping locale would turn 1234567 into "1.234.567" if the store formatted through streams.
struct GroupingPunctuation : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // The character's value is the group size, so this is the byte 3 and not the digit '3'. The
    // last size repeats, which groups digits in threes from the right.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(UserDefaultTest, NumbersAreWrittenInTheClassicLocale) {
    // The new locale takes ownership of the facet, so nothing here deletes it.
    std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new GroupingPunctuation));
    store().setIntegerForKey("score", 1234567);
    bool flushed = store().flush();
    // Restored before the first assertion, because a failing ASSERT returns at once and would
    // leave the grouping locale to later tests.
    std::locale::global(previous);

    ASSERT_TRUE(flushed);
    EXPECT_NE(directory_.read("UserDefault.xml").find(">1234567<"), std::string::npos);
    reopen();
    EXPECT_EQ(store().getIntegerForKey("score"), 1234567);
}

TEST_F(UserDefaultTest, HalfWrittenTemporaryFromAnInterruptedFlushLeavesTheStoreIntact) {
    store().setIntegerForKey("userGemStone", 120);
    store().setBoolForKey("isHaveInit", true);
    ASSERT_TRUE(store().flush());
    // Leaves a document cut off in the middle of a tag beside the complete one. Opening must
    // ignore it, and the next flush must succeed despite it.
    directory_.write("UserDefault.xml.tmp", "<?xml version=\"1.0\"?>\n<userDefaultRoot><entry ke");

    reopen();
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), 120);
    EXPECT_TRUE(store().getBoolForKey("isHaveInit"));

    store().setIntegerForKey("userGemStone", 80);
    ASSERT_TRUE(store().flush());
    reopen();
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), 80);
}

TEST_F(UserDefaultTest, FlushThatCannotWriteKeepsThePreviousValues) {
    store().setIntegerForKey("userGemStone", 120);
    ASSERT_TRUE(store().flush());

    store().setIntegerForKey("userGemStone", 0);
    {
        LogCapture log;
        // Lives only to the end of this block, so the limit is lifted before the store is
        // reopened.
        NoFileCanGrow full;
        EXPECT_FALSE(store().flush());
        EXPECT_TRUE(log.contains("UserDefault.xml"));
    }
    reopen();
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), 120);
}

std::string everyByte() {
    std::string bytes;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

TEST_F(UserDefaultTest, EveryByteSequenceComesBackAsStored) {
    using namespace std::string_literals;
    struct Case {
        std::string key;
        std::string value;
    };
    // The s suffix keeps bytes after a NUL, where a plain literal would be cut. Keys "a\0b",
    // "a\0c" and "a" would merge into one if the store cut them the same way, and the last value
    // would win. Carriage returns are here because XML parsers turn them into line feeds, and
    // "50%0D" because text that looks like an escape must come back unchanged.
    const Case cases[] = {
        {"cr", "line\rnext"},
        {"crlf", "a\r\nb\r"},
        {"nul", "a\0b"s},
        {"only-nul", "\0"s},
        {"percent beside cr", "50% %0D\r%"},
        {"percent alone", "50%0D"},
        {"a\0b"s, "first"},
        {"a\0c"s, "second"},
        {"a", "third"},
        {"key\rwith cr", "v"},
        {"every byte", everyByte()},
        {"lone high bytes", "\x80\xff\xc3"},
    };
    for (const Case& c : cases) {
        store().setStringForKey(c.key, c.value);
    }
    ASSERT_TRUE(store().flush());

    reopen();
    for (const Case& c : cases) {
        EXPECT_EQ(store().getStringForKey(c.key, "missing"), c.value) << c.key;
    }
}

TEST_F(UserDefaultTest, FilesWrittenBeforeEscapingStillReadAndPlainTextsStayPlain) {
    directory_.write("UserDefault.xml",
                     "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n"
                     "  <entry key=\"userNicename\">50%0D &amp; more</entry>\n"
                     "  <entry key=\"userGemStone\">120</entry>\n"
                     "</userDefaultRoot>\n");
    // The file carries no mark of escaping, so "%0D" is read as three plain characters, while the
    // XML entity still becomes "&".
    reopen();
    EXPECT_EQ(store().getStringForKey("userNicename"), "50%0D & more");
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), 120);

    ASSERT_TRUE(store().flush());
    const std::string written = directory_.read("UserDefault.xml");
    EXPECT_NE(written.find("<entry key=\"userNicename\">50%0D &amp; more</entry>"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("escaped"), std::string::npos) << written;
}

class DamagedUserDefaultTest : public UserDefaultTest,
                               public ::testing::WithParamInterface<std::string> {};

TEST_P(DamagedUserDefaultTest, IsLoggedSetAsideAndTheStoreStartsEmpty) {
    directory_.write("UserDefault.xml", GetParam());
    // Capturing starts after setup has opened the store, so the count covers just the reopen of
    // the damaged file.
    LogCapture log;
    reopen();

    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains("UserDefault.xml"));
    // The first parameter does contain this key, with a value cut off after 12; nothing is
    // salvaged from a file that fails to parse.
    EXPECT_FALSE(store().hasKey("userGemStone"));
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(directory_.read("UserDefault.xml.damaged"), GetParam());

    store().setIntegerForKey("userGemStone", 5);
    ASSERT_TRUE(store().flush());
    reopen();
    EXPECT_EQ(store().getIntegerForKey("userGemStone"), 5);
}

// Covers a truncated document, an empty file, a well-formed one with the wrong root, and binary
// data. The last needs its explicit length of 10, since it ends in two NULs that a plain C string
// would lose.
INSTANTIATE_TEST_SUITE_P(
    Contents, DamagedUserDefaultTest,
    ::testing::Values(std::string("<userDefaultRoot><entry key=\"userGemStone\">12"), std::string(),
                      std::string("<otherRoot/>"), std::string("\x89PNG\r\n\x1a\n\0\0", 10)));

TEST_F(UserDefaultTest, ASecondDamagedFileDoesNotOverwriteTheFirst) {
    directory_.write("UserDefault.xml", "first <");
    reopen();
    // The first damaged file has been moved away by now, so this creates a new one at the same
    // path, and setting it aside meets a name already taken.
    directory_.write("UserDefault.xml", "second <");
    reopen();
    EXPECT_EQ(directory_.read("UserDefault.xml.damaged"), "first <");
    EXPECT_EQ(directory_.read("UserDefault.xml.damaged-2"), "second <");
}

}  // namespace
}  // namespace engine
