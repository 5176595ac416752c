/*
 * Keeps running totals for one battle and turns them into text; startClock belongs before
 * stopClock, since the seconds are the difference between the two.
 */
#include "battle/BattleTally.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "util/LanguageText.h"
#include "util/PlanningTexts.h"

void BattleTally::countGold(int change) {
    if (change > 0) {
        earned_ += change;
    } else {
        // The change is zero or negative here, so subtracting it raises the total: -70 adds 70.
        spent_ -= change;
    }
}

void BattleTally::countLifeLost(int lost) {
    lifeLost_ += std::max(lost, 0);
}

void BattleTally::stopClock(double now) {
    seconds_ = std::max(0.0, now - start_);
}

std::string BattleTally::clockText(double seconds) {
    // Part seconds are dropped: 125.9 becomes 125 and reads 2:05.
    const long whole = std::lround(std::floor(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string BattleTally::summaryText(const std::string& language) const {
    return LanguageText::pickFor(
        language, PlanningTexts::kSummary,
        {std::to_string(kills_), std::to_string(earned_), std::to_string(spent_),
         std::to_string(lifeLost_), clockText(seconds_)});
}
