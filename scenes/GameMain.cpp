/*
 * Builds the main menu from a language-specific sprite sheet and reacts to its three buttons, the
 * web client, the reward video and popups. Starting up registers the menu as the web client's
 * delegate and asks for the version; the replies come back through the two dataRequestCompleted
 * overloads and may lead to a download prompt, a loading animation and a result message. Leaving
 * by the start button, by scene exit or by destruction goes through withdrawFromServices, which
 * can run repeatedly. The sheet must be loaded before any button or loading sprite is made,
 * because these are looked up by frame name.
 */
#include "scenes/GameMain.h"

#include <vector>

#include "battle/TolvaSoundUtil.h"
#include "engine/action/Animate.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Director.h"
#include "engine/base/EventListener.h"
#include "engine/scene/FrameAnimation.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "net/HttpClientData.h"
#include "scenes/GameLevel.h"
#include "storage/UserDefaultUtil.h"
#include "ui/MessageBoxUtil.h"
#include "ui/PopWinLayer.h"
#include "ui/ScreenUtil.h"
#include "ui/ShareLayer.h"
#include "util/Config.h"
#include "util/LanguageText.h"
#include "util/NumberText.h"
#include "util/ScreenTexts.h"
#include "util/TolvaCommentUtil.h"

namespace {

constexpr int kClickSound = 4;
constexpr int kMenuMusic = 0;
// Stored together with the page code below when a game starts, so the two have to describe the
// same page.
constexpr int kFirstPageId = 1;
constexpr const char* kFirstPageCode = "grass";
// Has to equal the first name that numberedFrames builds for the loading animation, so that the
// still sprite and the animation begin on the same picture.
constexpr const char* kLoadingFirstFrame = "main_bigprogress_1.png";

// Both names are sprite frames rather than files, so the menu's sheet must already be in the frame
// cache.
engine::MenuItemSprite* createButton(const std::string& normal, const std::string& pressed,
                                     engine::MenuItem::Callback callback) {
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normal),
                                          engine::Sprite::createWithSpriteFrameName(pressed),
                                          std::move(callback));
}

// Numbers run from 1 to count inclusive: base "main_watch_video_" with count 2 gives
// "main_watch_video_1.png" and "main_watch_video_2.png". A count of zero or less gives an empty
// list.
std::vector<std::string> numberedFrames(const std::string& base, int count) {
    std::vector<std::string> frames;
    for (int number = 1; number <= count; ++number) {
        frames.push_back(base + NumberText::fromInt(number) + ".png");
    }
    return frames;
}

}  // namespace

// If the layer cannot be created, the caller still gets a scene, just an empty one.
engine::Scene* GameMain::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameMain* layer = GameMain::create()) {
        scene->addChild(layer);
    }
    return scene;
}

GameMain* GameMain::create() {
    return engine::createAutoreleased<GameMain>();
}

// Covers a menu that was initialised but never entered, for which onExit does not run; otherwise
// the web client would keep a pointer to a destroyed delegate.
GameMain::~GameMain() {
    withdrawFromServices();
}

bool GameMain::init() {
    if (!Layer::init()) {
        return false;
    }
    // Both the sheet and the visible size must be in place before menuCreate, which looks up
    // frames and computes positions from them.
    preLoadSource();
    visibleSize_ = engine::Director::getInstance().getVisibleSize();
    menuCreate();
    HttpClientData* client = HttpClientData::getInstance();
    // Registered before the request goes out, so that the version reply finds this menu as its
    // receiver.
    client->setDelegate(this);
    listensToWebClient_ = true;
    client->requestData(HttpClientData::kTagVersion);
    return true;
}

// The language is read on each call, so loading and unloading name the same sheet only as long as
// the language type stays the same between them.
std::string GameMain::sheetPath() {
    return "themes/main/main_" + TolvaCommentUtil::getLanguageType() + ".plist";
}

std::string GameMain::backgroundPicture() {
    return "main_bg_" + TolvaCommentUtil::getLanguageType() + ".png";
}

void GameMain::preLoadSource() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetPath());
}

void GameMain::unLoadSource() {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheetPath());
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    textures.removeUnusedTextures();
    // The background is a picture of its own and not a frame of the sheet, so it is dropped by its
    // own key.
    textures.removeTextureForKey(backgroundPicture());
}

void GameMain::menuCreate() {
    createBackground();
    createButtons();
    animateVideoButton();
}

void GameMain::createBackground() {
    const float H = visibleSize_.height;
    background_ = engine::Sprite::create(backgroundPicture());
    background_->setPosition(visibleSize_.width / 2, H / 2);
    const float height = background_->getContentSize().height;
    // Only a picture shorter than the screen is enlarged, evenly in both directions: 640 high on a
    // 960 high screen gives a scale of 1.5. A taller one keeps its size, and the test for zero
    // keeps the division valid.
    if (height > 0 && height < H) {
        background_->setScale(H / height);
    }
    addChild(background_, 0);
}

void GameMain::createButtons() {
    const float W = visibleSize_.width;
    const float H = visibleSize_.height;
    startItem_ = createButton("main_start_game.png", "main_start_game_on.png",
                              [this](engine::Ref* sender) { touchStartGame(sender); });
    startItem_->setPosition(W / 2, 0.48f * H);
    shareItem_ = createButton("main_share_friend.png", "main_share_friend_on.png",
                              [this](engine::Ref* sender) { touchShare(sender); });
    // Placed relative to the start button: on a screen 1000 high with a start button 100 high,
    // start sits at 480 and share at 480 - 120 = 360.
    shareItem_->setPosition(
        W / 2, startItem_->getPositionY() - 1.2f * startItem_->getContentSize().height);
    freeGemsItem_ = createButton("main_watch_video_2.png", "main_watch_video_on.png",
                                 [this](engine::Ref* sender) { touchFreeGemStone(sender); });
    const engine::Size gems = freeGemsItem_->getContentSize();
    freeGemsItem_->setPosition(0.8f * gems.width, H - 0.7f * gems.height);

    auto* menu = engine::Menu::create({startItem_, shareItem_, freeGemsItem_});
    // With the menu at the origin, the item positions computed above are also positions in this
    // layer.
    menu->setPosition(0, 0);
    addChild(menu, kMenuZOrder);
}

void GameMain::animateVideoButton() {
    // The animation runs on the normal picture alone, so the pressed picture stays still.
    if (engine::Node* picture = freeGemsItem_->getNormalImage()) {
        picture->runAction(engine::FrameAnimation::animate(numberedFrames("main_watch_video_", 2),
                                                           kVideoButtonFrameSeconds, -1));
    }
}

void GameMain::onEnter() {
    Layer::onEnter();
    TolvaSoundUtil::playMusic(kMenuMusic);
}

void GameMain::onExit() {
    unLoadSource();
    withdrawFromServices();
    Layer::onExit();
}

// The flag makes repeated calls harmless: after touchStartGame has withdrawn, the call from onExit
// stops at the flag check. Only the video part runs each time.
void GameMain::withdrawFromServices() {
    video_.withdraw();
    if (!listensToWebClient_) {
        return;
    }
    listensToWebClient_ = false;
    HttpClientData* client = HttpClientData::getInstance();
    // Another object has taken over as delegate, so neither its registration nor a running
    // download may be touched.
    if (client->getDelegate() != this) {
        return;
    }
    client->setDelegate(nullptr);
    // Nobody else waits for a download this menu started.
    if (client->isWaveDownloadRunning()) {
        client->cancelWaveDownload();
    }
}

void GameMain::touchStartGame(engine::Ref* /*sender*/) {
    // The loading animation keeps touches away; this keeps every other way in out as well.
    if (HttpClientData::getInstance()->isWaveDownloadRunning()) {
        return;
    }
    TolvaSoundUtil::playSound(kClickSound);
    withdrawFromServices();
    // The page and level must be stored before GameLevel::createScene, since the level selection
    // reads its page from the store when it is built.
    UserDefaultUtil::setCurrPlayPageID(kFirstPageId);
    UserDefaultUtil::setCurrPlayPageCode(kFirstPageCode);
    UserDefaultUtil::setCurrPlayLevelID(0);
    engine::Director::getInstance().replaceScene(GameLevel::createScene());
}

std::string GameMain::shareText(const std::string& language) {
    return LanguageText::pickFor(language, ScreenTexts::kShareInvite);
}

void GameMain::touchShare(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    ShareLayer* share = ShareLayer::create();
    share->setDelegate(this);
    share->setShareXY(true);
    share->setShareText(shareText(TolvaCommentUtil::getLanguageType()));
    share->shareUICreate();
    addChild(share, kShareZOrder);
}

void GameMain::touchFreeGemStone(engine::Ref* /*sender*/) {
    TolvaSoundUtil::playSound(kClickSound);
    // The amount is handed over at the start and comes back from finish() in videoFinished, where
    // it is paid.
    video_.start(kVideoGems);
}

void GameMain::videoFinished(bool watched) {
    // Called before looking at watched, so a failed viewing is closed as well. An empty result
    // means there is nothing to pay out, and the report is ignored without a message.
    const std::optional<int> gems = video_.finish();
    if (!gems) {
        return;
    }
    if (watched) {
        // The gems are credited at once and only the message waits, so leaving the menu during the
        // delay does not cost the player the reward.
        UserDefaultUtil::addUserGemStone(*gems);
        scheduleOnce([this](float dt) { showGiveGemsTimer(dt); }, kMessageDelay,
                     "showGiveGemsTimer");
    } else {
        scheduleOnce([this](float dt) { showFailVideoViewTimer(dt); }, kMessageDelay,
                     "showFailVideoViewTimer");
    }
}

std::string GameMain::videoGemsMessage(int gems, const std::string& language) {
    return LanguageText::pickFor(language, ScreenTexts::kGemsGranted, {NumberText::fromInt(gems)});
}

std::string GameMain::videoFailedMessage(const std::string& language) {
    return LanguageText::pickFor(language, ScreenTexts::kGemsVideoFailed);
}

void GameMain::showGiveGemsTimer(float /*dt*/) {
    MessageBoxUtil::getInstance()->createMessageBox(
        this, "", videoGemsMessage(kVideoGems, TolvaCommentUtil::getLanguageType()));
}

void GameMain::showFailVideoViewTimer(float /*dt*/) {
    MessageBoxUtil::getInstance()->createMessageBox(
        this, "", videoFailedMessage(TolvaCommentUtil::getLanguageType()));
}

// The version reply leads to the optional count request and to screen 0; the wave data reply ends
// the download. Other tags are ignored.
void GameMain::dataRequestCompleted(std::string tag) {
    if (tag == HttpClientData::kTagVersion) {
        if (UserDefaultUtil::getIsUpdateFLevelMonter()) {
            // Cleared as the count is requested, so later version replies do not ask again until
            // the flag is set anew.
            UserDefaultUtil::setIsUpdateFLevelMonter(false);
            HttpClientData::getInstance()->requestData(HttpClientData::kTagTFLevelMonsterCount);
        }
        ScreenUtil::getInstance()->initScreen(0);
        scheduleOnce([this](float dt) { showScreenTimer(dt); }, kScreenDelay, "showScreenTimer");
    } else if (tag == HttpClientData::kTagTFLevelMonster) {
        showDownloadEnd();
    }
}

void GameMain::dataRequestCompleted(std::string tag, int count) {
    // A count of zero or below means there is nothing to offer, so no prompt opens.
    if (tag != HttpClientData::kTagTFLevelMonsterCount || count <= 0) {
        return;
    }
    PopWinInfo info;
    info.popType = kDownloadPromptTag;
    info.buttonNum = 1;
    info.gemstoneNum = 0;
    info.content = waveUpdatePrompt(count, TolvaCommentUtil::getLanguageType());
    // The tag travels with the popup and returns in popWinLayerOK, where it identifies the
    // download prompt among other popups.
    screenUtilShowPopWin(info, kDownloadPromptTag);
}

std::string GameMain::waveUpdatePrompt(int count, const std::string& language) {
    return LanguageText::pickFor(language, ScreenTexts::kWaveUpdatePrompt,
                                 {NumberText::fromInt(count)});
}

void GameMain::showScreenTimer(float /*dt*/) {
    ScreenUtil* screens = ScreenUtil::getInstance();
    // Set before the screen is shown, so that popups it asks for are opened by this menu.
    screens->setDelegate(this);
    screens->showScreen(0);
}

void GameMain::screenUtilShowPopWin(PopWinInfo info, std::string tag) {
    PopWinLayer* popup = PopWinLayer::create();
    popup->setDelegate(this);
    popup->setPopWinTag(std::move(tag));
    popup->createPopUI(std::move(info));
    addChild(popup, kPopWinZOrder);
}

void GameMain::popWinLayerOK(std::string tag) {
    if (tag != kDownloadPromptTag) {
        return;
    }
    // Shown before the request starts, so that showDownloadEnd has a picture to hide even if the
    // reply comes at once.
    showLoading();
    HttpClientData::getInstance()->requestTFlevelmonsterData();
}

// Declining needs no action: nothing has been requested yet, and the menu stays usable.
void GameMain::popWinLayerCancel(std::string /*tag*/) {}

std::string GameMain::updateCompletedMessage(const std::string& language) {
    return LanguageText::pickFor(language, ScreenTexts::kUpdateCompleted);
}

std::string GameMain::updateFailedMessage(const std::string& language) {
    return LanguageText::pickFor(language, ScreenTexts::kUpdateFailed);
}

void GameMain::showDownloadEnd() {
    // Hidden whatever the outcome, because the loading picture swallows touches while it is
    // visible.
    hiddenLoading();
    using Outcome = HttpClientData::WaveDownloadOutcome;
    const Outcome outcome = HttpClientData::getInstance()->getWaveDownloadOutcome();
    // Having nothing new to fetch counts as success, since the player's data is then up to date.
    const bool updated = outcome == Outcome::Finished || outcome == Outcome::NothingNew;
    const std::string language = TolvaCommentUtil::getLanguageType();
    MessageBoxUtil::getInstance()->createMessageBox(
        this, "", updated ? updateCompletedMessage(language) : updateFailedMessage(language));
}

// Null until a download has first been started. A hidden picture is returned too, so a non-null
// result does not mean that loading is on show.
engine::Sprite* GameMain::getLoading() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kLoadingTag));
}

void GameMain::showLoading() {
    // A picture left hidden by an earlier download is reused, which avoids a second sprite and a
    // second touch listener.
    if (engine::Node* loading = getChildByTag(kLoadingTag)) {
        loading->setVisible(true);
        return;
    }
    engine::Sprite* loading = engine::Sprite::createWithSpriteFrameName(kLoadingFirstFrame);
    loading->setPosition(visibleSize_.width / 2, 0.8f * loading->getContentSize().height);
    addChild(loading, kLoadingZOrder, kLoadingTag);
    loading->runAction(engine::FrameAnimation::animate(numberedFrames("main_bigprogress_", 3),
                                                       kLoadingFrameSeconds, -1));
    takeModalTouches(loading);
}

void GameMain::takeModalTouches(engine::Node* node) {
    // Drawn over the menu, so it is asked first; hidden, it is asked nothing.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true without testing the position claims touches anywhere on the screen; together
    // with swallowing, this keeps them from the menu below.
    listener->onTouchBegan = [](engine::Touch* /*touch*/) { return true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, node);
}

// Hides instead of removing, so that showLoading can bring the same node back. Does nothing if
// loading was never shown.
void GameMain::hiddenLoading() {
    if (engine::Node* loading = getChildByTag(kLoadingTag)) {
        loading->setVisible(false);
    }
}
