#pragma once

#include "util/Translation.h"

// The texts of what a player plans with in a battle: the tower cards, the wave panel, the early
// call, the monster card and the battle's summary. "{}" marks the values filled in.
struct PlanningTexts {
    // Damage, shots a second, range, cost.
    static constexpr Translation kTowerFigures{.zh = "伤害 {}  每秒 {} 发\n射程 {}  花费 {}",
                                               .tw = "傷害 {}  每秒 {} 發\n射程 {}  花費 {}",
                                               .en = "Damage {}  Shots/s {}\nRange {}  Cost {}"};
    // The kinds' names, joined.
    static constexpr Translation kCannotHit{
        .zh = "打不到：{}", .tw = "打不到：{}", .en = "Cannot hit: {}"};
    static constexpr Translation kHitsAll{
        .zh = "本关怪物都打得到", .tw = "本關怪物都打得到", .en = "Hits every monster here"};
    static constexpr Translation kNameSeparator{.zh = "、", .tw = "、", .en = ", "};

    // Grade now, the top grade.
    static constexpr Translation kGrade{
        .zh = "等级 {}/{}", .tw = "等級 {}/{}", .en = "Grade {}/{}"};
    // Now, next, difference: damage, then rate, then range.
    static constexpr Translation kUpgradeDamage{
        .zh = "伤害 {} → {} ({})", .tw = "傷害 {} → {} ({})", .en = "Damage {} → {} ({})"};
    static constexpr Translation kUpgradeRate{
        .zh = "每秒 {} → {} ({})", .tw = "每秒 {} → {} ({})", .en = "Shots/s {} → {} ({})"};
    static constexpr Translation kUpgradeRange{
        .zh = "射程 {} → {} ({})", .tw = "射程 {} → {} ({})", .en = "Range {} → {} ({})"};
    // Damage, rate, range at the top grade.
    static constexpr Translation kTopGradeFigures{
        .zh = "已是最高等级\n伤害 {}  每秒 {}  射程 {}",
        .tw = "已是最高等級\n傷害 {}  每秒 {}  射程 {}",
        .en = "Top grade\nDamage {}  Shots/s {}  Range {}"};
    static constexpr Translation kSaleRefund{
        .zh = "出售得 {} 金币", .tw = "出售得 {} 金幣", .en = "Sells for {} gold"};

    // The wave number.
    static constexpr Translation kNextWave{
        .zh = "下一波 {} ▼", .tw = "下一波 {} ▼", .en = "Next wave {} ▼"};
    static constexpr Translation kNextWaveOpen{
        .zh = "下一波 {} ▲", .tw = "下一波 {} ▲", .en = "Next wave {} ▲"};
    static constexpr Translation kNoNextWave{.zh = "最后一波", .tw = "最後一波", .en = "Last wave"};
    static constexpr Translation kBossWarning{
        .zh = "首领来袭！", .tw = "首領來襲！", .en = "Boss coming!"};
    // The built tower kinds that cannot hit a kind, joined.
    static constexpr Translation kPartlyImmune{
        .zh = "{}打不到", .tw = "{}打不到", .en = "{} can't hit"};

    // The gold paid now.
    static constexpr Translation kCallEarly{.zh = "提前 +{}", .tw = "提前 +{}", .en = "Call +{}"};

    // Name; hit points now and full; speed; reward.
    static constexpr Translation kMonsterFigures{.zh = "{}\n生命 {}/{}  速度 {}\n赏金 {}",
                                                 .tw = "{}\n生命 {}/{}  速度 {}\n賞金 {}",
                                                 .en = "{}\nHP {}/{}  Speed {}\nReward {}"};
    // The tower kinds' names, joined.
    static constexpr Translation kResists{.zh = "不怕：{}", .tw = "不怕：{}", .en = "Resists: {}"};
    static constexpr Translation kResistsNothing{
        .zh = "没有抗性", .tw = "沒有抗性", .en = "Resists nothing"};
    static constexpr Translation kImmune{.zh = "免疫", .tw = "免疫", .en = "immune"};

    // Killed, gold earned, gold spent, lives lost, minutes:seconds.
    static constexpr Translation kSummary{
        .zh = "击杀 {}  赚得 {}  花费 {}\n失去生命 {}  用时 {}",
        .tw = "擊殺 {}  賺得 {}  花費 {}\n失去生命 {}  用時 {}",
        .en = "Killed {}  Earned {}  Spent {}\nLives lost {}  Time {}"};
    // The steps, joined.
    static constexpr Translation kStarRule{
        .zh = "星级看剩余生命：{}", .tw = "星級看剩餘生命：{}", .en = "Stars by life left: {}"};
    // Stars, the least life left in percent.
    static constexpr Translation kStarStep{
        .zh = "{}星≥{}%", .tw = "{}星≥{}%", .en = "{}★ from {}%"};
};
