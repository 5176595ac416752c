// Checks the built resource root against everything the game names: the sheets and frames of the
// asset manifest, the frames and maps named by the shipped database, the plain pictures, every
// sound the game preloads and the font.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/FrameNaming.h"
#include "battle/LevelPathCodec.h"
#include "battle/TolvaSoundUtil.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PngCodec.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/SpriteSheetPlist.h"
#include "engine/assets/TextureArchive.h"
#include "engine/assets/TextureCache.h"
#include "engine/testing/Harness.h"

namespace {

// The manifest and the map coordinates are in points, the pictures in pixels. A cell of 84 points
// is therefore 168 pixels wide.
constexpr float kPixelsPerPoint = 2;
// In points as well, so a map picture has to be 2048 pixels wide.
constexpr float kMapWidth = 1024;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so callers notice it through their checks on size or parsing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces each "%s"; the search goes on behind the inserted text, so that text is never expanded
// again. With "en", "a_%s/b_%s.png" becomes "a_en/b_en.png". A pattern without the mark comes back
// unchanged.
std::string withLanguage(std::string pattern, const std::string& language) {
    for (std::size_t at = pattern.find("%s"); at != std::string::npos;
         at = pattern.find("%s", at + language.size())) {
        pattern.replace(at, 2, language);
    }
    return pattern;
}

// Fills the first "%d" only, without padding: 7 gives "7", not "07".
std::string withNumber(std::string pattern, int number) {
    std::size_t at = pattern.find("%d");
    if (at != std::string::npos) {
        pattern.replace(at, 2, std::to_string(number));
    }
    return pattern;
}

// The names and sizes that assets/manifest.json lists, with every "%s" expanded the way the game
// fills it: by the language of a language-coded sheet, else once per language.
struct Manifest {
    // Width and height are in points and must be doubled before comparing them with a loaded
    // picture.
    struct Frame {
        std::string name;
        float width = 0;
        float height = 0;
    };
    // The path is final here: a language-coded sheet of the manifest has become one Sheet per
    // language.
    struct Sheet {
        std::string plist;
        std::vector<Frame> frames;
    };
    // A sheet whose frames are named by the database, so the manifest lists none. The path keeps
    // its "%s" and "%d", because the page code and the number come from a database row or a
    // counter at the time of the lookup.
    struct DataSheet {
        std::string plist;
        std::string data;
        // Stays at -1 when the manifest gives no type, which is also what dataSheet() looks for by
        // default.
        int towerType = -1;
        int sheetCount = 1;
    };

    std::vector<std::string> languages;
    std::string font;
    std::vector<Sheet> sheets;
    std::vector<DataSheet> dataSheets;
    std::vector<Frame> pictures;
    std::vector<std::string> sounds;

    // Reads the manifest into flat lists. Broken JSON is reported and gives an empty manifest, so
    // a test that loops over a list should first check that it has entries. Members read without a
    // HasMember test are required in the file.
    static Manifest load() {
        Manifest manifest;
        rapidjson::Document json;
        json.Parse(readFile(HEARTHWARD_SOURCE_DIR "/assets/manifest.json").c_str());
        EXPECT_FALSE(json.HasParseError()) << "assets/manifest.json is not JSON";
        if (json.HasParseError() || !json.IsObject()) {
            return manifest;
        }
        // Has to come before the sheets and pictures, whose names are expanded from this list.
        for (const auto& language : json["languages"].GetArray()) {
            manifest.languages.emplace_back(language.GetString());
        }
        manifest.font = json["font"]["file"].GetString();
        for (const auto& sheet : json["sheets"].GetArray()) {
            std::string plist = sheet["plist"].GetString();
            // Such an entry has no frame list to read, so the rest of the loop body is skipped.
            if (sheet.HasMember("data")) {
                manifest.dataSheets.push_back(
                    {plist, sheet["data"].GetString(),
                     sheet.HasMember("towerType") ? sheet["towerType"].GetInt() : -1,
                     sheet.HasMember("sheetCount") ? sheet["sheetCount"].GetInt() : 1});
                continue;
            }
            bool coded = plist.find("%s") != std::string::npos;
            // A sheet without a mark still needs one pass, which the single empty language
            // provides. That empty string also tells framesOf to expand a coded frame name into
            // all languages. With "en" and "zh", a plain sheet listing "a_%s.png" must hold both
            // pictures, while a coded sheet for "en" must hold only "a_en.png".
            for (const std::string& language :
                 coded ? manifest.languages : std::vector<std::string>{""}) {
                Sheet concrete{withLanguage(plist, language), {}};
                for (const auto& entry : sheet["frames"].GetArray()) {
                    for (const Frame& frame : manifest.framesOf(entry, language)) {
                        concrete.frames.push_back(frame);
                    }
                }
                manifest.sheets.push_back(concrete);
            }
        }
        for (const auto& entry : json["pictures"].GetArray()) {
            for (const Frame& frame : manifest.framesOf(entry, "")) {
                manifest.pictures.push_back(frame);
            }
        }
        for (const auto& sound : json["sounds"].GetArray()) {
            std::string file = sound["file"].GetString();
            if (!sound.HasMember("range")) {
                manifest.sounds.push_back(file);
                continue;
            }
            // Both ends belong to the range: [1, 3] gives three files.
            for (int n = sound["range"][0].GetInt(); n <= sound["range"][1].GetInt(); ++n) {
                manifest.sounds.push_back(withNumber(file, n));
            }
        }
        return manifest;
    }

    // Expands one manifest entry, whose single size applies to each of its names. An empty
    // language means that the sheet is not tied to one.
    std::vector<Frame> framesOf(const rapidjson::Value& entry, const std::string& language) const {
        std::vector<Frame> frames;
        float width = entry["size"][0].GetFloat();
        float height = entry["size"][1].GetFloat();
        for (const auto& name : entry["names"].GetArray()) {
            std::string pattern = name.GetString();
            bool coded = pattern.find("%s") != std::string::npos;
            // An uncoded name takes one pass with an empty string, a coded name in an untied sheet
            // one pass per language, and a coded name in a language's own sheet just that
            // language.
            std::vector<std::string> each = !coded             ? std::vector<std::string>{""}
                                            : language.empty() ? languages
                                                               : std::vector<std::string>{language};
            for (const std::string& code : each) {
                frames.push_back({withLanguage(pattern, code), width, height});
            }
        }
        return frames;
    }

    // Both the data name and the type must match, so a sheet with a tower type is not found
    // without giving it. The result points into dataSheets and lasts only as long as that vector
    // is unchanged; null means no such sheet.
    const DataSheet* dataSheet(const std::string& data, int towerType = -1) const {
        for (const DataSheet& sheet : dataSheets) {
            if (sheet.data == data && sheet.towerType == towerType) {
                return &sheet;
            }
        }
        return nullptr;
    }
};

// The rows of the shipped database that name pictures, as the game reads them (status 1).
struct ShippedData {
    using Row = std::map<std::string, std::string>;

    std::vector<Row> levels;
    std::vector<Row> monsters;
    std::vector<Row> towers;

    static ShippedData load() {
        ShippedData data;
        sqlite3* db = nullptr;
        // Opened read-only, so a missing database is an error instead of being created empty.
        if (sqlite3_open_v2(HEARTHWARD_RES_DIR "/game.db", &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open " HEARTHWARD_RES_DIR "/game.db";
            // SQLite usually hands out a handle even when opening fails, and it has to be closed
            // too; closing null does nothing.
            sqlite3_close(db);
            return data;
        }
        data.levels = query(db, "SELECT * FROM t_tf_level WHERE status = 1 ORDER BY level_num");
        data.monsters = query(db, "SELECT * FROM t_tf_monster WHERE status = 1");
        data.towers = query(db, "SELECT * FROM t_tf_tower WHERE status = 1");
        sqlite3_close(db);
        return data;
    }

    // Returns each row as a map from column name to text, whatever the column's type, because
    // sqlite3_exec delivers values as strings.
    static std::vector<Row> query(sqlite3* db, const char* sql) {
        std::vector<Row> rows;
        char* error = nullptr;
        // Without captures the lambda converts to the plain function pointer that SQLite wants, so
        // the result vector travels through the void pointer.
        auto collect = [](void* out, int count, char** values, char** names) {
            Row row;
            for (int i = 0; i < count; ++i) {
                // SQL NULL arrives as a null pointer, from which a std::string must not be built.
                // It is stored as an empty string.
                row[names[i]] = values[i] ? values[i] : "";
            }
            static_cast<std::vector<Row>*>(out)->push_back(row);
            // A value other than 0 would abort the query after this row.
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(db, sql, collect, &rows, &error), SQLITE_OK) << sql << ": " << error;
        sqlite3_free(error);
        return rows;
    }

    // An unknown column throws from at(), while empty text, and so SQL NULL, counts as 0.
    static int number(const Row& row, const std::string& column) {
        return std::atoi(row.at(column).c_str());
    }

    // The level's map height from its parameters ("map_height=1356"), 0 when it gives none.
    static float mapHeightOf(const Row& level) {
        const std::string& params = level.at("config_params");
        std::size_t at = params.find("map_height=");
        // 11 is the length of "map_height=". atof stops at the first character that is not part of
        // a number, so further parameters may follow the height.
        return at == std::string::npos ? 0.0f
                                       : static_cast<float>(std::atof(params.c_str() + at + 11));
    }
};

// The index is the tower_type value of the database, so the order of the paths carries meaning. A
// type outside 0 to 3 gives an empty path.
const char* towerSheetOf(int towerType) {
    static const char* const kSheets[] = {
        "themes/tower/tower_arrow.plist", "themes/tower/tower_turret.plist",
        "themes/tower/tower_thunder.plist", "themes/tower/tower_venom.plist"};
    return towerType >= 0 && towerType < 4 ? kSheets[towerType] : "";
}

// Gives each test the texture key, the resource root and freshly read tables. The key and the
// caches are shared by the whole process, so TearDown puts the key back and empties the caches.
class GeneratedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the parts are overwritten, as TearDown could not restore the key otherwise.
        previousKey_ = engine::TextureArchive::getKey();
        const uint32_t key[] = {HEARTHWARD_TEXTURE_KEY0, HEARTHWARD_TEXTURE_KEY1,
                                HEARTHWARD_TEXTURE_KEY2, HEARTHWARD_TEXTURE_KEY3};
        for (int i = 0; i < 4; ++i) {
            engine::TextureArchive::setKeyPart(i, key[i]);
        }
        // Sheet paths are relative to this root. The manifest and the database are opened by full
        // path and do not depend on it.
        engine::FileUtils::getInstance().setResourceRoot(HEARTHWARD_RES_DIR);
        manifest_ = Manifest::load();
        data_ = ShippedData::load();
    }

    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        for (int i = 0; i < 4; ++i) {
            engine::TextureArchive::setKeyPart(i, previousKey_[static_cast<std::size_t>(i)]);
        }
    }

    // The sheet alone in the frame cache, so that a frame found is a frame of this sheet.
    static bool loadAlone(const std::string& plist) {
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        frames.removeSpriteFrames();
        // Comes after the frames are dropped, because frames refer to their textures and would
        // keep them in use.
        engine::TextureCache::getInstance().removeUnusedTextures();
        frames.addSpriteFramesWithFile(plist);
        return frames.isSpriteFramesWithFileLoaded(plist);
    }

    // Searches whatever loadAlone or loadTogether put into the cache last, and gives null for an
    // unknown name.
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
    }

    // Loads the sheets together, as the game loads the battle's sheets side by side.
    static void loadTogether(const std::vector<std::string>& plists) {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeUnusedTextures();
        for (const std::string& plist : plists) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
            // Does not stop at the first failure, so one run names each sheet that is missing.
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(plist))
                << plist;
        }
    }

    // The numbers start at 1. A pattern "s_%s_%d.plist" with page code "a" and a sheetCount of 2
    // gives "s_a_1.plist" and "s_a_2.plist".
    static std::vector<std::string> smallMapSheets(const Manifest::DataSheet& sheet,
                                                   const std::string& pageCode) {
        std::vector<std::string> plists;
        for (int k = 1; k <= sheet.sheetCount; ++k) {
            plists.push_back(withNumber(withLanguage(sheet.plist, pageCode), k));
        }
        return plists;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::testing::Harness harness_;
    engine::TextureArchive::Key previousKey_{};
    Manifest manifest_;
    ShippedData data_;
};

TEST_F(GeneratedAssetsTest, EveryFixedSheetHoldsItsFramesAtTheirSizes) {
    // Guards against a manifest that was read empty or cut short, with which the loop would pass
    // after checking little or nothing.
    ASSERT_GT(manifest_.sheets.size(), 60u);
    for (const Manifest::Sheet& sheet : manifest_.sheets) {
        SCOPED_TRACE(sheet.plist);
        ASSERT_TRUE(loadAlone(sheet.plist)) << "sheet missing or unreadable";
        for (const Manifest::Frame& expected : sheet.frames) {
            // The frame reports its original size in pixels, so an entry of 50 x 40 points must
            // come back as 100 x 80.
            engine::SpriteFrame* found = frame(expected.name);
            ASSERT_NE(found, nullptr) << "frame " << expected.name;
            EXPECT_EQ(found->getOriginalSize(),
                      engine::Size(expected.width, expected.height) * kPixelsPerPoint)
                << expected.name;
        }
    }
}

// The sizes are written out here and not taken from the manifest, so changing the manifest and the
// picture together still fails the test.
TEST_F(GeneratedAssetsTest, SizesTheGameDependsOn) {
    struct Case {
        const char* plist;
        const char* frame;
        float width;
        float height;
    };
    // The tower menu's button offsets and the tutorial's hit areas are fractions of the menu
    // picture; building spots and their marker fill one 84-point cell.
    const Case cases[] = {
        {"themes/home/home_2.plist", "home_build_bg.png", 196, 196},
        {"themes/home/home_2.plist", "home_tower_target.png", 84, 84},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadAlone(c.plist)) << c.plist;
        engine::SpriteFrame* found = frame(c.frame);
        ASSERT_NE(found, nullptr) << c.frame;
        EXPECT_EQ(found->getOriginalSize(), engine::Size(c.width, c.height) * kPixelsPerPoint)
            << c.frame;
    }
}

TEST_F(GeneratedAssetsTest, PlainPicturesAreReadablePngsOfTheirSize) {
    ASSERT_FALSE(manifest_.pictures.empty());
    for (const Manifest::Frame& picture : manifest_.pictures) {
        std::string bytes = readFile(std::string(HEARTHWARD_RES_DIR "/") + picture.name);
        // A missing file arrives as zero bytes and so shows up as a failed decode. The decoded
        // sizes are whole pixels, hence the casts below: 12.5 points become 25 pixels.
        std::optional<engine::Image> image =
            engine::PngCodec::decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        ASSERT_TRUE(image.has_value()) << picture.name;
        EXPECT_EQ(image->width, static_cast<int>(picture.width * kPixelsPerPoint)) << picture.name;
        EXPECT_EQ(image->height, static_cast<int>(picture.height * kPixelsPerPoint))
            << picture.name;
    }
}

TEST_F(GeneratedAssetsTest, EverySoundTheGameNamesIsAnMp3) {
    // Fills the harness's lists of preloaded names, so it has to run before they are read.
    TolvaSoundUtil::preloadSound();
    // A set, so a file named by both the manifest and the game is checked once.
    std::set<std::string> files(manifest_.sounds.begin(), manifest_.sounds.end());
    const auto& music = harness_.audio().preloadedMusic;
    const auto& effects = harness_.audio().preloadedEffects;
    ASSERT_FALSE(music.empty());
    ASSERT_FALSE(effects.empty());
    files.insert(music.begin(), music.end());
    files.insert(effects.begin(), effects.end());
    for (const std::string& file : files) {
        std::string bytes = readFile(std::string(HEARTHWARD_RES_DIR "/") + file);
        // Also guarantees that the first ten bytes, which the tag check below reads, are there.
        ASSERT_GT(bytes.size(), 400u) << file << " is missing or empty";
        // Skip an ID3 tag if there is one; then an MPEG audio frame header, layer III.
        std::size_t at = 0;
        if (bytes.compare(0, 3, "ID3") == 0) {
            // The tag stores its size in four bytes of seven bits each and leaves out its own
            // ten-byte header. Bytes 0, 0, 2, 1 mean 2 x 128 + 1 = 257, so the audio starts at
            // 267. The mask also clears the high bits that a negative char brings along when it is
            // widened.
            at = 10 + ((static_cast<std::size_t>(bytes[6]) & 0x7f) << 21 |
                       (static_cast<std::size_t>(bytes[7]) & 0x7f) << 14 |
                       (static_cast<std::size_t>(bytes[8]) & 0x7f) << 7 |
                       (static_cast<std::size_t>(bytes[9]) & 0x7f));
        }
        // The offset comes from the file itself and may point past its end.
        ASSERT_LT(at + 1, bytes.size()) << file;
        // A plain char may be signed, and 0xFF would then compare as -1.
        auto first = static_cast<unsigned char>(bytes[at]);
        auto second = static_cast<unsigned char>(bytes[at + 1]);
        EXPECT_EQ(first, 0xFF) << file;
        // The sync mark is eleven set bits: the whole first byte and the top three bits of the
        // second. The two bits under 0x06 give the layer, where 01 means III. A second byte of
        // 0xFB passes both checks.
        EXPECT_EQ(second & 0xE0, 0xE0) << file << ": no MPEG frame sync";
        EXPECT_EQ(second & 0x06, 0x02) << file << ": not layer III";
    }
}

TEST_F(GeneratedAssetsTest, TheFontIsACjkTrueTypeFont) {
    std::string bytes = readFile(std::string(HEARTHWARD_RES_DIR "/") + manifest_.font);
    // Size stands in for coverage here, as the glyphs themselves are not examined. A missing file
    // has size 0 and fails as well.
    ASSERT_GT(bytes.size(), 1000000u) << manifest_.font << " is missing or too small for CJK";
    bool collection = bytes.compare(0, 4, "ttcf") == 0;
    // The length is given because the tag begins with a NUL, which would otherwise end the string
    // at once.
    bool single = bytes.compare(0, 4, std::string("\0\1\0\0", 4)) == 0;
    EXPECT_TRUE(collection || single) << manifest_.font << " is not a TrueType font";
}

TEST_F(GeneratedAssetsTest, MonsterTowerBulletAndHitFramesOfTheDataAreInTheirSheets) {
    ASSERT_FALSE(data_.monsters.empty());
    ASSERT_FALSE(data_.towers.empty());
    ASSERT_TRUE(loadAlone("themes/monster/monster.plist"));
    for (const ShippedData::Row& monster : data_.monsters) {
        for (const std::string& name : FrameNaming::frameNames(
                 monster.at("monster_image"), ShippedData::number(monster, "monster_image_num"))) {
            EXPECT_NE(frame(name), nullptr) << name << " of monster " << monster.at("id");
        }
    }
    for (int type = 0; type < 4; ++type) {
        ASSERT_NE(manifest_.dataSheet("towers", type), nullptr) << "tower kind " << type;
        ASSERT_TRUE(loadAlone(towerSheetOf(type))) << towerSheetOf(type);
        // The rows are gone through once per type, because each loadAlone empties the cache and
        // only one type's sheet is present at a time.
        for (const ShippedData::Row& tower : data_.towers) {
            if (ShippedData::number(tower, "tower_type") != type) {
                continue;
            }
            for (const std::string& name : FrameNaming::frameNames(
                     tower.at("tower_image"), ShippedData::number(tower, "tower_image_num"))) {
                EXPECT_NE(frame(name), nullptr) << name << " of tower " << tower.at("id");
            }
        }
    }
    // The battle loads both bullet sheets; flights and hits may come from either.
    loadTogether({"themes/bullet/bullet.plist", "themes/bullet/bullet2.plist"});
    for (const ShippedData::Row& tower : data_.towers) {
        std::vector<std::string> names = FrameNaming::frameNames(
            tower.at("bullet_image"), ShippedData::number(tower, "bullet_image_num"));
        // Hit frames are numbered from 1, and a count of 0 adds none.
        int hits = ShippedData::number(tower, "bullet_hitimage_num");
        for (int k = 1; k <= hits; ++k) {
            names.push_back(FrameNaming::frameName(tower.at("bullet_hitimage"), k));
        }
        for (const std::string& name : names) {
            EXPECT_NE(frame(name), nullptr) << name << " of tower " << tower.at("id");
        }
    }
}

TEST_F(GeneratedAssetsTest, TowerPicturesAreAtLeastAsTallAsWide) {
    // The game scales a tower to the 84-point width of its spot and puts the upgrade marker on
    // its top edge.
    for (int type = 0; type < 4; ++type) {
        ASSERT_TRUE(loadAlone(towerSheetOf(type)));
        for (const ShippedData::Row& tower : data_.towers) {
            if (ShippedData::number(tower, "tower_type") != type) {
                continue;
            }
            // Only the first frame is measured. Scaled to a width of 84 points, a picture of 100 x
            // 120 stands 100.8 points high.
            std::string name = FrameNaming::firstFrameName(
                tower.at("tower_image"), ShippedData::number(tower, "tower_image_num"));
            engine::SpriteFrame* found = frame(name);
            ASSERT_NE(found, nullptr) << name;
            EXPECT_GE(found->getOriginalSize().height, found->getOriginalSize().width) << name;
        }
    }
}

TEST_F(GeneratedAssetsTest, EveryLevelHasItsMapAndItsPreview) {
    const Manifest::DataSheet* maps = manifest_.dataSheet("maps");
    const Manifest::DataSheet* previews = manifest_.dataSheet("smallMaps");
    ASSERT_NE(maps, nullptr);
    ASSERT_NE(previews, nullptr);
    ASSERT_FALSE(data_.levels.empty());
    for (const ShippedData::Row& level : data_.levels) {
        const std::string& code = level.at("page_code");
        int number = ShippedData::number(level, "level_num");
        // The map's frame as its sheet lists it; its pixels are the next test's business.
        std::string plist = withNumber(withLanguage(maps->plist, code), number);
        // Parsing the description is enough for name and size and avoids decoding a large texture
        // for each level.
        std::optional<engine::SheetDescription> sheet =
            engine::SpriteSheetPlist::parse(readFile(std::string(HEARTHWARD_RES_DIR "/") + plist));
        ASSERT_TRUE(sheet.has_value()) << plist;
        auto map = std::find_if(sheet->frames.begin(), sheet->frames.end(),
                                [&](const auto& f) { return f.name == level.at("level_bgimage"); });
        // Must stop the test, since the iterator is dereferenced right after.
        ASSERT_NE(map, sheet->frames.end()) << level.at("level_bgimage") << " in " << plist;
        EXPECT_EQ(map->sourceSize.width, kMapWidth * kPixelsPerPoint) << plist;
        float height = ShippedData::mapHeightOf(level);
        // A level that states no height is checked for width only. With "map_height=1356" the
        // picture must be 2712 pixels high.
        if (height > 0) {
            EXPECT_EQ(map->sourceSize.height, height * kPixelsPerPoint) << plist;
        }
        // The row does not say which of the page's numbered sheets holds its preview, so they are
        // loaded together.
        loadTogether(smallMapSheets(*previews, code));
        EXPECT_NE(frame(level.at("level_smallimage")), nullptr) << level.at("level_smallimage");
    }
}

// A map pixel, with the map's own coordinates (origin bottom-left, y up, in points).
struct MapPixels {
    // Only a reference: the sprite frame's texture has to stay loaded while pixels are read, so no
    // other sheet may be loaded meanwhile.
    const engine::Image& texture;
    engine::Rect rect;  // the frame in texture pixels
    float height;       // points

    // Converts a map point into a texture pixel. With a height of 100 and a frame at the texture's
    // origin, point (10, 90) is pixel (20, 20), because the picture counts y downwards from the
    // top. Neither rotation nor trimming enters the sum, so a map must be packed upright and
    // whole. The point has to lie inside the map.
    engine::Color4B at(engine::Vec2 point) const {
        int x = static_cast<int>(rect.origin.x + point.x * kPixelsPerPoint);
        int y = static_cast<int>(rect.origin.y + (height - point.y) * kPixelsPerPoint);
        // Four bytes per pixel, rows stored one after another at the full texture width, not the
        // frame's width.
        const uint8_t* p = &texture.pixels[(static_cast<std::size_t>(y) * texture.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Road is a warm brown: red leads green by more than 15 and green leads blue by more than 30.
    // (150, 120, 80) qualifies. The sums are done in int, so they cannot wrap.
    static bool isRoad(engine::Color4B c) { return c.r > c.g + 15 && c.g > c.b + 30; }
    // Stone is a fairly bright grey such as (120, 115, 110). Green and blue differ by less than 24
    // here and by more than 30 for road, so no colour is both.
    static bool isStone(engine::Color4B c) {
        return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 24 && c.r > 90;
    }
};

TEST_F(GeneratedAssetsTest, MapsShowTheRoadsAndSpotsOfTheirLevel) {
    const Manifest::DataSheet* maps = manifest_.dataSheet("maps");
    ASSERT_NE(maps, nullptr);
    for (const ShippedData::Row& level : data_.levels) {
        int number = ShippedData::number(level, "level_num");
        std::string plist = withNumber(withLanguage(maps->plist, level.at("page_code")), number);
        SCOPED_TRACE(plist);
        ASSERT_TRUE(loadAlone(plist));
        engine::SpriteFrame* map = frame(level.at("level_bgimage"));
        ASSERT_NE(map, nullptr);
        // The game decodes the level against the picture's own height.
        float height = map->getOriginalSize().height / kPixelsPerPoint;
        LevelPathCodec codec(engine::Size(kMapWidth, height));
        MapPixels pixels{map->getTexture()->getImage(), map->getTextureRect(), height};

        std::vector<LevelPathCodec::Path> paths;
        // Shared by both paths, since either may run close to the hearth. If both columns give an
        // end, the second one is kept.
        std::optional<engine::Vec2> end;
        for (const char* column : {"monster_path1", "monster_path2"}) {
            LevelPathCodec::Path path = codec.decodePath(level.at(column));
            if (path.end) {
                end = path.end;
            }
            // A level with a single path leaves the other column without points, which is no
            // error.
            if (!path.points.empty()) {
                paths.push_back(path);
            }
        }
        ASSERT_FALSE(paths.empty());
        for (const LevelPathCodec::Path& path : paths) {
            // The lair and the hearth sit on the first and the last point; the road is what
            // lies between.
            for (std::size_t i = 1; i + 1 < path.points.size(); ++i) {
                engine::Vec2 point = path.points[i];
                engine::Vec2 halfway = (path.points[i] + path.points[i + 1]) * 0.5f;
                // Within 84 points of the end, one cell, the picture may show something other than
                // road, so neither the point nor the stretch after it is tested.
                if (end && point.distance(*end) < 84) {
                    continue;
                }
                EXPECT_TRUE(MapPixels::isRoad(pixels.at(point)))
                    << "no road at path point " << i << " (" << point.x << ", " << point.y << ")";
                // Measured separately, since the middle can be near the end when the point is not:
                // from a point 100 away straight to the end, the middle is only 50 away.
                if (!end || halfway.distance(*end) >= 84) {
                    EXPECT_TRUE(MapPixels::isRoad(pixels.at(halfway)))
                        << "no road after path point " << i;
                }
            }
        }
        // The spots come from the same codec as the paths, so their rectangles use the same map
        // coordinates that at() expects.
        LevelPathCodec::Spots spots = codec.decodeSpots(level.at("tower_path"));
        ASSERT_FALSE(spots.rects.empty());
        for (const engine::Rect& spot : spots.rects) {
            // One pixel per spot is sampled, so the middle of a building pad has to be plain stone
            // without a dark or coloured mark.
            engine::Vec2 centre{spot.getMidX(), spot.getMidY()};
            EXPECT_TRUE(MapPixels::isStone(pixels.at(centre)))
                << "no building pad at (" << centre.x << ", " << centre.y << ")";
            EXPECT_FALSE(MapPixels::isRoad(pixels.at(centre)));
        }
    }
}

}  // namespace
