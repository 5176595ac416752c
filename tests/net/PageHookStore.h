/*
 * Wraps another store so that a test can act at a chosen point of a paged read. Both ways of
 * reading waves, by cursor and by offset, first count the page and call the hook, and only then
 * ask the wrapped store, so a change the hook makes there is in place before that page is read.
 * The other overrides hand their arguments on and return the result as it is.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "server/Store.h"

namespace net_test {

// A store that runs a hook before it reads each wave page (numbered from 1 in the order they
// are read) and otherwise passes everything on: a test lands an import exactly between two
// pages of a real client's download.
class PageHookStore : public server::Store {
public:
    // Takes over the inner store, which must not be null: the overrides use it without a check.
    explicit PageHookStore(std::unique_ptr<server::Store> inner) : inner_(std::move(inner)) {}

    // Replaces the earlier hook but does not restart the count: set after two pages, the new hook
    // is first called with 3. An empty function turns the hook off.
    void beforeWavePage(std::function<void(int page)> hook) { hook_ = std::move(hook); }
    // Wave reads made directly on this store are neither counted nor hooked. The reference lasts
    // as long as this object.
    server::Store& inner() { return *inner_; }

    std::string storeId() override { return inner_->storeId(); }
    std::int64_t revision() override { return inner_->revision(); }
    server::ImportResult importContent(const server::ContentSet& content,
                                       const server::ImportProgress& progress) override {
        return inner_->importContent(content, progress);
    }
    server::BaseDataDelta baseDataSince(std::int64_t revision) override {
        return inner_->baseDataSince(revision);
    }
    server::ContentStamp contentStamp() override { return inner_->contentStamp(); }
    server::WaveCount waveCountSince(std::int64_t since) override {
        return inner_->waveCountSince(since);
    }
    server::WavePage wavesAfter(const server::SyncToken::WaveCursor& cursor,
                                std::int64_t limit) override {
        runHook();
        return inner_->wavesAfter(cursor, limit);
    }
    server::WavePage wavesSince(std::int64_t since, std::int64_t offset,
                                std::int64_t limit) override {
        runHook();
        return inner_->wavesSince(since, offset, limit);
    }
    std::optional<std::string> setting(const std::string& name) override {
        return inner_->setting(name);
    }
    void setSetting(const std::string& name, const std::string& value) override {
        inner_->setSetting(name, value);
    }
    void savePlayer(const server::PlayerReport& report) override { inner_->savePlayer(report); }
    std::optional<server::PlayerRecord> player(const std::string& installId) override {
        return inner_->player(installId);
    }
    server::ReportOutcome saveLeaderboard(const server::LeaderboardReport& report) override {
        return inner_->saveLeaderboard(report);
    }
    server::LeaderboardPage leaderboard(std::int64_t pageId, const std::string& installId,
                                        std::int64_t offset, std::int64_t limit) override {
        return inner_->leaderboard(pageId, installId, offset, limit);
    }
    server::AnswerVersion answerVersion(std::int64_t pageId) override {
        return inner_->answerVersion(pageId);
    }

private:
    void runHook() {
        // Counted even when no hook is set, so the number is that of all pages read through this
        // object, across downloads.
        const int page = ++pagesRead_;
        if (hook_) {
            hook_(page);
        }
    }

    std::unique_ptr<server::Store> inner_;
    std::function<void(int)> hook_;
    int pagesRead_ = 0;
};

}  // namespace net_test
