#pragma once

// The gold paid for calling a waiting wave before the map is clear. The wave would start once
// the last monster on the map is gone; the sooner it is called, the more of that wait it saves,
// so the bonus starts at kFullBonus when the wave begins to wait and falls by kLossPerSecond for
// every second of battle time it has waited, down to nothing.
class EarlyCallBonus {
public:
    static constexpr int kFullBonus = 30;
    static constexpr int kLossPerSecond = 2;

    // `secondsWaited` on the battle's clock; negative counts as none.
    static int forWait(double secondsWaited);
};
