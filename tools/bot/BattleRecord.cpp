/*
 * Converts a BattleRecord to keyed lines of text and back. toText and fromText form a pair that
 * must name the same keys in the same order, since the reader goes straight through and does not
 * search for a key. Lists carry their length in front, so the reader knows how much to take, and a
 * closing "end" shows that the text is whole. Any mismatch makes fromText return nothing instead
 * of a half-filled record.
 */
#include "tools/bot/BattleRecord.h"

#include <array>
#include <limits>
#include <sstream>
#include <utility>

namespace {

// Used in both directions, so a name written is a name that can be read back. Each must be a
// single word, because fromText reads it up to the next white space.
constexpr std::array<std::pair<BattleRecord::Outcome, const char*>, 4> kOutcomeNames = {{
    {BattleRecord::Outcome::Won, "won"},
    {BattleRecord::Outcome::Lost, "lost"},
    {BattleRecord::Outcome::Unfinished, "unfinished"},
    {BattleRecord::Outcome::Failed, "failed"},
}};

// The child that wrote the text is our own, but a damaged one must not make the parent
// allocate without bound.
constexpr std::size_t kMaxSamples = 1 << 20;

// Writes the count and then three numbers per sample, all on one line: samples at ticks 0 and 60
// might give "samples 2 0 20 300 60 20 310".
void writeSamples(std::ostream& out, const char* key,
                  const std::vector<BattleRecord::Sample>& list) {
    out << key << ' ' << list.size();
    for (const BattleRecord::Sample& sample : list) {
        out << ' ' << sample.tick << ' ' << sample.life << ' ' << sample.gold;
    }
    out << '\n';
}

bool readSamples(std::istream& in, std::vector<BattleRecord::Sample>& list) {
    std::size_t count = 0;
    // The limit is checked before the resize, which would otherwise allocate whatever the text
    // asks for. A negative count is caught too, as it wraps to a huge unsigned value.
    if (!(in >> count) || count > kMaxSamples) {
        return false;
    }
    list.resize(count);
    for (BattleRecord::Sample& sample : list) {
        if (!(in >> sample.tick >> sample.life >> sample.gold)) {
            return false;
        }
    }
    return true;
}

// Texts are the rest of their line; line breaks in one would end the record early.
std::string oneLine(std::string text) {
    for (char& c : text) {
        c = c == '\n' ? ' ' : c;
    }
    return text;
}

bool readTowers(std::istream& in, std::vector<BattleRecord::Tower>& towers) {
    std::size_t count = 0;
    if (!(in >> count) || count > kMaxSamples) {
        return false;
    }
    towers.resize(count);
    for (BattleRecord::Tower& tower : towers) {
        if (!(in >> tower.kind >> tower.grade)) {
            return false;
        }
    }
    return true;
}

// Reads whole lines, since a wave's moves contain spaces. An empty line is a valid entry: it is a
// wave in which nothing was done.
bool readLines(std::istream& in, std::vector<std::string>& lines) {
    std::size_t count = 0;
    if (!(in >> count) || count > kMaxSamples) {
        return false;
    }
    // Takes the line break left after the count. Without this the first getline would return an
    // empty text and shift every entry by one.
    in.get();
    lines.resize(count);
    for (std::string& line : lines) {
        if (!std::getline(in, line)) {
            return false;
        }
    }
    return true;
}

// No count comes first, because the array's size is fixed and toText writes all its elements.
bool readDamage(std::istream& in, std::array<long, 5>& damage) {
    for (long& hitPoints : damage) {
        if (!(in >> hitPoints)) {
            return false;
        }
    }
    return true;
}

}  // namespace

const char* BattleRecord::outcomeName(Outcome outcome) {
    for (const auto& [value, name] : kOutcomeNames) {
        if (value == outcome) {
            return name;
        }
    }
    return "failed";
}

std::optional<BattleRecord::Outcome> BattleRecord::outcomeNamed(const std::string& name) {
    for (const auto& [value, known] : kOutcomeNames) {
        if (name == known) {
            return value;
        }
    }
    return std::nullopt;
}

// The strategy's name is written as it is and read back as one word, so it must be neither empty
// nor contain white space. Free text is confined to the moves and the error, which are read by the
// line.
std::string BattleRecord::toText() const {
    std::ostringstream out;
    out << "level " << level << '\n';
    out << "strategy " << strategy << '\n';
    out << "outcome " << outcomeName(outcome) << '\n';
    out << "lives " << livesLeft << ' ' << maxLife << '\n';
    out << "stars " << stars << '\n';
    out << "ticks " << ticks << '\n';
    out << "total_waves " << totalWaves << '\n';
    writeSamples(out, "wave_starts", waveStarts);
    writeSamples(out, "samples", samples);
    out << "towers " << towersBuilt << ' ' << towersUpgraded << ' ' << skillsUsed << '\n';
    out << "damage";
    for (long hitPoints : damage) {
        out << ' ' << hitPoints;
    }
    out << '\n';
    out << "standing " << towers.size();
    for (const Tower& tower : towers) {
        out << ' ' << tower.kind << ' ' << tower.grade;
    }
    out << '\n';
    out << "moves " << movesByWave.size() << '\n';
    for (const std::string& moves : movesByWave) {
        out << oneLine(moves) << '\n';
    }
    out << "error " << oneLine(error) << '\n';
    out << "end\n";
    return out.str();
}

std::optional<BattleRecord> BattleRecord::fromText(const std::string& text) {
    std::istringstream in(text);
    BattleRecord record;
    std::string key;
    std::string outcome;
    // The chain stops at the first key or value that does not fit, so no later reader runs on a
    // stream that is out of step. The outcome is kept as text here and looked up at the end.
    bool ok =
        (in >> key) && key == "level" && (in >> record.level) && (in >> key) && key == "strategy" &&
        (in >> record.strategy) && (in >> key) && key == "outcome" && (in >> outcome) &&
        (in >> key) && key == "lives" && (in >> record.livesLeft >> record.maxLife) &&
        (in >> key) && key == "stars" && (in >> record.stars) && (in >> key) && key == "ticks" &&
        (in >> record.ticks) && (in >> key) && key == "total_waves" && (in >> record.totalWaves) &&
        (in >> key) && key == "wave_starts" && readSamples(in, record.waveStarts) && (in >> key) &&
        key == "samples" && readSamples(in, record.samples) && (in >> key) && key == "towers" &&
        (in >> record.towersBuilt >> record.towersUpgraded >> record.skillsUsed) && (in >> key) &&
        key == "damage" && readDamage(in, record.damage) && (in >> key) && key == "standing" &&
        readTowers(in, record.towers) && (in >> key) && key == "moves" &&
        readLines(in, record.movesByWave) && (in >> key) && key == "error";
    if (!ok) {
        return std::nullopt;
    }
    // Skips the one space after "error", so the message comes back without it. An empty message
    // still has that space before its line break and reads back as empty.
    in.get();
    std::getline(in, record.error);
    // Text cut off after the error line is caught here.
    if (!(in >> key) || key != "end") {
        return std::nullopt;
    }
    // An unknown name rejects the record; it is not turned into Failed, which would look like a
    // real result.
    const std::optional<Outcome> value = outcomeNamed(outcome);
    if (!value) {
        return std::nullopt;
    }
    record.outcome = *value;
    return record;
}
