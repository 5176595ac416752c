#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/bot/BattleJob.h"
#include "tools/bot/BattleRecord.h"

// Plays battles, each in a child process of its own: the engine's singletons are the process's,
// so battles run side by side only as separate processes. A child hands its answer back through
// a pipe; one that dies without finishing yields a failed record.
class BattleRunner {
public:
    using Play = std::function<BattleRecord(const BattleJob&)>;

    struct ChildAnswer {
        bool finished = false;
        std::string text;
        // Why there is no answer, when not finished.
        std::string failure;
    };
    using Work = std::function<std::string(std::size_t index)>;

    // Runs `work(i)` for every i below `count` in a child process, at most `workers` at a time,
    // and returns what each wrote back, in index order.
    static std::vector<ChildAnswer> runEach(std::size_t count, int workers, const Work& work);

    // Runs `play` for every job in children; the records come back in the jobs' order.
    static std::vector<BattleRecord> runInChildren(const std::vector<BattleJob>& jobs, int workers,
                                                   const Play& play);

    // A fresh headless session playing the job's level with its strategy, in this process.
    static BattleRecord playInSession(const std::string& resourceRoot, const BattleJob& job);

    // The number of levels of the first page, read by a launch in a child process (the engine
    // of this process stays untouched for the battles' children); -1 if the launch failed.
    static int countLevels(const std::string& resourceRoot, std::string& error);
};
