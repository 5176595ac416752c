/*
 * Turns one manifest entry into a list of sheets, each holding frame names with deferred painters
 * and a recipe string that grows alongside them. The entry's data word picks the builder:
 * monsters, towers, bullets and hits give one sheet, maps one per level, and previews a fixed
 * number per page code. Nothing is painted while the list is built; a frame's closure owns copies
 * of the values it needs, so it can run after the content it came from has gone. A painter that
 * starts to use another field needs that field in the recipe as well.
 */
#include "assets/generator/DataSheets.h"

#include <map>
#include <set>

#include "assets/generator/Canvas.h"
#include "assets/generator/CreatureArt.h"
#include "assets/generator/MapArt.h"
#include "assets/generator/ProjectileArt.h"
#include "assets/generator/TowerArt.h"
#include "battle/FrameNaming.h"

namespace assetgen {
namespace {

using Level = GameContent::Level;

// Adds the named frames of one animation, each once: a name two records share is drawn from
// the first of them.
void addAnimation(DataSheets::Sheet& sheet, std::set<std::string>& seen, const std::string& base,
                  int count, const std::function<engine::Image(int, int)>& paint) {
    // A record without a picture name adds no frames and no name to the recipe, though its caller
    // has already written the record's own fields there.
    if (base.empty()) {
        return;
    }
    std::vector<std::string> names = FrameNaming::frameNames(base, count);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A repeated name is skipped but still counts as a position: if the second of four names
        // is taken, the third is still painted as index 2 of 4.
        if (!seen.insert(names[i]).second) {
            continue;
        }
        int index = static_cast<int>(i);
        int frames = static_cast<int>(names.size());
        // The capture copies the painter itself, because the reference parameter is gone by the
        // time the frame is painted.
        sheet.frames.push_back(
            {names[i], [paint, index, frames]() { return paint(index, frames); }});
    }
    // Written even when the names were all duplicates, and with the count as passed in, not the
    // number of names made from it.
    sheet.recipe += base + "#" + std::to_string(count) + ";";
}

// The bars keep neighbouring fields apart, so 1 then 23 cannot read the same as 12 then 3. Maps
// and previews share this text, so a change to a path or height alters the recipes of both.
std::string levelRecipe(const Level& level) {
    return level.pageCode + "|" + std::to_string(level.levelNum) + "|" + level.bgImage + "|" +
           level.smallImage + "|" + level.path1 + "|" + level.path2 + "|" + level.towerPath + "|" +
           std::to_string(level.mapHeight) + ";";
}

}  // namespace

// Works in one pass and never rescans what it inserted, so a page code that itself contains "%d"
// stays as it is. For example "map_%s_%d.plist" with code "a" and number 3 gives "map_a_3.plist".
std::string DataSheets::formatPath(const std::string& pattern, const std::string& code,
                                   int number) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            out += code;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
            out += std::to_string(number);
            ++i;
        } else {
            // A lone percent sign, or one before another letter, is copied as it stands. Doubling
            // is no escape: "%%d" with 3 gives "%3".
            out += pattern[i];
        }
    }
    return out;
}

std::vector<DataSheets::Sheet> DataSheets::monsterSheets(const AssetManifest::SheetEntry& entry,
                                                         const GameContent& content) {
    Sheet sheet{entry.plist, entry.texture, {}, "monsters;"};
    std::set<std::string> seen;
    for (const GameContent::Monster& monster : content.monsters()) {
        sheet.recipe += monster.code + "|" + std::to_string(monster.speed) + "|" +
                        std::to_string(monster.isBoss) + "|" + std::to_string(monster.arrowAttack) +
                        std::to_string(monster.thunderAttack) +
                        std::to_string(monster.turretAttack) + std::to_string(monster.venomAttack) +
                        "|";
        // The whole monster is captured by value, since the loop variable only refers into the
        // content.
        addAnimation(sheet, seen, monster.image, monster.imageNum, [monster](int index, int count) {
            return CreatureArt::paint(monster, index, count);
        });
    }
    return {sheet};
}

std::vector<DataSheets::Sheet> DataSheets::towerSheets(const AssetManifest::SheetEntry& entry,
                                                       const GameContent& content) {
    // The type goes into the recipe header because the loop below records just the grade. If no
    // tower has this type, the sheet is still returned, without frames.
    Sheet sheet{entry.plist, entry.texture, {}, "towers " + std::to_string(entry.towerType) + ";"};
    std::set<std::string> seen;
    for (const GameContent::Tower& tower : content.towers()) {
        if (tower.type != entry.towerType) {
            continue;
        }
        sheet.recipe += std::to_string(tower.grade) + "|";
        addAnimation(sheet, seen, tower.image, tower.imageNum, [tower](int index, int count) {
            return TowerArt::paint(tower, index, count);
        });
    }
    return {sheet};
}

std::vector<DataSheets::Sheet> DataSheets::bulletSheets(const AssetManifest::SheetEntry& entry,
                                                        const GameContent& content, bool hits) {
    // The prefix keeps the two recipes apart, as both modes write the same type and grade pairs
    // for each tower.
    Sheet sheet{entry.plist, entry.texture, {}, hits ? "hits;" : "bullets;"};
    std::set<std::string> seen;
    for (const GameContent::Tower& tower : content.towers()) {
        sheet.recipe += std::to_string(tower.type) + "/" + std::to_string(tower.grade) + "|";
        // Plain copies let the painters carry two numbers instead of a whole tower record.
        int type = tower.type;
        int grade = tower.grade;
        if (hits) {
            addAnimation(sheet, seen, tower.hitImage, tower.hitImageNum,
                         [type, grade](int index, int count) {
                             return ProjectileArt::hit(type, grade, index, count);
                         });
        } else {
            addAnimation(sheet, seen, tower.bulletImage, tower.bulletImageNum,
                         [type, grade](int index, int count) {
                             return ProjectileArt::bullet(type, grade, index, count);
                         });
        }
    }
    return {sheet};
}

std::vector<DataSheets::Sheet> DataSheets::mapSheets(const AssetManifest::SheetEntry& entry,
                                                     const GameContent& content, std::string* why) {
    std::vector<Sheet> sheets;
    for (const Level& level : content.levels()) {
        // One incomplete level rejects the whole entry: sheets already gathered are dropped and
        // the caller gets an empty list.
        if (level.bgImage.empty() || level.pageCode.empty()) {
            if (why) {
                *why = "level " + std::to_string(level.levelNum) + " of page " +
                       std::to_string(level.pageId) + " names no map picture or page code";
            }
            return {};
        }
        Sheet sheet{formatPath(entry.plist, level.pageCode, level.levelNum),
                    entry.texture,
                    {},
                    "map;" + levelRecipe(level)};
        sheet.frames.push_back(
            {level.bgImage, [level]() { return MapArt::paint(level, Canvas::kPixelsPerPoint); }});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

std::vector<DataSheets::Sheet> DataSheets::smallMapSheets(const AssetManifest::SheetEntry& entry,
                                                          const GameContent& content,
                                                          std::string* why) {
    // Each page's previews are spread over its sheets in level order, the first sheets taking
    // one more when they do not divide evenly.
    std::map<std::string, std::vector<Level>> byPage;
    // Levels keep their content order within a page, while the map hands the pages out sorted by
    // code.
    for (const Level& level : content.levels()) {
        if (level.smallImage.empty()) {
            if (why) {
                *why = "level " + std::to_string(level.levelNum) + " of page " +
                       std::to_string(level.pageId) + " names no small map picture";
            }
            return {};
        }
        byPage[level.pageCode].push_back(level);
    }
    std::vector<Sheet> sheets;
    // A count of zero or less is treated as one, so a page always gets a sheet.
    int count = std::max(1, entry.sheetCount);
    for (const auto& [code, levels] : byPage) {
        for (int k = 0; k < count; ++k) {
            Sheet sheet{formatPath(entry.plist, code, k + 1), entry.texture, {}, "small;"};
            std::set<std::string> seen;
            for (std::size_t i = 0; i < levels.size(); ++i) {
                // Multiplying before dividing turns the level's place into a sheet index. Five
                // levels over two sheets give 0, 0, 0, 1, 1, so three then two. With more sheets
                // than levels some stay without frames but are still returned, so the numbered
                // files exist as entries.
                if (static_cast<int>(i * static_cast<std::size_t>(count) / levels.size()) != k) {
                    continue;
                }
                const Level& level = levels[i];
                sheet.recipe += levelRecipe(level);
                // The recipe takes in each level of the sheet, but a shared picture name is framed
                // once, from the first. The set starts afresh per sheet, so a name may recur on
                // another one.
                if (seen.insert(level.smallImage).second) {
                    sheet.frames.push_back(
                        {level.smallImage, [level]() { return MapArt::paintSmall(level); }});
                }
            }
            sheets.push_back(std::move(sheet));
        }
    }
    return sheets;
}

// Only the map builders and the unknown source below can fill in the reason. Content without
// levels also gives an empty list from the map builders, with the reason left untouched.
std::vector<DataSheets::Sheet> DataSheets::sheetsFor(const AssetManifest::SheetEntry& entry,
                                                     const GameContent& content, std::string* why) {
    if (entry.data == "monsters") {
        return monsterSheets(entry, content);
    }
    if (entry.data == "towers") {
        return towerSheets(entry, content);
    }
    if (entry.data == "bullets" || entry.data == "hits") {
        return bulletSheets(entry, content, entry.data == "hits");
    }
    if (entry.data == "maps") {
        return mapSheets(entry, content, why);
    }
    if (entry.data == "smallMaps") {
        return smallMapSheets(entry, content, why);
    }
    if (why) {
        *why = "sheet " + entry.plist + " has the unknown data source \"" + entry.data + "\"";
    }
    return {};
}

}  // namespace assetgen
