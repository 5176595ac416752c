/*
 * Charges for whole seconds only: 3.9 seconds pay 30 - 2 * 3 = 24, 15 or more nothing.
 */
#include "battle/EarlyCallBonus.h"

#include <algorithm>
#include <cmath>

int EarlyCallBonus::forWait(double secondsWaited) {
    const double wholeSeconds = std::floor(std::max(0.0, secondsWaited));
    const double bonus = kFullBonus - kLossPerSecond * wholeSeconds;
    return bonus > 0 ? static_cast<int>(bonus) : 0;
}
