#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/ReplayFile.h"

// Reads and writes the replay text, one record a line, fields split by single spaces:
//   hearthward-replay 1 game 1.0.0 data 1.0.0
//   level 3
//   seed 1234
//   setting KEY VALUE                        (zero or more; escaped, see below)
//   touch TICK began|moved|ended|cancelled ID X Y
//   key TICK HEX                             (the key's byte, two hex digits)
//   hash TICK HEX                            (sixteen hex digits)
//   end TICK
// Settings' keys and values escape the space, control bytes, bytes above 0x7e, '%' and '"' as
// %XX; an empty text is "". The reader takes a file from anywhere (a download, an edited file),
// so every line and field is bounded and checked, and the first fault is reported with its line
// number: a long battle is a few thousand lines, so the bounds stop only a broken or hostile
// file.
class ReplayCodec {
public:
    static constexpr const char* kMagic = "hearthward-replay";
    static constexpr std::size_t kMaxLineLength = 4096;
    static constexpr std::size_t kMaxLines = 1000000;
    static constexpr std::size_t kMaxSettings = 1000;
    static constexpr std::size_t kMaxVersionLength = 32;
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
    // The version line, the level, the seed and the settings.
    static std::string headerLines(const ReplayFile& file);
    static std::string inputLine(const ReplayFile::Input& input);
    static std::string checkpointLine(const ReplayFile::Checkpoint& checkpoint);
    static std::string endLine(unsigned long tick);

    static std::string escape(std::string_view text);
    static std::optional<std::string> unescape(std::string_view text);
    static std::string hashText(std::uint64_t hash);
};
