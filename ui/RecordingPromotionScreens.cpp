/*
 * Appends each finished-battle count to a list and shows nothing.
 */
#include "ui/RecordingPromotionScreens.h"

void RecordingPromotionScreens::battleFinished(engine::Node& /*hud*/, int finishedBattles) {
    finishedBattleCounts.push_back(finishedBattles);
}
