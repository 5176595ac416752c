/*
 * Holds the screens' wording as compile-time constants, without logic of its own. Passed to
 * LanguageText, a constant yields one of its versions with the marks filled in order, or by number
 * where a language needs another order. The marks are a contract with the callers: their count and
 * meaning must agree across the three versions, and changing them means changing the values
 * passed. The designated initialisers have to keep Translation's member order: zh, tw, en.
 */
#pragma once

#include "util/Translation.h"

// Every text the screens show in words, in each language; "{}" marks the values filled in.
struct ScreenTexts {
    // Holds no marks, as it is itself a value for the share texts that name a level.
    static constexpr Translation kGameTitle{.zh = "守望炉火", .tw = "守望爐火", .en = "Hearthward"};
    // Spells the title out instead of taking it as a value, so renaming the game means editing
    // this text as well as kGameTitle.
    static constexpr Translation kShareInvite{
        .zh = "我在玩《守望炉火》，极具挑战的策略塔防游戏，你也来试试！",
        .tw = "我在玩《守望爐火》，極具挑戰的策略塔防遊戲，你也來試試！",
        .en =
            "I am playing Hearthward，challenging strategy tower defense game, you have to try "
            "it!"};
    // The game's title, then the level reached.
    static constexpr Translation kShareLevelReached{
        .zh = "我在《{}》中玩到第{}关，超好玩的塔防游戏，您也来试试！",
        .tw = "我在《{}》中玩到第{}關，超好玩的塔防遊戲，您也來試試！",
        .en = "I play {1} levels in  {0},super fun tower defense game,you also try!"};
    // The game's title, the level reached, then the share of players beaten in percent.
    static constexpr Translation kShareLevelBeaten{
        .zh = "我在《{}》中玩到第{}关，击败全球{}%玩家，您也来试试！",
        .tw = "我在《{}》中玩到第{}關，擊敗全球{}%玩家，您也來試試！",
        .en = "I play {1} levels in  {0},beat the global {2}% players,you also try!"};

    static constexpr Translation kLackOfGems{.zh = "宝石不足，请观看视频免费得宝石！",
                                             .tw = "寶石不足，請觀看視頻免費得寶石！",
                                             .en = "Lack of gems,please watch video free gem！"};
    // The gems a won level paid.
    static constexpr Translation kRewardGems{
        .zh = "奖励：{}宝石", .tw = "獎勵：{}寶石", .en = "Reward: {} gems"};
    // The value is the number of gems: 5 gives "You've got 5 gems!".
    static constexpr Translation kGemsGranted{
        .zh = "您已获得{}宝石!", .tw = "您已獲得{}寶石!", .en = "You've got {} gems!"};
    // Unlike the exchange and relive failures below, this text does not invite another try.
    static constexpr Translation kGemsVideoFailed{.zh = "获得宝石失败，视频没有观看完!",
                                                  .tw = "獲得寶石失敗，視頻沒有觀看完!",
                                                  .en = "Gems failed,video was not finished！"};
    static constexpr Translation kExchanged{
        .zh = "兑换成功！", .tw = "兌換成功！", .en = "Successful exchange！"};
    static constexpr Translation kExchangeVideoFailed{
        .zh = "免费兑换失败，视频没有观看完，请再试一次！",
        .tw = "免費兌換失敗，視頻沒有觀看完，請再試一次！",
        .en = "Free exchange failed,video was not finished,Please try again！"};
    static constexpr Translation kReliveVideoFailed{
        .zh = "免费复活失败，视频没有观看完，请再试一次！",
        .tw = "免費復活失敗，視頻沒有觀看完，請再試一次！",
        .en = "Free resurrection failed,video was not finished,Please try again！"};

    static constexpr Translation kUnlockPreviousLevel{
        .zh = "请先完成前面的关卡解锁！",
        .tw = "請先完成前面的關卡解鎖！",
        .en = "Please unlock the previous level first!"};
    // The number stands inside the Chinese title but after the English word, so the whole phrase
    // is one text; appending a number to a fixed word could not serve both.
    static constexpr Translation kLevelTitle{.zh = "第{}关", .tw = "第{}關", .en = "Level {}"};
    static constexpr Translation kLevelWaves{.zh = "{}波怪物", .tw = "{}波怪物", .en = "{} waves"};
    // The life left, in percent, that earns three, two and one star.
    static constexpr Translation kStarRule{.zh = "星星看剩余生命：{}%得3星，{}%得2星，{}%得1星",
                                           .tw = "星星看剩餘生命：{}%得3星，{}%得2星，{}%得1星",
                                           .en =
                                               "Stars by life left: {}% for 3, {}% for 2, "
                                               "{}% for 1"};
    static constexpr Translation kTowerLocked{.zh = "锁定", .tw = "鎖定", .en = "Lock"};

    // The value is the count of entries to update.
    static constexpr Translation kWaveUpdatePrompt{
        .zh = "发现有{}条配置数据需要更新，请更新!",
        .tw = "發現有{}條數據需要更新，請更新!",
        .en = "{} configuration data need to be updated, please update!"};
    static constexpr Translation kUpdateCompleted{
        .zh = "更新完成!", .tw = "更新完成!", .en = "Update completed!"};
    static constexpr Translation kUpdateFailed{.zh = "更新失败，请稍后再试!",
                                               .tw = "更新失敗，請稍後再試!",
                                               .en = "Update failed, please try again later!"};

    // Names two causes at once: with no mark for the actual one, the text reads the same whichever
    // applies.
    static constexpr Translation kSaveFailed{
        .zh = "无法保存进度：存储空间已满或数据目录只读。",
        .tw = "無法保存進度：儲存空間已滿或資料目錄唯讀。",
        .en = "Progress cannot be saved: the disk is full or the data folder is read-only."};
};
