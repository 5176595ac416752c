/*
 * Empties and destroys the battle managers, then drops the installed screens, navigation,
 * promotions and reports. The clearing has to stay above the destroy calls: a getInstance() after
 * them would make a manager anew only to empty it.
 */
#include "app/GameSingletons.h"

#include "battle/BulletManager.h"
#include "battle/GameManager.h"
#include "battle/MonsterManager.h"
#include "battle/TowerManager.h"
#include "net/ServerReports.h"
#include "ui/BattleScreens.h"
#include "ui/PromotionScreens.h"
#include "ui/ScreenNavigation.h"

void GameSingletons::reset() {
    // Emptied before they go, so no node they hold outlives its registry.
    BulletManager::getInstance()->clearManager();
    TowerManager::getInstance()->clearManager();
    MonsterManager::getInstance()->clearManager();
    BulletManager::destoryInstance();
    TowerManager::destoryInstance();
    MonsterManager::destoryInstance();
    GameManager::destoryInstance();

    BattleScreens::setInstance(nullptr);
    ScreenNavigation::setInstance(nullptr);
    PromotionScreens::setInstance(nullptr);
    ServerReports::setInstance(nullptr);
}
