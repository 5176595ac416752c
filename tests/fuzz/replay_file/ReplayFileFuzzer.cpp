// The replay reader on any bytes: it either refuses them with a line inside the text and a
// reason, or yields a file within its bounds, in tick order, whose content rows are of the
// content tables and give its fingerprint, and which writes back to a text that reads as the
// same file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ReplayCodec.h"
#include "battle/BattleContent.h"
#include "tests/fuzz/support/FuzzCheck.h"

namespace {

// The count is the newlines plus one, so an empty text has 1 line, "a\nb" has 2, and "a\n" also
// has 2, the last one empty. It is the highest line number a refusal may name.
std::size_t lineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines + 1;
}

void checkContent(const ReplayFile& file) {
    fuzz::require(file.content.size() <= ReplayCodec::kMaxContentRows, "the rows in bounds");
    // A file without rows passes here with whatever fingerprint it carries. Once there are rows,
    // the fingerprint is worked out again from them and must match the stored one.
    fuzz::require(file.content.empty() ||
                      file.contentFingerprint == ReplayCodec::contentFingerprint(file.content),
                  "rows only under their own fingerprint");
    for (const ContentRow& row : file.content) {
        fuzz::require(BattleContent::isContentTable(row.table), "rows of content tables");
        fuzz::require(!row.columns.empty() && row.columns.size() <= ReplayCodec::kMaxRowColumns,
                      "a row's columns in bounds");
        bool hasId = false;
        for (const auto& [name, value] : row.columns) {
            fuzz::require(BattleContent::isPlainName(name), "plain column names");
            fuzz::require(value.find('\0') == std::string::npos, "no NUL in a value");
            // The flag only ever turns on within a row, so the id may stand in any column.
            hasId = hasId || name == "id";
        }
        fuzz::require(hasId, "every row has its id");
    }
}

void checkFile(const ReplayFile& file) {
    fuzz::require(file.level >= 1 && file.level <= ReplayCodec::kMaxLevel, "the level in bounds");
    checkContent(file);
    fuzz::require(file.settings.size() <= ReplayCodec::kMaxSettings, "the settings in bounds");
    // Starting from 0 lets the first input have any tick up to the end. Equal ticks are allowed:
    // 0, 5, 5, 9 with an end of 9 passes, while 5, 4 fails.
    unsigned long last = 0;
    for (const ReplayFile::Input& input : file.inputs) {
        fuzz::require(input.tick >= last && input.tick <= file.endTick, "inputs in tick order");
        last = input.tick;
        fuzz::require(std::isfinite(input.point.x) && std::isfinite(input.point.y) &&
                          std::fabs(input.point.x) <= ReplayCodec::kMaxCoordinate &&
                          std::fabs(input.point.y) <= ReplayCodec::kMaxCoordinate,
                      "touch points finite and in bounds");
        fuzz::require(input.touchId >= 0 && input.touchId <= ReplayCodec::kMaxTouchId,
                      "touch ids in bounds");
    }
    // Starting at 1 lets a list of no or one checkpoint pass. Unlike the inputs, two checkpoints
    // on the same tick fail.
    for (std::size_t i = 1; i < file.checkpoints.size(); ++i) {
        fuzz::require(file.checkpoints[i - 1].tick < file.checkpoints[i].tick,
                      "one hash a tick, in order");
    }
    // The inputs were held to the end tick above, so this bound caps their ticks too.
    fuzz::require(file.endTick <= ReplayCodec::kMaxTick, "the end in bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The length is given, so NUL bytes stay in the text and reach the parser.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReplayCodec::Error error;
    std::optional<ReplayFile> file = ReplayCodec::parse(text, error);
    if (!file) {
        fuzz::require(!error.reason.empty(), "a refusal gives its reason");
        fuzz::require(error.line <= lineCount(text), "a refusal names a line of the text");
        return 0;
    }
    checkFile(*file);
    // The two parsed files are compared, not the two texts, so the writer may lay out the same
    // content differently from the input.
    const std::string written = ReplayCodec::write(*file);
    ReplayCodec::Error again;
    std::optional<ReplayFile> reread = ReplayCodec::parse(written, again);
    // This comes first because the next check dereferences the result, and a failed requirement
    // aborts.
    fuzz::require(reread.has_value(), "a file read writes back to a readable text");
    fuzz::require(*reread == *file, "a file read writes back to the same file");
    return 0;
}
