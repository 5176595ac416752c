/*
 * Writes a filled battle record as text, reads it back and compares the two, then damages the text
 * in several ways and expects each damaged form to be refused with an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tools/bot/BattleRecord.h"

namespace {

BattleRecord sampleRecord() {
    BattleRecord record;
    record.level = 7;
    record.strategy = "upgrade-first";
    record.outcome = BattleRecord::Outcome::Lost;
    record.livesLeft = 0;
    record.maxLife = 15;
    record.ticks = 12345;
    record.totalWaves = 12;
    record.waveStarts = {{209, 15, 720}, {4000, 12, 35}};
    record.samples = {{0, 15, 720}, {60, 15, 420}, {12345, 0, 80}};
    record.towersBuilt = 4;
    record.towersUpgraded = 9;
    record.skillsUsed = 2;
    record.damage = {1200, 0, 845, 60, 300};
    record.towers = {{0, 3}, {2, 1}};
    // The empty entry in the middle must survive as an entry of its own, or the later moves would
    // slip to an earlier wave. The line break in the last one tests the flattening to a single
    // line.
    record.movesByWave = {"built arrow", "", "upgraded arrow to 3\nice"};
    record.error = "two\nlines";
    return record;
}

// The record crosses from the process that played it to the one that writes the report.
TEST(BattleRecordTest, TextFormReadsBackWhatWasWrittenAndNothingDamaged) {
    const BattleRecord record = sampleRecord();
    const std::optional<BattleRecord> read = BattleRecord::fromText(record.toText());
    ASSERT_TRUE(read.has_value());
    // Line breaks inside free text come back as spaces, so these two fields differ from the
    // original and all others must be equal.
    BattleRecord expected = record;
    expected.error = "two lines";
    expected.movesByWave.back() = "upgraded arrow to 3 ice";
    EXPECT_EQ(*read, expected);

    const std::string text = record.toText();
    EXPECT_FALSE(BattleRecord::fromText(text.substr(0, text.size() / 2)).has_value());
    EXPECT_FALSE(BattleRecord::fromText("").has_value());
    std::string badOutcome = text;
    badOutcome.replace(badOutcome.find("lost"), 4, "tied");
    EXPECT_FALSE(BattleRecord::fromText(badOutcome).has_value());
    std::string hugeCount = text;
    // The text claims far more samples than the three that follow, a count too large for 32 bits,
    // and reading has to refuse it and not try to make room for it.
    hugeCount.replace(hugeCount.find("samples 3"), 9, "samples 99999999999");
    EXPECT_FALSE(BattleRecord::fromText(hugeCount).has_value());
}

}  // namespace
