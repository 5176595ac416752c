#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ReplayFile.h"

// Reads and writes the replay text, one record a line, fields split by single spaces:
//   hearthward-replay 2 game 1.0.0 data 1.0.0
//   level 3
//   seed 1234
//   content HEX                              (sixteen hex digits: the rows below, hashed)
//   row TABLE COLUMN=VALUE ...               (zero or more; one content row a line)
//   setting KEY VALUE                        (zero or more; escaped, see below)
//   touch TICK began|moved|ended|cancelled ID X Y
//   key TICK HEX                             (the key's byte, two hex digits)
//   hash TICK HEX                            (sixteen hex digits)
//   end TICK
// The content lines hold what the battle read from the game's tables: `row` names one of the
// content tables (BattleContent) and then every column of the row once, its name in letters,
// digits and '_', its value escaped; every row has its `id`. `content` is the FNV-1a hash of the
// row lines as this codec writes them, so a file that carries rows carries their fingerprint
// too, and one whose rows were left out still names the content it was recorded on. A file of
// format 1 (the first) has neither line and is read as it always was.
// Settings' keys and values and the rows' values escape the space, control bytes, bytes above
// 0x7e, '%' and '"' as %XX; an empty text is "". The reader takes a file from anywhere (a
// download, an edited file), so every line and field is bounded and checked, and the first fault
// is reported with its line number: a long battle is a few thousand lines and a level's content a
// few dozen, so the bounds stop only a broken or hostile file.
class ReplayCodec {
public:
    static constexpr const char* kMagic = "hearthward-replay";
    static constexpr std::size_t kMaxLineLength = 4096;
    static constexpr std::size_t kMaxLines = 1000000;
    static constexpr std::size_t kMaxSettings = 1000;
    static constexpr std::size_t kMaxVersionLength = 32;
    // A row line may hold a level's long path texts.
    static constexpr std::size_t kMaxRowLineLength = 65536;
    static constexpr std::size_t kMaxContentRows = 10000;
    static constexpr std::size_t kMaxRowColumns = 64;
    static constexpr std::size_t kMaxColumnNameLength = 64;
    // A day of battle at 60 ticks a second.
    static constexpr unsigned long kMaxTick = 60UL * 60 * 60 * 24;
    static constexpr int kMaxLevel = 10000;
    static constexpr int kMaxTouchId = 1 << 20;
    static constexpr float kMaxCoordinate = 100000;

    struct Error {
        std::size_t line = 0;  // from 1; 0 for the file as a whole
        std::string reason;
    };

    static std::optional<ReplayFile> parse(std::string_view text, Error& error);

    // The whole file; a recording writes the same lines piece by piece as it goes.
    static std::string write(const ReplayFile& file);
    // The version line, the level, the seed, the content and the settings.
    static std::string headerLines(const ReplayFile& file);
    static std::string rowLine(const ContentRow& row);
    // The fingerprint a `content` line gives `rows`.
    static std::uint64_t contentFingerprint(const std::vector<ContentRow>& rows);
    // Whether `rows` fit the bounds of a file's content lines, so that a file carrying them reads.
    static bool canCarry(const std::vector<ContentRow>& rows);
    static std::string inputLine(const ReplayFile::Input& input);
    static std::string checkpointLine(const ReplayFile::Checkpoint& checkpoint);
    static std::string endLine(unsigned long tick);

    static std::string escape(std::string_view text);
    static std::optional<std::string> unescape(std::string_view text);
    static std::string hashText(std::uint64_t hash);
};
