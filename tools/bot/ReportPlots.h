#pragma once

#include <string>

class BalanceReport;

// The balance report's pictures: stars by level and strategy, lives left over time per level,
// and gold in hand at each wave's start per level. Their data and gnuplot scripts are written
// under the report's plots/ folder, and the plotting program draws the PNGs beside the page.
class ReportPlots {
public:
    static constexpr const char* kPlotDir = "plots";
    static constexpr const char* kStarsPicture = "stars.png";
    static constexpr const char* kLivesPicture = "lives.png";
    static constexpr const char* kGoldPicture = "gold.png";
    static constexpr const char* kDamagePicture = "damage.png";

    explicit ReportPlots(const BalanceReport& report) : report_(report) {}

    // Writes the data and scripts into `dir`/plots/ and runs `plotter` (found on PATH, never
    // through a shell) on each script from `dir`. Empty when every picture was drawn, else why
    // not.
    std::string make(const std::string& dir, const std::string& plotter) const;

    std::string starsData() const;
    std::string livesData(int level) const;
    std::string goldData(int level) const;
    std::string starsScript() const;
    std::string livesScript() const;
    std::string goldScript() const;
    // Per level, the percent of the hit points the reference player's towers of each kind and
    // its bombs took; a level it did not play has no bar.
    std::string damageData() const;
    std::string damageScript() const;

private:
    std::string panelsScript(const char* picture, const char* title, const char* dataPrefix,
                             const char* xLabel, const char* yLabel, const char* style) const;
    std::string strategyWords() const;

    const BalanceReport& report_;
};
