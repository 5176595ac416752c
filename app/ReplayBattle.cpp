/*
 * Captures the state a battle starts from into a ReplayFile and puts that state back before a
 * replay. startingPoint() reads the versions, content, seed and settings. prepare() refuses a
 * version mismatch before it changes anything, then stores the carried rows, checks what the
 * tables read back, and replaces the settings last, so a refusal over the fingerprint comes after
 * the rows are written. Both paths reseed the battle generator in GameManager.
 */
#include "app/ReplayBattle.h"

#include "app/LevelStart.h"
#include "app/ReplayCodec.h"
#include "battle/BattleContent.h"
#include "battle/BattleStateHash.h"
#include "battle/GameManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/UserDefault.h"
#include "scenes/GameHome.h"
#include "storage/DBUtil.h"
#include "storage/UserDefaultUtil.h"
#include "ui/HomeControllerLayer.h"
#include "util/Config.h"

namespace {

// Stands for "no battle on screen" in the hash, apart from every outcome of one.
constexpr int kNoBattle = -1;

// Looks only at the direct children of the running scene and stops at the first GameHome. A battle
// without its HUD counts as no battle, the same as no scene at all.
int outcomeOnScreen() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) {
        return kNoBattle;
    }
    for (const engine::RefPtr<engine::Node>& child : scene->getChildren()) {
        if (auto* battle = dynamic_cast<GameHome*>(child.get())) {
            HomeControllerLayer* hud = battle->getHomeControllerLayer();
            return hud ? static_cast<int>(hud->getOutcome()) : kNoBattle;
        }
    }
    return kNoBattle;
}

}  // namespace

ReplayFile ReplayBattle::startingPoint(int level) {
    ReplayFile file;
    file.gameVersion = APP_VERSION;
    file.dataVersion = DBUtil::getInstance()->getDBVersion();
    file.level = level;
    file.content = BattleContent::read(LevelStart::kFirstPageId, level);
    // Taken while the rows are still there: the clear below may drop them, and prepare() then has
    // only this value to compare with the installation's own rows.
    file.contentFingerprint = ReplayCodec::contentFingerprint(file.content);
    // Content beyond what a file may hold is named and not carried: the file stays readable and
    // plays only on the same content.
    if (!ReplayCodec::canCarry(file.content)) {
        file.content.clear();
    }
    file.seed = GameManager::getInstance()->getBattleSeed();
    // A generator that has already drawn numbers is further along than its seed says; starting it
    // over makes the first draw here the one a replay gets.
    GameManager::getInstance()->seedBattles(file.seed);
    for (const auto& entry : engine::UserDefault::getInstance().getEntries()) {
        file.settings.push_back(entry);
    }
    return file;
}

std::string ReplayBattle::prepare(const ReplayFile& file) {
    if (std::string mismatch = versionMismatch(file); !mismatch.empty()) {
        return mismatch;
    }
    if (!file.content.empty() &&
        !BattleContent::write(LevelStart::kFirstPageId, file.level, file.content)) {
        return "recorded on other content: its rows cannot be stored in this build's tables";
    }
    if (file.contentFingerprint) {
        // Read back rather than computed from the file's rows, so a value the tables keep in
        // another form shows up here and not as a later divergence.
        const std::uint64_t here = ReplayCodec::contentFingerprint(
            BattleContent::read(LevelStart::kFirstPageId, file.level));
        if (here != *file.contentFingerprint) {
            return "recorded on other content (content " +
                   ReplayCodec::hashText(*file.contentFingerprint) + ", " +
                   (file.content.empty() ? "which the file does not carry; here "
                                         : "which reads back here as ") +
                   ReplayCodec::hashText(here) + ")";
        }
    }
    restoreStart(file);
    return {};
}

std::string ReplayBattle::divergence(const ReplayFile& file, const std::string& message) {
    if (file.contentFingerprint) {
        return message;
    }
    // These come from the settings the replay restored, so prepare() must have run first; both
    // empty means no download is on record.
    const std::string baseData = UserDefaultUtil::getTFBaseDataRequestTime();
    const std::string waves = UserDefaultUtil::getTFLevelMonterRequestTime();
    if (baseData.empty() && waves.empty()) {
        return message +
               "; the file is of format 1, which does not carry its content, so the content it "
               "was recorded on may differ from the shipped data";
    }
    return "recorded on other content: the file is of format 1, which does not carry its "
           "content, and its installation had downloaded content (base data at \"" +
           baseData + "\", waves at \"" + waves + "\"); " + message;
}

std::string ReplayBattle::versionMismatch(const ReplayFile& file) {
    // Carried content stands in for the data it was read from.
    const std::string dataVersion =
        file.content.empty() ? DBUtil::getInstance()->getDBVersion() : file.dataVersion;
    // With carried rows the data version is compared with itself, so the game version alone
    // decides.
    if (file.gameVersion == APP_VERSION && file.dataVersion == dataVersion) {
        return {};
    }
    return "this replay was recorded with game " + file.gameVersion + " on data " +
           file.dataVersion + "; this build is game " + APP_VERSION + " on data " +
           DBUtil::getInstance()->getDBVersion() + ", so its battle would differ";
}

void ReplayBattle::restoreStart(const ReplayFile& file) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // Keys are copied first so that nothing is deleted from the store while its entries are being
    // walked.
    std::vector<std::string> stale;
    for (const auto& [key, value] : store.getEntries()) {
        stale.push_back(key);
    }
    for (const std::string& key : stale) {
        store.deleteValueForKey(key);
    }
    for (const auto& [key, value] : file.settings) {
        store.setStringForKey(key, value);
    }
    store.flush();
    GameManager::getInstance()->seedBattles(file.seed);
}

std::uint64_t ReplayBattle::stateHash() {
    return BattleStateHash::compute(outcomeOnScreen());
}
