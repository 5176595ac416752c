/*
 * Reads and writes named values in the engine's settings store on behalf of the static
 * UserDefaultUtil methods. Getters go through readInt, readBool or readText with a default for a
 * missing key; single-value setters end in the matching write helper, which flushes. Keys are
 * fixed names or are built from a page, level, mode, category or application version. The page
 * list must be readable before init() runs for the first time, because seeding walks it.
 * setVersionConfig goes to the store directly, so that a whole record costs one flush, and then
 * passes one of its texts to the host.
 */
#include "storage/UserDefaultUtil.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/services/UserDefault.h"
#include "host/HostBridge.h"
#include "storage/DBDataAccess.h"
#include "storage/VersionConfig.h"
#include "util/Config.h"
#include "util/TolvaCommentUtil.h"

namespace {

// What a new installation starts with. seedNewInstallation writes these amounts once, so changing
// them here does not touch the wallet of a player whose store already carries the isHaveInit mark.
constexpr int kStartGems = 200;
constexpr int kStartIceCharges = 3;
constexpr int kStartBombCharges = 2;
constexpr int kStartBigBombCharges = 1;
constexpr int kGameOverCountWrap = 100;

// These strings are the names under which values already lie in players' stores. Keep each
// spelling exactly, odd ones included: under a changed key the old value is no longer found and
// the default is read instead.
constexpr const char* kIsHaveInit = "isHaveInit";
constexpr const char* kGems = "userGemStone";
constexpr const char* kIceCharges = "iceSkillNum";
constexpr const char* kBombCharges = "bombSkillNum";
constexpr const char* kBigBombCharges = "bigBombSkillNum";
constexpr const char* kCurrPlayPageId = "currPlayPageID";
constexpr const char* kCurrPlayPageCode = "currPlayPageCode";
constexpr const char* kCurrPlayLevelId = "currPlayLevelID";
constexpr const char* kOpenSound = "openSound";
constexpr const char* kOpenMusic = "openMusic";
constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kSoundVolume = "soundVolume";
constexpr const char* kFullscreen = "fullscreen";
constexpr int kFullVolume = 100;
constexpr const char* kHaveShowGuide = "haveShowGuide";
constexpr const char* kHaveJoinedUsertop = "haveJionInUsertop";
// Only the first part of a key; commentKey() appends the application version.
constexpr const char* kHaveCommentPrefix = "isHaveComment";
constexpr const char* kGameOverCount = "gameOverCount";
constexpr const char* kHelpTipCount = "haveShowHelpTipCount";
constexpr const char* kTargetTipCount = "showTargetTipCount";
constexpr const char* kIsUpdateLevelMonster = "IsUpdateFLevelMonter";
constexpr const char* kNicename = "userNicename";
constexpr const char* kBaseDataRequestTime = "TFBaseDataRequestTime";
constexpr const char* kLevelMonsterRequestTime = "TFLevelMonterRequestTime";
// Written by setVersionConfig and read back by getConfigParamsWithKeyName, so both must go on
// using this one constant.
constexpr const char* kConfigParams = "config_params";
constexpr const char* kHostClass = "AppActivity";
constexpr const char* kSetConfigParams = "setConfigParams";
// JNI notation for a method that takes one Java String and returns void. It has to agree with the
// single argument setVersionConfig passes.
constexpr const char* kSetConfigParamsSignature = "(Ljava/lang/String;)V";

engine::UserDefault& store() {
    return engine::UserDefault::getInstance();
}

int readInt(const std::string& key, int defaultValue = 0) {
    return store().getIntegerForKey(key, defaultValue);
}

bool readBool(const std::string& key, bool defaultValue = false) {
    return store().getBoolForKey(key, defaultValue);
}

std::string readText(const std::string& key, const std::string& defaultValue = {}) {
    return store().getStringForKey(key, defaultValue);
}

// Each call flushes, so storing a group of values through these helpers costs one flush per value.
void writeInt(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

void writeBool(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
    store().flush();
}

void writeText(const std::string& key, const std::string& value) {
    store().setStringForKey(key, value);
    store().flush();
}

// Floor for the wallet setters: -5 is stored as 0. The adders do not pass through here.
void writeAmount(const std::string& key, int amount) {
    writeInt(key, amount < 0 ? 0 : amount);
}

// A reward on top of a full wallet stays at the limit instead of wrapping round.
int saturatingSum(int stored, int amount) {
    // Added in 64 bits because overflow of a plain int sum is undefined. 2147483647 plus 1 becomes
    // 2147483648 here, is found to be above the limit, and 2147483647 is returned.
    const std::int64_t sum = std::int64_t{stored} + amount;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    // The lower limit matters only for negative amounts: -2147483648 plus -1 stays at -2147483648.
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

// A key that was never written counts as 0, so the first addition stores the amount itself.
void addToInt(const std::string& key, int amount) {
    writeInt(key, saturatingSum(readInt(key), amount));
}

// Page 2 gives "userLevelIDWithPageid_2".
std::string levelKey(int page) {
    return "userLevelIDWithPageid_" + std::to_string(page);
}

std::string allPassKey(int page) {
    return "isAllPassLevelWithPageid_" + std::to_string(page);
}

// Page 1, level 12 gives "userStarWithPageid1_levelid12". The text between the two numbers keeps
// it apart from page 11, level 2.
std::string starKey(int page, int level) {
    return "userStarWithPageid" + std::to_string(page) + "_levelid" + std::to_string(level);
}

std::string scoreKey(int mode, int category) {
    return "userScroe_mode" + std::to_string(mode) + "_cat" + std::to_string(category);
}

// With the version inside the key, the flag of another version is simply not found and reads as
// false. Flags of earlier versions stay in the store.
std::string commentKey() {
    return std::string(kHaveCommentPrefix) + APP_VERSION;
}

// Opens level 1, not yet all passed, on pages with a positive id and page type 0. Other pages get
// no entry; getUserLevelID still answers 1 for them through its default. An empty page list writes
// nothing, and the seeding goes on.
void openFirstLevelOfStartPages() {
    for (const PageInfo& page : DBDataAccess::getInstance()->getPageList()) {
        if (page.id >= 1 && page.pageType == 0) {
            writeInt(levelKey(page.id), 1);
            writeBool(allPassKey(page.id), false);
        }
    }
}

void seedNewInstallation() {
    openFirstLevelOfStartPages();
    writeInt(kGems, kStartGems);
    writeInt(kIceCharges, kStartIceCharges);
    writeInt(kBombCharges, kStartBombCharges);
    writeInt(kBigBombCharges, kStartBigBombCharges);
    // Must stay the last write. If the run ends earlier, the mark is missing and the next init()
    // seeds everything again.
    writeBool(kIsHaveInit, true);
}

}  // namespace

void UserDefaultUtil::init() {
    if (!readBool(kIsHaveInit)) {
        seedNewInstallation();
    }
    // From here on the values are reset at every init(), also for an existing player. Whatever the
    // last run stored under these three keys is lost, while wallet, stars and levels are kept.
    writeBool(kIsUpdateLevelMonster, true);
    writeInt(kGameOverCount, 0);
    writeBool(kHaveShowGuide, false);
}

// The default is 1 rather than 0, so a page without an entry starts at its first level.
int UserDefaultUtil::getUserLevelID(int page) {
    return readInt(levelKey(page), 1);
}

void UserDefaultUtil::setUserLevelID(int page, int level) {
    writeInt(levelKey(page), level);
}

bool UserDefaultUtil::getIsAllPassLevel(int page) {
    return readBool(allPassKey(page));
}

void UserDefaultUtil::setIsAllPassLevel(int page, bool flag) {
    writeBool(allPassKey(page), flag);
}

int UserDefaultUtil::getUserLevelStar(int page, int level) {
    return readInt(starKey(page, level));
}

void UserDefaultUtil::setUserLevelStar(int page, int level, int stars) {
    // An equal count is not written either, which saves a flush. An unplayed level reads as 0, so
    // a result of 0 stars leaves no entry.
    if (getUserLevelStar(page, level) < stars) {
        writeInt(starKey(page, level), stars);
    }
}

int UserDefaultUtil::getUserScroeNum(int mode, int category) {
    return readInt(scoreKey(mode, category));
}

// Stores the score as given, without the comparison that setUserLevelStar makes.
void UserDefaultUtil::setUserScroeNum(int mode, int category, int score) {
    writeInt(scoreKey(mode, category), score);
}

int UserDefaultUtil::getUserGemStone() {
    return readInt(kGems);
}

void UserDefaultUtil::setUserGemStone(int gems) {
    writeAmount(kGems, gems);
}

// A negative amount takes gems away: 200 with -50 leaves 150. The result is bounded by the range
// of int, not by 0.
void UserDefaultUtil::addUserGemStone(int gems) {
    addToInt(kGems, gems);
}

int UserDefaultUtil::getIceSkillNum() {
    return readInt(kIceCharges);
}

void UserDefaultUtil::setIceSkillNum(int charges) {
    writeAmount(kIceCharges, charges);
}

void UserDefaultUtil::addIceSkillNum(int charges) {
    addToInt(kIceCharges, charges);
}

int UserDefaultUtil::getBombSkillNum() {
    return readInt(kBombCharges);
}

void UserDefaultUtil::setBombSkillNum(int charges) {
    writeAmount(kBombCharges, charges);
}

void UserDefaultUtil::addBombSkillNum(int charges) {
    addToInt(kBombCharges, charges);
}

int UserDefaultUtil::getBigBombSkillNum() {
    return readInt(kBigBombCharges);
}

void UserDefaultUtil::setBigBombSkillNum(int charges) {
    writeAmount(kBigBombCharges, charges);
}

void UserDefaultUtil::addBigBombSkillNum(int charges) {
    addToInt(kBigBombCharges, charges);
}

int UserDefaultUtil::getCurrPlayPageID() {
    return readInt(kCurrPlayPageId);
}

void UserDefaultUtil::setCurrPlayPageID(int id) {
    writeInt(kCurrPlayPageId, id);
}

std::string UserDefaultUtil::getCurrPlayPageCode() {
    return readText(kCurrPlayPageCode);
}

void UserDefaultUtil::setCurrPlayPageCode(const std::string& code) {
    writeText(kCurrPlayPageCode, code);
}

int UserDefaultUtil::getCurrPlayLevelID() {
    return readInt(kCurrPlayLevelId);
}

void UserDefaultUtil::setCurrPlayLevelID(int level) {
    writeInt(kCurrPlayLevelId, level);
}

// Sound and music are on until the player switches them off; isFullscreen, by contrast, is off
// until switched on.
bool UserDefaultUtil::isOpenSound() {
    return readBool(kOpenSound, true);
}

void UserDefaultUtil::setOpenSound(bool on) {
    writeBool(kOpenSound, on);
}

bool UserDefaultUtil::isOpenMusic() {
    return readBool(kOpenMusic, true);
}

void UserDefaultUtil::setOpenMusic(bool on) {
    writeBool(kOpenMusic, on);
}

// Clamped on reading as well as on writing, so a stored value that did not come through the setter
// still gives a usable volume: 150 reads as 100. The stored value itself is left alone.
int UserDefaultUtil::getMusicVolume() {
    return std::clamp(readInt(kMusicVolume, kFullVolume), 0, kFullVolume);
}

void UserDefaultUtil::setMusicVolume(int volume) {
    writeInt(kMusicVolume, std::clamp(volume, 0, kFullVolume));
}

int UserDefaultUtil::getSoundVolume() {
    return std::clamp(readInt(kSoundVolume, kFullVolume), 0, kFullVolume);
}

void UserDefaultUtil::setSoundVolume(int volume) {
    writeInt(kSoundVolume, std::clamp(volume, 0, kFullVolume));
}

bool UserDefaultUtil::isFullscreen() {
    return readBool(kFullscreen);
}

void UserDefaultUtil::setFullscreen(bool on) {
    writeBool(kFullscreen, on);
}

bool UserDefaultUtil::isHaveShowGuide() {
    return readBool(kHaveShowGuide);
}

// Lasts until the next init(), which sets it back to false.
void UserDefaultUtil::setHavaShowGuide(bool shown) {
    writeBool(kHaveShowGuide, shown);
}

bool UserDefaultUtil::isHaveJionInUsertop() {
    return readBool(kHaveJoinedUsertop);
}

void UserDefaultUtil::setHavaJionInUsertop(bool joined) {
    writeBool(kHaveJoinedUsertop, joined);
}

bool UserDefaultUtil::isHaveComment() {
    return readBool(commentKey());
}

void UserDefaultUtil::setHaveComment(bool done) {
    writeBool(commentKey(), done);
}

int UserDefaultUtil::getGameOverCount() {
    return readInt(kGameOverCount);
}

void UserDefaultUtil::setGameOverCount(int count) {
    writeInt(kGameOverCount, count);
}

void UserDefaultUtil::addGameOverOneCount() {
    const int count = getGameOverCount();
    // 99 becomes 100, and 100 becomes 1. Counting on from 0 therefore never returns to 0; only
    // init() or setGameOverCount gives that. A stored value above 100 also goes to 1.
    writeInt(kGameOverCount, count < kGameOverCountWrap ? count + 1 : 1);
}

int UserDefaultUtil::getHaveShowHelpTipCount() {
    return readInt(kHelpTipCount);
}

// Unlike the game-over count, this one does not wrap; it stops at the largest int.
void UserDefaultUtil::addHaveShowHelpTipOneCount() {
    addToInt(kHelpTipCount, 1);
}

int UserDefaultUtil::getShowTargetTipCount() {
    return readInt(kTargetTipCount);
}

void UserDefaultUtil::addShowTargetTipOneCount() {
    addToInt(kTargetTipCount, 1);
}

// The default agrees with what init() stores, so the answer is true even before init() has run.
bool UserDefaultUtil::getIsUpdateFLevelMonter() {
    return readBool(kIsUpdateLevelMonster, true);
}

void UserDefaultUtil::setIsUpdateFLevelMonter(bool flag) {
    writeBool(kIsUpdateLevelMonster, flag);
}

std::string UserDefaultUtil::getUserNicename() {
    return readText(kNicename);
}

void UserDefaultUtil::setUserNicename(const std::string& name) {
    writeText(kNicename, name);
}

std::string UserDefaultUtil::getTFBaseDataRequestTime() {
    return readText(kBaseDataRequestTime);
}

void UserDefaultUtil::setTFBaseDataRequestTime(const std::string& time) {
    writeText(kBaseDataRequestTime, time);
}

std::string UserDefaultUtil::getTFLevelMonterRequestTime() {
    return readText(kLevelMonsterRequestTime);
}

void UserDefaultUtil::setTFLevelMonterRequestTime(const std::string& time) {
    writeText(kLevelMonsterRequestTime, time);
}

void UserDefaultUtil::setVersionConfig(VersionConfig config) {
    // Works on the store itself instead of the write helpers, which would flush after each value.
    // The key names below are the ones the getVersionConfigFor... methods can look up, so renaming
    // one here also changes what their callers must ask for.
    engine::UserDefault& settings = store();
    settings.setIntegerForKey("open_recommend", config.recommend);
    settings.setStringForKey("recommend_desc", config.recommendDescr);
    settings.setStringForKey("recommend_url", config.recommendUrl);
    settings.setIntegerForKey("open_comment", config.openComment);
    settings.setIntegerForKey("open_download", config.openDownload);
    settings.setIntegerForKey("open_wall", config.openWall);
    settings.setIntegerForKey("open_screen", config.openScreen);
    settings.setIntegerForKey("open_baijin", config.openBaijin);
    settings.setIntegerForKey("open_qiucai", config.openQiucai);
    settings.setIntegerForKey("open_custom_ad", config.openCustomAd);
    settings.setStringForKey("appstore_url", config.appUrl);
    settings.setStringForKey("appshare_url", config.appShareUrl);
    settings.setStringForKey("appcomment_url", config.appCommentUrl);
    // Two general fields get their meaning here: stringExtend3 is kept as the appmore_url link and
    // stringExtend6 as the config-params text.
    settings.setStringForKey("appmore_url", config.stringExtend3);
    settings.setStringForKey(kConfigParams, config.stringExtend6);
    // Flushed before the host is called, so the new settings are already stored when the host
    // method runs.
    settings.flush();
    host::HostBridge::getInstance().callStaticVoidMethod(
        kHostClass, kSetConfigParams, kSetConfigParamsSignature, {config.stringExtend6});
}

// The key is not checked against the version settings: any integer in the store can be read this
// way.
int UserDefaultUtil::getVersionConfigForInt(const std::string& key, int defaultValue) {
    return readInt(key, defaultValue);
}

bool UserDefaultUtil::getVersionConfigForBool(const std::string& key, bool defaultValue) {
    return readBool(key, defaultValue);
}

std::string UserDefaultUtil::getVersionConfigForStr(const std::string& key,
                                                    const std::string& defaultValue) {
    return readText(key, defaultValue);
}

std::string UserDefaultUtil::getConfigParamsWithKeyName(const std::string& name,
                                                        const std::string& defaultValue) {
    const std::string params = readText(kConfigParams);
    // With no stored text there is nothing to search, so the parser is not called.
    if (params.empty()) {
        return defaultValue;
    }
    const std::string value = TolvaCommentUtil::getConfigParamWithKey(name, params);
    // An empty result means the default, so the remote text cannot set a value to empty on
    // purpose.
    return value.empty() ? defaultValue : value;
}
