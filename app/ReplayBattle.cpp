#include "app/ReplayBattle.h"

#include "battle/BattleStateHash.h"
#include "battle/GameManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/UserDefault.h"
#include "scenes/GameHome.h"
#include "storage/DBUtil.h"
#include "ui/HomeControllerLayer.h"
#include "util/Config.h"

namespace {

// Stands for "no battle on screen" in the hash, apart from every outcome of one.
constexpr int kNoBattle = -1;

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
    file.seed = GameManager::getInstance()->getBattleSeed();
    GameManager::getInstance()->seedBattles(file.seed);
    for (const auto& entry : engine::UserDefault::getInstance().getEntries()) {
        file.settings.push_back(entry);
    }
    return file;
}

std::string ReplayBattle::versionMismatch(const ReplayFile& file) {
    const std::string dataVersion = DBUtil::getInstance()->getDBVersion();
    if (file.gameVersion == APP_VERSION && file.dataVersion == dataVersion) {
        return {};
    }
    return "this replay was recorded with game " + file.gameVersion + " on data " +
           file.dataVersion + "; this build is game " + APP_VERSION + " on data " + dataVersion +
           ", so its battle would differ";
}

void ReplayBattle::restoreStart(const ReplayFile& file) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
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
