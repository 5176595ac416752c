/*
 * Puts damaged, oversized or mistyped files where the game looks for its settings, resources and
 * database, and checks that loading copes. Each test walks a table of contents, writes one to
 * disk, triggers the load and compares the outcome. A settings file is either set aside as a
 * whole, giving defaults, or read for the values that make sense; a resource yields null and a log
 * line; a database gives way to the shipped copy. The cases of a test share the fixture's folders,
 * so what one leaves behind must not decide the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/services/UserDefault.h"
#include "scenes/GameHome.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "tests/storage/StorageFixture.h"

namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::string settingsFile(const std::string& entries) {
    return "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n" + entries + "</userDefaultRoot>\n";
}

// Key and value go in unescaped, so that cases can place raw bytes in the file.
std::string entry(const std::string& key, const std::string& value) {
    return "<entry key=\"" + key + "\">" + value + "</entry>\n";
}

// Both values differ from the defaults, 0 and true. Cut in half, to 67 of 134 bytes, the text ends
// after the 1 of 120, so a reader that kept partial entries would give 1 gem instead of 0.
const std::string kGoodSettings =
    settingsFile(entry("userGemStone", "120") + entry("openSound", "false"));

class HostileFilesTest : public storage_test::StorageFixture {
protected:
    void writeSettings(const std::string& contents) {
        // The temporary stream is closed at the end of this statement, so the store reopens a
        // complete file.
        std::ofstream(writable_.file("UserDefault.xml"), std::ios::binary) << contents;
        reopenStore();
    }
    bool setAside() const { return fs::exists(writable_.file("UserDefault.xml.damaged")); }
};

// What a settings file holds and what the game must read from it. Every case must leave a store
// that saves again.
struct SettingsCase {
    const char* name;
    std::string contents;
    // Whether the file must end up as UserDefault.xml.damaged. Where it does, the values expected
    // below are the defaults.
    bool setAside;
    int gems;
    bool sound;
    std::string pageCode;
};

TEST_F(HostileFilesTest, HostileSettingsFilesReadAsDefaultsOrTheirSoundValues) {
    // In the case with NUL bytes the literal is split because "\000" would be read as one octal
    // escape; joined, its 4 bytes are 5, NUL, 0, 0. Numbers that do not parse or fit must read as
    // 0 without the file being set aside, while -5 is kept as it stands.
    const SettingsCase cases[] = {
        {"empty", "", true, 0, true, ""},
        {"truncated", kGoodSettings.substr(0, kGoodSettings.size() / 2), true, 0, true, ""},
        {"huge",
         settingsFile(repeated(entry("filler", std::string(1000, 'x')), 5000) +
                      entry("userGemStone", "7")),
         false, 7, true, ""},
        {"wrong type: a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", true, 0, true, ""},
        {"wrong value types", settingsFile(entry("userGemStone", "abc") + entry("openSound", "2")),
         false, 0, true, ""},
        {"non-UTF-8", settingsFile(entry("userGemStone", "9") + entry("k\xff\xfe", "\xc3\x28")),
         false, 9, true, ""},
        // The writer escapes NUL, so a raw one means the file was damaged.
        {"NUL bytes",
         settingsFile(entry("userGemStone", std::string("5\0"
                                                        "00",
                                                        4))),
         true, 0, true, ""},
        {"deep nesting",
         settingsFile(repeated("<entry key=\"x\">", 20000) + "1" + repeated("</entry>", 20000) +
                      entry("userGemStone", "3")),
         false, 3, true, ""},
        {"negative number", settingsFile(entry("userGemStone", "-5")), false, -5, true, ""},
        {"huge number", settingsFile(entry("userGemStone", "99999999999999999999")), false, 0, true,
         ""},
        {"page code with ../",
         settingsFile(entry("currPlayPageCode", "../../../etc/passwd") +
                      entry("userGemStone", "1")),
         false, 1, true, "../../../etc/passwd"},
        {"plain page code", settingsFile(entry("currPlayPageCode", "grass_2")), false, 0, true,
         "grass_2"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover from an earlier case would make setAside() true for this one.
        fs::remove(writable_.file("UserDefault.xml.damaged"));
        writeSettings(c.contents);
        EXPECT_EQ(setAside(), c.setAside);
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), c.gems);
        EXPECT_EQ(UserDefaultUtil::isOpenSound(), c.sound);
        EXPECT_EQ(UserDefaultUtil::getCurrPlayPageCode(), c.pageCode);
        // The stored page code is returned unchanged, even with "../" in it, but the path of a
        // level sheet must not contain "..".
        EXPECT_EQ(GameHome::levelSheetPath(1).find(".."), std::string::npos);
        // No case above holds 11, so reading it after a reopen shows that it was saved.
        UserDefaultUtil::setUserGemStone(11);
        reopenStore();
        EXPECT_EQ(UserDefaultUtil::getUserGemStone(), 11) << "the store saves again";
    }
}

// A resource file as the game finds it, and which reader takes it.
struct ResourceCase {
    const char* name;
    // The extension picks the reader: .plist goes to the sprite frame cache, the rest to the
    // texture cache.
    const char* file;
    std::string contents;
};

TEST_F(HostileFilesTest, HostileResourcesLogAndYieldNothingWithoutACrash) {
    const std::string sheetHead = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    // The picture of huge size is only 29 bytes, but its header claims 2147483647 by 2147483647
    // pixels.
    const ResourceCase cases[] = {
        {"empty sheet", "s.plist", ""},
        {"truncated sheet", "s.plist", sheetHead + "<key>frames</key><dict><key>a.png</key>"},
        {"sheet of the wrong type", "s.plist", "\x89PNG\r\n\x1a\n"},
        {"sheet with NUL bytes", "s.plist", sheetHead + std::string("\0\0<key>", 7)},
        {"deeply nested sheet", "s.plist", sheetHead + repeated("<dict>", 100000)},
        {"sheet with huge and negative numbers", "s.plist",
         sheetHead +
             "<key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
             "<string>{{-1e39,99999999999},{-5,1e400}}</string></dict></dict>"
             "<key>metadata</key><dict><key>textureFileName</key><string>../../t.png</string>"
             "</dict></dict></plist>"},
        {"empty picture", "p.png", ""},
        {"truncated picture", "p.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18)},
        {"picture of the wrong type", "p.png", "GIF89a"},
        {"picture of huge size", "p.png",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff\x08\x06\0\0\0",
                     29)},
        {"truncated archive", "a.pvr.ccz", "HWTA\0\x01"},
        {"non-UTF-8 archive", "a.pvr.ccz", "\xff\xfe\xfd"},
    };
    for (const ResourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        resources_.write(c.file, c.contents);
        // Counted anew for each case, so that lines logged by earlier ones do not satisfy the
        // check below.
        const std::size_t linesBefore = log_.count();
        const std::string file = c.file;
        if (file.ends_with(".plist")) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(file);
            // Several cases share one file name, so this also shows that no frame of an earlier
            // case is handed back.
            EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("a.png"),
                      nullptr);
        } else {
            EXPECT_EQ(engine::TextureCache::getInstance().addImage(file), nullptr);
        }
        EXPECT_GE(log_.count(), linesBefore + 1) << "the damage is logged";
    }
}

// game.db as the launch finds it: set aside and replaced by the shipped copy.
TEST_F(HostileFilesTest, HostileDatabasesAreSetAsideAndReplaced) {
    fs::copy_file(HEARTHWARD_RES_DIR "/game.db", shippedCopy());
    const std::string shipped = [&] {
        std::ifstream in(shippedCopy(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const ResourceCase cases[] = {
        {"empty", "game.db", ""},
        {"truncated", "game.db", shipped.substr(0, shipped.size() / 3)},
        {"wrong type", "game.db", kGoodSettings},
        {"NUL bytes", "game.db", std::string(8192, '\0')},
        {"non-UTF-8 header", "game.db", "SQLite format 3\0\xff\xff\xff" + shipped.substr(19)},
    };
    for (const ResourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the stream empties the copy the previous case left, and the stream is closed
        // before the launch check runs.
        std::ofstream(workingCopy(), std::ios::binary) << c.contents;
        DBUtil::getInstance()->initDB();
        // The expected version and a filled page list show that a usable database took the damaged
        // one's place.
        EXPECT_EQ(DBUtil::getInstance()->getDBVersion(), DB_VERSION);
        EXPECT_FALSE(DBDataAccess::getInstance()->getPageList().empty());
    }
}

}  // namespace
