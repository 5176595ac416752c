#pragma once

#include <string>
#include <vector>

#include "ui/ModalScreenLayer.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine
class InfoCard;

// The victory screen: the level and its waves, the stars the life left has earned (stored as the
// level's best) and their gems (paid on every win), and the ways on: the next level, level
// selection, or sharing the result. The battle goes on under it until the last star lands.
class SuccessLayer : public ModalScreenLayer {
public:
    static constexpr int kSoundSuccess = 2;
    static constexpr int kMusicBattle = 12;
    static constexpr int kMaxStars = 3;
    // Seconds a star flies per place in the row.
    static constexpr float kStarFlightStep = 0.3f;

    struct Reward {
        int stars = 0;
        int gems = 0;
        bool operator==(const Reward&) const = default;
    };

    static SuccessLayer* create();
    bool init() override;

    virtual std::string getShareText() const { return shareText_; }
    virtual void setShareText(std::string text) { shareText_ = std::move(text); }

    void preLoadSource();
    void unLoadSource();
    void menuCreate();
    void setShareTextInfo();

    void toSelectLevel(engine::Ref* sender);
    void toNextLevel(engine::Ref* sender);
    void toShare(engine::Ref* sender);

    void onExit() override;

    // The stars and gems of the life left out of the level's life; a level without life earns
    // nothing.
    static Reward rewardFor(int life, int maxLife);
    // How rewardFor's steps give stars, in `language`.
    static std::string starRuleText(const std::string& language);
    // The least share of the level's life, in percent, left at the end that earns `stars`
    // stars; 0 for none or more than the most.
    static int lifePercentFor(int stars);
    // The share text of level `levelNum` of a page of `maxLevelNum` levels, in `language`.
    static std::string shareTextFor(const std::string& language, int levelNum, int maxLevelNum);
    // The reward line of `gems` paid, in `language`.
    static std::string rewardTextFor(const std::string& language, int gems);

    engine::Sprite* getPanel() const { return panel_; }
    const Reward& getReward() const { return reward_; }
    const std::vector<engine::Sprite*>& getStars() const { return stars_; }
    engine::Label* getWaveLabel() const { return waveLabel_; }
    engine::Label* getLevelLabel() const { return levelLabel_; }
    engine::Label* getRewardLabel() const { return rewardLabel_; }
    engine::MenuItemSprite* getSelectLevelButton() const { return selectLevelButton_; }
    engine::MenuItemSprite* getContinueButton() const { return continueButton_; }
    engine::MenuItemSprite* getShareButton() const { return shareButton_; }
    InfoCard* getSummaryCard() const { return summaryCard_; }

    SuccessLayer() = default;

private:
    void createButtons();
    void createLabels();
    void awardStars();
    void addStar(int place, int count);
    void payGems();

    std::string shareText_;
    Reward reward_;
    engine::Sprite* panel_ = nullptr;                      // a child
    std::vector<engine::Sprite*> stars_;                   // children
    engine::Label* waveLabel_ = nullptr;                   // a child
    engine::Label* levelLabel_ = nullptr;                  // a child
    engine::Label* rewardLabel_ = nullptr;                 // a child
    InfoCard* summaryCard_ = nullptr;                      // a child
    engine::MenuItemSprite* selectLevelButton_ = nullptr;  // in the menu
    engine::MenuItemSprite* continueButton_ = nullptr;     // in the menu
    engine::MenuItemSprite* shareButton_ = nullptr;        // in the menu
};
