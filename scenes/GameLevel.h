#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"
#include "storage/LevelInfo.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class PageView;
class Ref;
class Scene;
}  // namespace engine

// Level selection: the levels of the page being played, one card per page of a paged view, with
// stars and locks from the progress store. The start button or a tap on a card stores the level
// as the one being played and opens the loading scene. Nothing is kept between visits: each one
// reads the level list and the progress store afresh.
class GameLevel : public engine::Layer {
public:
    static constexpr int kMaxStars = 3;
    static constexpr int kSettingZOrder = 2;
    static constexpr const char* kFallbackPageCode = "grass";
    static constexpr const char* kSheet = "themes/level/level.plist";
    static constexpr int kSmallMapSheets = 3;
    static constexpr const char* kFontFile = "fonts/simhei.ttf";

    static engine::Scene* createScene();
    static GameLevel* create();
    bool init() override;

    void initParmas();
    void preLoadSource();
    void unLoadSource();
    void levelCreate();
    void menuCreate();

    void toBack(engine::Ref* sender);
    void toSetting(engine::Ref* sender);
    void toShop(engine::Ref* sender);
    void toStart(engine::Ref* sender);
    void toPrePage(engine::Ref* sender);
    void toNextPage(engine::Ref* sender);

    // Starts the level on show.
    void toGameHome();
    void toPage(int index);
    virtual void setDarkLevelView(long index);
    virtual void resetDarkLevelView(long index);
    void updateValueUI();

    bool checkIsLock(const LevelInfo& level) const;
    bool checkIsLockWithIndex(long index) const;

    void onEnter() override;
    void onExit() override;

    // The page code the page's sheet paths are made from: the stored one when it is a plain
    // name, otherwise the first page's, so a damaged store cannot point a path elsewhere.
    static std::string sheetPageCode(const std::string& storedCode);
    // The stored stars of a level, within what a level can earn.
    static int shownStars(int pageId, int levelNum);
    static std::string unlockMessage();
    static std::string levelTitle(int levelNum);
    static std::string waveCountText(int waves);
    // How the stars below it are earned, from the victory screen's own steps.
    static std::string starRuleText();

    const LevelList& getLevelInfoList() const { return levelInfoList_; }
    int getCurrLevelIndex() const { return currLevelIndex_; }
    engine::PageView* getLevelPageView() const { return levelPageView_; }
    engine::MenuItemSprite* getStartItem() const { return startItem_; }
    engine::Label* getGemStoneLabel() const { return gemStoneLabel_; }

    GameLevel() = default;

protected:
    ~GameLevel() override;

private:
    using Handler = void (GameLevel::*)(engine::Ref*);
    // A button of `picture` + ".png", pressed `picture` + "_on.png" unless named otherwise.
    engine::MenuItemSprite* addButton(engine::Menu* menu, const std::string& picture,
                                      Handler handler, const std::string& pressed = {});
    void addGemCounter(const engine::MenuItemSprite* gemsButton);
    bool isValidIndex(long index) const;
    std::string smallMapSheet(int number) const;
    engine::Node* createLevelCard(int index, float& pageScale);
    void addCardStars(engine::Node* card, const engine::Vec2& buttonAt, float buttonHeight,
                      int stars);
    void turnedToPage(int index);
    void tintPage(long index, const engine::Color3B& colour);
    // A tap on a card starts the level of that card, whatever page the view is turning to.
    void touchLevelCard(int index);
    void startLevelAt(int index);
    void showMainMenu();
    // Where the unlock hint goes once the game's message box exists; until then a locked level
    // only refuses to start.
    void showUnlockMessage();

    engine::Size visibleSize_;
    LevelList levelInfoList_;
    int pageId_ = 0;
    std::string pageCode_;
    int currLevelIndex_ = 0;
    engine::Label* gemStoneLabel_ = nullptr;       // a child
    engine::MenuItemSprite* startItem_ = nullptr;  // in the menu
    engine::PageView* levelPageView_ = nullptr;    // a child
};
