#pragma once

#include <string>

// What a battle came to, for the result screens: monsters killed, gold earned (kills, sales,
// early calls) and spent, life lost and the battle time on the battle's own clock.
class BattleTally {
public:
    void countKill() { ++kills_; }
    // A signed change of gold: a gain is earned, a loss is spent.
    void countGold(int change);
    void countLifeLost(int lost);
    // Battle seconds from `start` to `now`, both read from the director's virtual clock; the
    // first call sets the start.
    void startClock(double start) { start_ = start; }
    void stopClock(double now);

    int getKills() const { return kills_; }
    int getGoldEarned() const { return earned_; }
    int getGoldSpent() const { return spent_; }
    int getLifeLost() const { return lifeLost_; }
    double getSeconds() const { return seconds_; }

    // "m:ss".
    static std::string clockText(double seconds);
    // The summary's lines in `language`.
    std::string summaryText(const std::string& language) const;

private:
    int kills_ = 0;
    int earned_ = 0;
    int spent_ = 0;
    int lifeLost_ = 0;
    double start_ = 0;
    double seconds_ = 0;
};
