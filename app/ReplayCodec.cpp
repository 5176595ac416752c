/*
 * Turns a ReplayFile into lines of text and back. Reader takes the lines through a fixed series of
 * stages, version to end, and stops at the first fault with its line number and reason. On the way
 * out, headerLines(), inputLine(), checkpointLine() and endLine() give finished lines, and write()
 * merges them in the order Reader accepts. rowLine() serves both the file and
 * contentFingerprint(), so a change to its text changes the fingerprints and makes files already
 * written with rows fail their check.
 */
#include "app/ReplayCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "battle/BattleContent.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/PercentCodec.h"

namespace {

using Phase = engine::EventDispatcher::TouchPhase;

// Indexed by the numeric value of TouchPhase, both when reading and when writing, so the order
// must follow that enum.
constexpr const char* kPhaseNames[] = {"began", "moved", "ended", "cancelled"};
constexpr std::string_view kRowPrefix = "row ";

// Splits at each single space and keeps empty fields, so "a  b" gives "a", "" and "b" and
// readLine() can refuse it. An empty line gives one empty field, so there is a first field in
// every case. The views point into the text of `line` and last no longer than it does.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = line.find(' ', start);
        // At the last field `space` is npos, and npos - start still reaches past the end, so
        // substr() takes the rest.
        fields.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) {
            return fields;
        }
        start = space + 1;
    }
}

// Takes the whole text as one number or nothing: "12x", an overflow and an empty text all give
// nullopt. Twenty characters are enough for the largest unsigned 64-bit value,
// 18446744073709551615. In base 16 both letter cases are read, but no 0x prefix.
template <typename Number>
std::optional<Number> integerOf(std::string_view text, int base = 10) {
    Number value{};
    // from_chars takes a leading minus for signed types only; a plus sign never.
    if (text.empty() || text.size() > 20 || text.front() == '+') {
        return std::nullopt;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// from_chars reads "nan" and "inf" as floats, so finiteness is tested apart from the range; a
// value exactly at the limit passes.
std::optional<float> coordinateOf(std::string_view text) {
    float value = 0;
    if (text.empty() || text.size() > 32) {
        return std::nullopt;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > ReplayCodec::kMaxCoordinate) {
        return std::nullopt;
    }
    return value;
}

std::string coordinateText(float value) {
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float,
    // such as 0.1 for 0.1f, so a replayed touch lands on exactly the recorded point.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

bool isVersionText(std::string_view text) {
    if (text.empty() || text.size() > ReplayCodec::kMaxVersionLength) {
        return false;
    }
    for (char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Spaces and line breaks would end a field or a line, % begins an escape, and two quotes stand for
// an empty text. Bytes from 0x7f up are escaped too, which keeps the written text printable ASCII.
// escape() and unescape() share this rule.
bool needsEscape(unsigned char c) {
    return c <= 0x20 || c >= 0x7f || c == '%' || c == '"';
}

// Reads the lines one by one, in the order the format fixes, keeping the first fault.
class Reader {
public:
    explicit Reader(ReplayCodec::Error& error) : error_(error) {}

    // Good for one text per Reader: the stage is not set back and the file is moved out at the
    // end.
    std::optional<ReplayFile> read(std::string_view text) {
        std::size_t lineNumber = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t newline = text.find('\n', start);
            // The last line may lack its newline. "end 5" with or without one reads as a single
            // line, while a second newline after it makes an empty line, which is refused.
            if (newline == std::string_view::npos) {
                newline = text.size();
            }
            std::string_view line = text.substr(start, newline - start);
            start = newline + 1;
            ++lineNumber;
            if (lineNumber > ReplayCodec::kMaxLines) {
                return fail(lineNumber,
                            "more than " + std::to_string(ReplayCodec::kMaxLines) + " lines");
            }
            if (!readLine(lineNumber, line)) {
                return std::nullopt;
            }
        }
        if (stage_ != Stage::Done) {
            return fail(0, stage_ == Stage::Events ? "the end line is missing"
                                                   : "the file ends before its events");
        }
        // Carried rows must give the fingerprint the file itself names. Without rows there is
        // nothing to check here, since a recording may name content it does not carry;
        // ReplayBattle::prepare() then compares with the installation.
        if (!file_.content.empty() &&
            ReplayCodec::contentFingerprint(file_.content) != file_.contentFingerprint) {
            return fail(contentLine_, "the content rows do not give this fingerprint");
        }
        return std::move(file_);
    }

private:
    // Moves forward only. Version, Level, Seed and Content take one line each; Events takes rows,
    // settings, inputs and hashes until the end line. A file of the first format goes from Seed
    // straight to Events.
    enum class Stage { Version, Level, Seed, Content, Events, Done };

    // The nullopt_t return lets read() return the call itself; readLine() ignores it and returns
    // false.
    std::nullopt_t fail(std::size_t line, std::string reason) {
        error_.line = line;
        error_.reason = std::move(reason);
        return std::nullopt;
    }

    bool readLine(std::size_t number, std::string_view line) {
        // Lets a file with CRLF line ends read like one with LF; the carriage return does not
        // count towards the length.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Content rows can hold many columns and have a bound of their own; the bound is tested
        // before the line is split.
        const std::size_t bound = line.starts_with(kRowPrefix) ? ReplayCodec::kMaxRowLineLength
                                                               : ReplayCodec::kMaxLineLength;
        if (line.size() > bound) {
            fail(number, "the line is longer than " + std::to_string(bound) + " bytes");
            return false;
        }
        lineNumber_ = number;
        const std::vector<std::string_view> fields = fieldsOf(line);
        for (std::string_view field : fields) {
            if (field.empty()) {
                fail(number, line.empty() ? "an empty line" : "an empty field (two spaces?)");
                return false;
            }
        }
        std::string reason = readFields(fields);
        if (!reason.empty()) {
            fail(number, std::move(reason));
            return false;
        }
        return true;
    }

    // An empty result means the line was accepted; other text is the reason for refusal, which
    // readLine() pairs with the line number. The readers move stage_ on themselves.
    std::string readFields(const std::vector<std::string_view>& fields) {
        switch (stage_) {
            case Stage::Version:
                return readVersion(fields);
            case Stage::Level:
                return readLevel(fields);
            case Stage::Seed:
                return readSeed(fields);
            case Stage::Content:
                return readContent(fields);
            case Stage::Events:
                return readEvent(fields);
            case Stage::Done:
                return "a line after the end line";
        }
        return "unreadable";
    }

    std::string readVersion(const std::vector<std::string_view>& f) {
        // Tested before the field count, so a text that is no replay at all is told so, however
        // many fields it has.
        if (f[0] != ReplayCodec::kMagic) {
            return "not a replay file: the first line must begin with \"" +
                   std::string(ReplayCodec::kMagic) + "\"";
        }
        if (f.size() != 6 || f[2] != "game" || f[4] != "data") {
            return "the version line must read \"" + std::string(ReplayCodec::kMagic) +
                   " FORMAT game VERSION data VERSION\"";
        }
        const auto format = integerOf<int>(f[1]);
        if (!format || *format < ReplayFile::kFirstFormatVersion ||
            *format > ReplayFile::kFormatVersion) {
            return "replay format " + std::string(f[1]) +
                   " is not one this build reads (it reads " +
                   std::to_string(ReplayFile::kFirstFormatVersion) + " to " +
                   std::to_string(ReplayFile::kFormatVersion) + ")";
        }
        format_ = *format;
        if (!isVersionText(f[3]) || !isVersionText(f[5])) {
            return "a version must be 1 to 32 letters, digits, '.', '-' or '_'";
        }
        file_.gameVersion = f[3];
        file_.dataVersion = f[5];
        stage_ = Stage::Level;
        return {};
    }

    std::string readLevel(const std::vector<std::string_view>& f) {
        if (f[0] != "level" || f.size() != 2) {
            return "expected \"level N\"";
        }
        const auto level = integerOf<int>(f[1]);
        if (!level || *level < 1 || *level > ReplayCodec::kMaxLevel) {
            return "the level must be a number from 1 to " + std::to_string(ReplayCodec::kMaxLevel);
        }
        file_.level = *level;
        stage_ = Stage::Seed;
        return {};
    }

    std::string readSeed(const std::vector<std::string_view>& f) {
        if (f[0] != "seed" || f.size() != 2) {
            return "expected \"seed N\"";
        }
        const auto seed = integerOf<std::uint64_t>(f[1]);
        if (!seed) {
            return "the seed must be a number from 0 to 18446744073709551615";
        }
        file_.seed = *seed;
        stage_ = format_ == ReplayFile::kFirstFormatVersion ? Stage::Events : Stage::Content;
        return {};
    }

    std::string readContent(const std::vector<std::string_view>& f) {
        // Sixteen digits exactly, as hashText() pads them: 255 must be written 00000000000000ff,
        // and "ff" alone is refused.
        const auto fingerprint = f.size() == 2 && f[0] == "content" && f[1].size() == 16
                                     ? integerOf<std::uint64_t>(f[1], 16)
                                     : std::nullopt;
        if (!fingerprint) {
            return "expected \"content HEX\" with sixteen hex digits";
        }
        file_.contentFingerprint = *fingerprint;
        // Remembered because the fingerprint can be checked only after the last row, and the fault
        // is reported at this line.
        contentLine_ = lineNumber_;
        stage_ = Stage::Events;
        return {};
    }

    std::string readRow(const std::vector<std::string_view>& f) {
        if (format_ == ReplayFile::kFirstFormatVersion) {
            return "a file of format 1 carries no content rows";
        }
        if (seenEvent_ || seenSetting_) {
            return "content rows come before the settings and the first input or hash";
        }
        if (file_.content.size() >= ReplayCodec::kMaxContentRows) {
            return "more than " + std::to_string(ReplayCodec::kMaxContentRows) + " content rows";
        }
        if (f.size() < 3 || f.size() > 2 + ReplayCodec::kMaxRowColumns) {
            return "expected \"row TABLE COLUMN=VALUE ...\" with 1 to " +
                   std::to_string(ReplayCodec::kMaxRowColumns) + " columns";
        }
        ContentRow row;
        row.table = f[1];
        if (!BattleContent::isContentTable(row.table)) {
            return "\"" + std::string(f[1].substr(0, 32)) + "\" is not a content table";
        }
        std::set<std::string_view> names;
        for (std::size_t i = 2; i < f.size(); ++i) {
            // Splits at the first equals sign, which escape() leaves as it is, so "a=b=c" is the
            // column a with the value "b=c". Without one, `name` is the whole field, and the npos
            // test refuses it before equals + 1 can wrap to 0.
            const std::size_t equals = f[i].find('=');
            const std::string_view name = f[i].substr(0, equals);
            if (equals == std::string_view::npos ||
                name.size() > ReplayCodec::kMaxColumnNameLength ||
                !BattleContent::isPlainName(std::string(name))) {
                return "a column must be NAME=VALUE, its name 1 to " +
                       std::to_string(ReplayCodec::kMaxColumnNameLength) +
                       " letters, digits or '_'";
            }
            if (!names.insert(name).second) {
                return "the column \"" + std::string(name) + "\" comes twice";
            }
            std::optional<std::string> value = ReplayCodec::unescape(f[i].substr(equals + 1));
            if (!value || value->find('\0') != std::string::npos) {
                return "a bad value in the column \"" + std::string(name) +
                       "\" (%XX with two hex digits but %00, \"\" for empty)";
            }
            row.columns.emplace_back(name, std::move(*value));
        }
        if (!names.contains("id")) {
            return "a row needs its id column";
        }
        file_.content.push_back(std::move(row));
        return {};
    }

    std::string readEvent(const std::vector<std::string_view>& f) {
        if (f[0] == "setting") {
            return readSetting(f);
        }
        if (f[0] == "row") {
            return readRow(f);
        }
        if (f.size() < 2) {
            return "a line must name its kind and tick";
        }
        const auto tick = integerOf<unsigned long>(f[1]);
        if (!tick || *tick > ReplayCodec::kMaxTick) {
            return "the tick must be a number from 0 to " + std::to_string(ReplayCodec::kMaxTick);
        }
        // Equal ticks are fine, as several inputs can fall in one tick; only a step back is
        // refused. With lastTick_ starting at 0, a first event at tick 0 is accepted.
        if (*tick < lastTick_) {
            return "tick " + std::to_string(*tick) + " comes after tick " +
                   std::to_string(lastTick_);
        }
        std::string reason;
        if (f[0] == "touch") {
            reason = readTouch(f, *tick);
        } else if (f[0] == "key") {
            reason = readKey(f, *tick);
        } else if (f[0] == "hash") {
            reason = readHash(f, *tick);
        } else if (f[0] == "end") {
            reason = f.size() == 2 ? std::string() : "expected \"end TICK\"";
            file_.endTick = *tick;
            stage_ = Stage::Done;
        } else {
            reason = "unknown line kind \"" + std::string(f[0].substr(0, 32)) + "\"";
        }
        lastTick_ = *tick;
        // From here on settings and rows are refused: they describe the start, which must be whole
        // before the first input.
        seenEvent_ = true;
        return reason;
    }

    std::string readSetting(const std::vector<std::string_view>& f) {
        if (seenEvent_) {
            return "settings come before the first input or hash";
        }
        if (f.size() != 3) {
            return "expected \"setting KEY VALUE\"";
        }
        if (file_.settings.size() >= ReplayCodec::kMaxSettings) {
            return "more than " + std::to_string(ReplayCodec::kMaxSettings) + " settings";
        }
        std::optional<std::string> key = ReplayCodec::unescape(f[1]);
        std::optional<std::string> value = ReplayCodec::unescape(f[2]);
        if (!key || !value) {
            return "a bad escape in the setting (%XX with two hex digits, \"\" for empty)";
        }
        if (key->empty()) {
            return "a setting needs a key";
        }
        file_.settings.emplace_back(std::move(*key), std::move(*value));
        seenSetting_ = true;
        return {};
    }

    std::string readTouch(const std::vector<std::string_view>& f, unsigned long tick) {
        if (f.size() != 6) {
            return "expected \"touch TICK PHASE ID X Y\"";
        }
        ReplayFile::Input input;
        input.kind = ReplayFile::Input::Kind::Touch;
        input.tick = tick;
        bool named = false;
        for (int phase = 0; phase < 4; ++phase) {
            if (f[2] == kPhaseNames[phase]) {
                input.phase = static_cast<Phase>(phase);
                named = true;
            }
        }
        if (!named) {
            return "the touch phase must be began, moved, ended or cancelled";
        }
        const auto id = integerOf<int>(f[3]);
        if (!id || *id < 0 || *id > ReplayCodec::kMaxTouchId) {
            return "the touch id must be a number from 0 to " +
                   std::to_string(ReplayCodec::kMaxTouchId);
        }
        const auto x = coordinateOf(f[4]);
        const auto y = coordinateOf(f[5]);
        if (!x || !y) {
            return "a touch point must be two finite numbers within " +
                   std::to_string(static_cast<int>(ReplayCodec::kMaxCoordinate));
        }
        input.touchId = *id;
        input.point = {*x, *y};
        file_.inputs.push_back(input);
        return {};
    }

    std::string readKey(const std::vector<std::string_view>& f, unsigned long tick) {
        // Both digits are needed: the letter a is written 61, and a byte of 9 has to be written
        // 09.
        const auto byte =
            f.size() == 3 && f[2].size() == 2 ? integerOf<unsigned>(f[2], 16) : std::nullopt;
        if (!byte) {
            return "expected \"key TICK HEX\" with the key's byte in two hex digits";
        }
        ReplayFile::Input input;
        input.kind = ReplayFile::Input::Kind::Key;
        input.tick = tick;
        input.key = static_cast<char>(*byte);
        file_.inputs.push_back(input);
        return {};
    }

    std::string readHash(const std::vector<std::string_view>& f, unsigned long tick) {
        const auto hash =
            f.size() == 3 && f[2].size() == 16 ? integerOf<std::uint64_t>(f[2], 16) : std::nullopt;
        if (!hash) {
            return "expected \"hash TICK HEX\" with sixteen hex digits";
        }
        // Ticks never step back, so a second hash for a tick can only follow directly in this
        // list, and comparing with the last one is enough.
        if (!file_.checkpoints.empty() && file_.checkpoints.back().tick == tick) {
            return "a second hash for tick " + std::to_string(tick);
        }
        file_.checkpoints.push_back({tick, *hash});
        return {};
    }

    ReplayCodec::Error& error_;
    ReplayFile file_;
    Stage stage_ = Stage::Version;
    int format_ = ReplayFile::kFormatVersion;
    std::size_t lineNumber_ = 0;
    std::size_t contentLine_ = 0;
    unsigned long lastTick_ = 0;
    bool seenEvent_ = false;
    bool seenSetting_ = false;
};

}  // namespace

std::optional<ReplayFile> ReplayCodec::parse(std::string_view text, Error& error) {
    return Reader(error).read(text);
}

// An empty text would leave an empty field, which readLine() refuses, so it is written as two
// quotes. A text that really is two quotes comes out with both escaped, so the two cannot be
// confused. "a b" becomes "a%20b".
std::string ReplayCodec::escape(std::string_view text) {
    if (text.empty()) {
        return "\"\"";
    }
    return engine::PercentCodec::encode(text, needsEscape);
}

std::optional<std::string> ReplayCodec::unescape(std::string_view text) {
    if (text == "\"\"") {
        return std::string();
    }
    // A byte that escape() would have escaped may not stand bare, so a stray quote or control byte
    // is refused here; % is left out because decode() judges it.
    const bool raw = std::any_of(text.begin(), text.end(), [](char c) {
        return c != '%' && needsEscape(static_cast<unsigned char>(c));
    });
    if (raw) {
        return std::nullopt;
    }
    return engine::PercentCodec::decode(text, engine::PercentCodec::Malformed::Refused);
}

std::string ReplayCodec::hashText(std::uint64_t hash) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

// Columns go out in the order the row holds them, for example "row T id=1 name=a%20b". Names are
// written unescaped, so they must be plain.
std::string ReplayCodec::rowLine(const ContentRow& row) {
    std::string line = std::string(kRowPrefix) + row.table;
    for (const auto& [name, value] : row.columns) {
        line += " " + name + "=" + escape(value);
    }
    return line + "\n";
}

// Hashes the text of the rows, so their order counts as much as their values, and the newline of
// each line keeps two rows from running together. No rows give the digest's starting value.
std::uint64_t ReplayCodec::contentFingerprint(const std::vector<ContentRow>& rows) {
    engine::Fnv1a digest;
    for (const ContentRow& row : rows) {
        digest.add(rowLine(row));
    }
    return digest.value();
}

// Holds rows to the same limits on count, columns, name length and line length that Reader
// applies, so a recording does not carry rows too large for its own reader.
bool ReplayCodec::canCarry(const std::vector<ContentRow>& rows) {
    if (rows.size() > kMaxContentRows) {
        return false;
    }
    for (const ContentRow& row : rows) {
        const bool namesFit =
            std::all_of(row.columns.begin(), row.columns.end(), [](const auto& column) {
                return column.first.size() <= kMaxColumnNameLength &&
                       column.second.find('\0') == std::string::npos;
            });
        // The line's own newline is not counted.
        if (row.columns.size() > kMaxRowColumns || !namesFit ||
            rowLine(row).size() > kMaxRowLineLength + 1) {
            return false;
        }
    }
    return true;
}

// The order is the one Reader demands: rows before settings, both before the first input. The
// content line is written even when the rows were dropped, so the replay can still compare
// fingerprints.
std::string ReplayCodec::headerLines(const ReplayFile& file) {
    std::string text = std::string(kMagic) + " " + std::to_string(file.formatVersion()) + " game " +
                       file.gameVersion + " data " + file.dataVersion + "\n";
    text += "level " + std::to_string(file.level) + "\n";
    text += "seed " + std::to_string(file.seed) + "\n";
    if (file.contentFingerprint) {
        text += "content " + hashText(*file.contentFingerprint) + "\n";
        for (const ContentRow& row : file.content) {
            text += rowLine(row);
        }
    }
    for (const auto& [key, value] : file.settings) {
        text += "setting " + escape(key) + " " + escape(value) + "\n";
    }
    return text;
}

std::string ReplayCodec::inputLine(const ReplayFile::Input& input) {
    const std::string tick = std::to_string(input.tick);
    if (input.kind == ReplayFile::Input::Kind::Key) {
        char hex[3];
        // Where char is signed, the byte e9 without the cast would print as ffffffe9, and the
        // three-byte buffer would keep only "ff".
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(input.key));
        return "key " + tick + " " + hex + "\n";
    }
    return "touch " + tick + " " + kPhaseNames[static_cast<int>(input.phase)] + " " +
           std::to_string(input.touchId) + " " + coordinateText(input.point.x) + " " +
           coordinateText(input.point.y) + "\n";
}

std::string ReplayCodec::checkpointLine(const ReplayFile::Checkpoint& checkpoint) {
    return "hash " + std::to_string(checkpoint.tick) + " " + hashText(checkpoint.hash) + "\n";
}

std::string ReplayCodec::endLine(unsigned long tick) {
    return "end " + std::to_string(tick) + "\n";
}

std::string ReplayCodec::write(const ReplayFile& file) {
    std::string text = headerLines(file);
    std::size_t input = 0;
    std::size_t checkpoint = 0;
    // A hash of tick T is taken before the inputs of tick T are dispatched.
    while (input < file.inputs.size() || checkpoint < file.checkpoints.size()) {
        // Merges two lists that must each be in tick order already. On equal ticks the hash goes
        // first: with a hash at 60 and inputs at 59 and 60, the lines are input 59, hash 60, input
        // 60. A list that has run out is tested before it is indexed.
        const bool hashFirst = checkpoint < file.checkpoints.size() &&
                               (input == file.inputs.size() ||
                                file.checkpoints[checkpoint].tick <= file.inputs[input].tick);
        text += hashFirst ? checkpointLine(file.checkpoints[checkpoint++])
                          : inputLine(file.inputs[input++]);
    }
    return text + endLine(file.endTick);
}
