#pragma once

#include "engine/scene/OutlinedLabel.h"

// The one font every screen writes in, and the look of the battle's numbers (HUD values, gold for
// a kill, menu prices): a one-point brown outline, so they read on any part of the map.
namespace GameFont {

inline constexpr const char* kFontFile = "fonts/simhei.ttf";
inline constexpr engine::OutlinedLabel::Style kBattleNumbers{kFontFile, {90, 61, 29, 255}, 1};

}  // namespace GameFont
