#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/bot/BalanceReport.h"

// The checks a page of levels must pass to be worth mastering, each computed from the battles
// of a balance report: every tower kind earns its place in the reference player's builds, each
// level has several ways to win and no one-kind way wins them all, the reference player wins
// everything but feels the pressure late on and needs its skills, new players get through the
// first levels and fewer of the later ones, and difficulty never steps down.
class PageChecks {
public:
    struct Check {
        std::string rule;
        bool passed = false;
        // The measured figures the verdict rests on.
        std::string figures;
    };

    static constexpr const char* kReference = "adaptive";
    static constexpr const char* kReferenceWithoutSkills = "adaptive-no-skills";
    static constexpr const char* kNovicePrefix = "novice-";
    static constexpr const char* kOneKindSuffix = "-only";

    explicit PageChecks(const BalanceReport& report) : report_(report) {}

    std::vector<Check> all() const;

    // The median difficulty of a level over every strategy that plays (do-nothing left out).
    std::optional<double> medianDifficulty(int level) const;
    // The share of the base's life the reference player lost on a level it won; none otherwise.
    std::optional<double> referenceLifeLost(int level) const;

    static bool isReference(const std::string& strategy);
    static bool isNovice(const std::string& strategy);
    static bool isOneKind(const std::string& strategy);

private:
    Check everyKindInTheReferenceBuilds() const;
    Check severalWaysToWinEachLevel() const;
    Check noOneKindWinsItAll() const;
    Check referenceThreeStarsEverything() const;
    Check referenceFeelsThePressure() const;
    Check referenceNeedsItsSkills() const;
    Check novicesWinTheFirstLevels() const;
    Check novicesFallBehind() const;
    Check medianNeverStepsDown() const;
    Check referenceLossNeverStepsDown() const;

    std::vector<int> levelsBetween(int first, int last) const;

    const BalanceReport& report_;
};
