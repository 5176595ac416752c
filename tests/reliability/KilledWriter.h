#pragma once

#include <chrono>
#include <functional>

namespace reliability_test {

// Runs a writer in a forked child and kills it with SIGKILL at a chosen moment. The writer goes
// through numbered rounds from a first one and reports each finished round; the parent learns
// the last round the child finished, so that what is on disk must be that round's values or,
// for whatever was written after it, the next round's.
class KilledWriter {
public:
    // Writes round `round` completely; returns only when every write of it has returned.
    using Round = std::function<void(int round)>;
    // Runs in the child before its first round, as a restarted game would start.
    using Start = std::function<void()>;

    KilledWriter(Start start, Round round) : start_(std::move(start)), round_(std::move(round)) {}

    // Lets the child finish `roundsBeforeKill` rounds after `firstRound - 1`, waits `delay` more
    // and kills it. Returns the last round the child reported finished (firstRound - 1 when it
    // finished none).
    int runAndKill(int firstRound, int roundsBeforeKill, std::chrono::microseconds delay) const;

private:
    [[noreturn]] void runChild(int firstRound, int reportFd) const;

    Start start_;
    Round round_;
};

}  // namespace reliability_test
