/*
 * Loads a level's records and turns its path and spot data into map positions for the rest of the
 * battle to read. The order matters: initLevelInfo fetches the records, then setCurrLevelAllPath
 * decodes them once the map's height is known. Decoding goes through a codec sized by the screen
 * width and that height, and its results are appended to the shared position and spot lists.
 * Queries about the HUD's numbers or the scroll offset are passed to linked objects and give zero
 * while no object is linked.
 */
#include "battle/GameManager.h"

#include <algorithm>

#include "battle/LevelCounters.h"
#include "battle/LevelPathCodec.h"
#include "battle/MapScroll.h"
#include "engine/base/Director.h"
#include "engine/core/Log.h"
#include "storage/DBDataAccess.h"

namespace {

constexpr int kMonsterPath1 = 1;
constexpr int kMonsterPath2 = 2;
constexpr int kTowerSpots = 3;
constexpr int kGuideItemIndex = 1;
constexpr float kMillisecondsPerSecond = 1000.0f;

}  // namespace

GameManager::GameManager() : visibleSize_(engine::Director::getInstance().getVisibleSize()) {
    // The screen's height stands in until setCurrLevelAllPath brings the map's own.
    levelMapHeight_ = visibleSize_.height;
}

GameManager::~GameManager() = default;

void GameManager::initParams() {
    monsterMovePosVec_.clear();
    monsterMovePosVec2_.clear();
    towerRectVec_.clear();
    monsterPath1EntryVec_ = {};
    monsterPath2EntryVec_ = {};
    monsterPath1StartVec_ = {};
    monsterPath2StartVec_ = {};
    clearSkillFlags();
}

void GameManager::clearSkillFlags() {
    isInUseIce_ = false;
    isInUseBomb_ = false;
    isInUseBombAndTouch_ = false;
    isInUseBigBomb_ = false;
}

// Fetches records only; the position and spot lists stay empty until setCurrLevelAllPath runs.
void GameManager::initLevelInfo(int pageId, int levelNum) {
    initParams();
    currPageId_ = pageId;
    currLevelNum_ = levelNum;
    DBDataAccess* data = DBDataAccess::getInstance();
    maxLevelNum_ = data->getMaxLevelNum(pageId);
    currLevelInfo_ = data->getLevelInfo(pageId, levelNum);
    currLevelMonsterList_ = data->getLevelMonsterList(pageId, levelNum);
    currMonsterList_ = data->getMonsterList();
    // The numbers 0 to 3 are the tower types by which getTowerInfo picks among these lists.
    currArrowTowerList_ = data->getTowerList(0);
    currTurretTowerList_ = data->getTowerList(1);
    currThunderTowerList_ = data->getTowerList(2);
    currVenomTowerList_ = data->getTowerList(3);
}

void GameManager::setCurrLevelAllPath(float mapHeight) {
    // Set before anything is decoded, since gridCodec reads it.
    levelMapHeight_ = mapHeight;
    // The decoders append and skip absent parts, so without this clearing a second call for the
    // same level would double the routes and keep old points.
    monsterMovePosVec_.clear();
    monsterMovePosVec2_.clear();
    towerRectVec_.clear();
    monsterPath1StartVec_ = {};
    monsterPath2StartVec_ = {};
    monsterPath1EntryVec_ = {};
    monsterPath2EntryVec_ = {};
    monsterPathEndVec_ = {};
    monsterPathWarningVec_ = {};
    guideTowerRect_ = {};
    // A refused grid leaves everything just cleared empty, and the reason is logged.
    if (const std::string refusal = gridCodec().refusal(); !refusal.empty()) {
        engine::log("GameManager: level %d of page %d has no paths or spots: %s", currLevelNum_,
                    currPageId_, refusal.c_str());
        return;
    }
    setCurrLevelPath(kMonsterPath1);
    setCurrLevelPath(kMonsterPath2);
    setCurrLevelPath(kTowerSpots);
}

void GameManager::setCurrLevelPath(int pathType) {
    if (pathType == kMonsterPath1 || pathType == kMonsterPath2) {
        decodeMonsterPath(pathType);
    } else if (pathType == kTowerSpots) {
        decodeTowerSpots();
    }
}

// Built anew on each call, so it follows the latest map height.
LevelPathCodec GameManager::gridCodec() const {
    return LevelPathCodec(engine::Size(visibleSize_.width, levelMapHeight_));
}

void GameManager::decodeMonsterPath(int pathType) {
    bool isFirst = pathType == kMonsterPath1;
    LevelPathCodec::Path path =
        gridCodec().decodePath(isFirst ? currLevelInfo_.monsterPath1 : currLevelInfo_.monsterPath2);
    if (path.start) {
        (isFirst ? monsterPath1StartVec_ : monsterPath2StartVec_) = *path.start;
    }
    if (path.entry) {
        (isFirst ? monsterPath1EntryVec_ : monsterPath2EntryVec_) = *path.entry;
    }
    // Both paths share one warning point and one end. Path 2 is decoded last, so its values
    // replace path 1's where it has them; otherwise path 1's stay.
    if (path.warning) {
        monsterPathWarningVec_ = *path.warning;
    }
    if (path.end) {
        monsterPathEndVec_ = *path.end;
    }
    std::vector<engine::Vec2>& positions = isFirst ? monsterMovePosVec_ : monsterMovePosVec2_;
    positions.insert(positions.end(), path.points.begin(), path.points.end());
}

void GameManager::decodeTowerSpots() {
    LevelPathCodec::Spots spots = gridCodec().decodeSpots(currLevelInfo_.towerPath);
    towerRectVec_.insert(towerRectVec_.end(), spots.rects.begin(), spots.rects.end());
    if (spots.guide) {
        guideTowerRect_ = *spots.guide;
    }
}

void GameManager::setTowerRectVec(int row, int colFrom, int colTo, int index) {
    LevelPathCodec codec = gridCodec();
    // Columns count from 1 and are clamped to the grid: a range of 0 to 3 gives columns 1 to 3,
    // and a reversed range gives none.
    for (int column = std::max(colFrom, 1); column <= std::min(colTo, codec.getColumnCount());
         ++column) {
        LevelPathCodec::GridCell cell{row, column};
        if (!codec.isInsideGrid(cell)) {
            continue;
        }
        towerRectVec_.push_back(codec.spotOf(cell));
        // With several columns, the last one inside the grid remains the guide spot.
        if (index == kGuideItemIndex) {
            guideTowerRect_ = codec.spotOf(cell);
        }
    }
}

const TowerInfo& GameManager::getTowerInfo(int towerType, int towerGrade) const {
    const TowerList* lists[] = {&currArrowTowerList_, &currTurretTowerList_, &currThunderTowerList_,
                                &currVenomTowerList_};
    // Checked before the type is used as an index into the four lists.
    if (towerType < 0 || towerType > 3) {
        return noTower_;
    }
    for (const TowerInfo& info : *lists[towerType]) {
        if (info.towerGrade == towerGrade) {
            return info;
        }
    }
    // A member rather than a temporary, so the returned reference stays valid after the call.
    return noTower_;
}

const std::vector<engine::Vec2>& GameManager::getMovePositionsOfPath(int pathEntry) const {
    if (pathEntry == kMonsterPath1) {
        return monsterMovePosVec_;
    }
    if (pathEntry == kMonsterPath2) {
        return monsterMovePosVec2_;
    }
    return noPath_;
}

engine::Vec2 GameManager::getMapScrollOffset() const {
    return mapLayer_ ? mapLayer_->getScrollViewOffset() : engine::Vec2();
}

int GameManager::getCurrLevelMoney() const {
    return levelCounters_ ? levelCounters_->getCurrMoney() : 0;
}

int GameManager::getCurrLevelBatch() const {
    return levelCounters_ ? levelCounters_->getCurrBatch() : 0;
}

int GameManager::getCurrLevelMaxBatch() const {
    return levelCounters_ ? levelCounters_->getMaxBatch() : 0;
}

int GameManager::getCurrLevelLife() const {
    return levelCounters_ ? levelCounters_->getCurrLife() : 0;
}

int GameManager::getCurrLevelMaxLife() const {
    return levelCounters_ ? levelCounters_->getMaxLife() : 0;
}

float GameManager::getCurrLevelIceLockTimer() const {
    // The record holds milliseconds: 2500 becomes 2.5 seconds.
    return static_cast<float>(currLevelInfo_.iceLockTimer) / kMillisecondsPerSecond;
}
