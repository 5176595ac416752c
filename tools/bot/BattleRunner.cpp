/*
 * Forks a child for each piece of work, gathers the text each one writes to its pipe, and turns
 * the texts into records or a level count. The core is runEach: it keeps up to the allowed number
 * of children running, waits until a pipe has something, and reaps a child once its pipe has
 * ended. A child's text counts only if it also exited with status 0. Failures become answers with
 * a reason, so each job still has its place in the result.
 */
#include "tools/bot/BattleRunner.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/LevelStart.h"
#include "tools/bot/BattlePlayer.h"
#include "tools/bot/BotSession.h"
#include "tools/bot/Strategy.h"
#include "tools/bot/StrategyCatalog.h"

namespace {

// A running child as the parent sees it: the index says which answer it fills, and fd is the read
// end of its pipe, which stays open until collect closes it.
struct Child {
    std::size_t index = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string text;
};

BattleRecord failedRecord(const BattleJob& job, const std::string& why) {
    BattleRecord record;
    record.level = job.level;
    record.strategy = job.strategy;
    record.outcome = BattleRecord::Outcome::Failed;
    record.error = why;
    return record;
}

// A write to a pipe may take only part of the text or be interrupted by a signal, so the loop goes
// on from the bytes already taken.
bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

[[noreturn]] void runChild(int fd, std::size_t index, const BattleRunner::Work& work) {
    // The work is finished before the first byte is sent. If the parent cannot be given the whole
    // text, the exit status 1 tells it to discard what arrived.
    const bool sent = writeAll(fd, work(index));
    ::close(fd);
    // The child leaves without the parent's exit handlers and buffered output.
    ::_exit(sent ? 0 : 1);
}

bool startChild(std::size_t index, const BattleRunner::Work& work, Child& child) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return false;
    }
    // The child gets a copy of the stdio buffers, so pending output is flushed first; otherwise a
    // flush in the child could print it a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    // The child keeps the write end of this pipe and the parent the read end. The parent must
    // close its own write end, because a reader sees the end of the text only when no process
    // holds one open.
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], index, work);
    }
    ::close(fds[1]);
    child = Child{index, pid, fds[0], {}};
    return true;
}

// Reads what is there; true once the child closed its end.
bool readSome(Child& child) {
    char buffer[8192];
    const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
        return false;
    }
    if (n > 0) {
        child.text.append(buffer, static_cast<std::size_t>(n));
        return false;
    }
    // The end of the text and a read error are treated alike here; the exit status read in collect
    // decides whether the text is used.
    return true;
}

BattleRunner::ChildAnswer collect(Child& child) {
    ::close(child.fd);
    int status = 0;
    // Waiting also removes the ended child from the process table; a wait interrupted by a signal
    // is repeated.
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    BattleRunner::ChildAnswer answer;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        answer.finished = true;
        answer.text = std::move(child.text);
    } else if (WIFSIGNALED(status)) {
        answer.failure = "its process ended on signal " + std::to_string(WTERMSIG(status));
    } else {
        answer.failure = "its process ended with status " + std::to_string(WEXITSTATUS(status));
    }
    return answer;
}

}  // namespace

std::vector<BattleRunner::ChildAnswer> BattleRunner::runEach(std::size_t count, int workers,
                                                             const Work& work) {
    std::vector<ChildAnswer> answers(count);
    std::vector<Child> running;
    std::size_t next = 0;
    // At least one worker is needed: with a limit of 0 no child would ever start and the loop
    // below would not end.
    const auto limit = static_cast<std::size_t>(std::max(1, workers));
    while (next < count || !running.empty()) {
        while (next < count && running.size() < limit) {
            Child child;
            if (startChild(next, work, child)) {
                running.push_back(child);
            } else {
                answers[next].failure = "no process could be started for it";
            }
            ++next;
        }
        // Reached when none of the remaining work could be started. Polling an empty list without
        // a timeout would block for good.
        if (running.empty()) {
            continue;
        }
        // Built anew each round, so that polled[i] belongs to running[i].
        std::vector<pollfd> polled;
        for (const Child& child : running) {
            polled.push_back({child.fd, POLLIN, 0});
        }
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Nothing can be read any more: the children still running are given up.
            for (Child& child : running) {
                ::kill(child.pid, SIGKILL);
                answers[child.index] = collect(child);
            }
            running.clear();
            continue;
        }
        // Goes backwards because erasing shifts the later entries. With three children, removing
        // index 1 moves the third one down, but index 0, still to be visited, keeps matching
        // polled[0].
        for (std::size_t i = running.size(); i-- > 0;) {
            // A child that closed its pipe is reported as a hang-up even though only POLLIN was
            // asked for, so any event leads to a read.
            if (polled[i].revents == 0 || !readSome(running[i])) {
                continue;
            }
            answers[running[i].index] = collect(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return answers;
}

std::vector<BattleRecord> BattleRunner::runInChildren(const std::vector<BattleJob>& jobs,
                                                      int workers, const Play& play) {
    const std::vector<ChildAnswer> answers = runEach(
        jobs.size(), workers, [&](std::size_t index) { return play(jobs[index]).toText(); });
    std::vector<BattleRecord> records;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        std::optional<BattleRecord> record;
        if (answers[i].finished) {
            record = BattleRecord::fromText(answers[i].text);
        }
        // A child can exit with status 0 and still leave text that does not parse, which gets a
        // reason of its own.
        records.push_back(record ? *record
                                 : failedRecord(jobs[i], answers[i].finished
                                                             ? "its process handed back no record"
                                                             : answers[i].failure));
    }
    return records;
}

BattleRecord BattleRunner::playInSession(const std::string& resourceRoot, const BattleJob& job) {
    const std::unique_ptr<Strategy> strategy = StrategyCatalog::named(job.strategy);
    if (!strategy) {
        return failedRecord(job, "no strategy is named " + job.strategy);
    }
    // The player keeps references to the session and the strategy, so it is declared last and
    // destroyed first.
    BotSession session(resourceRoot);
    BattlePlayer player(session, *strategy);
    return player.play(job.level);
}

int BattleRunner::countLevels(const std::string& resourceRoot, std::string& error) {
    const std::vector<ChildAnswer> answers = runEach(1, 1, [&resourceRoot](std::size_t) {
        BotSession session(resourceRoot);
        return session.isLaunched() ? std::to_string(LevelStart::firstPageLevelCount())
                                    : "error " + session.error();
    });
    const ChildAnswer& answer = answers.front();
    int levels = -1;
    const char* end = answer.text.data() + answer.text.size();
    // Only text that is a number to its very end counts: "12" gives 12, while "error ..." stops
    // the conversion at its first letter.
    if (answer.finished && std::from_chars(answer.text.data(), end, levels).ptr == end) {
        return levels;
    }
    const std::string failedLaunch = "error ";
    // A failed launch still lets the child exit normally, with the reason as its text; the prefix
    // is cut off before the reason is passed on.
    error = !answer.finished                          ? "the launch failed: " + answer.failure
            : answer.text.rfind(failedLaunch, 0) == 0 ? answer.text.substr(failedLaunch.size())
                                                      : answer.text;
    return -1;
}
