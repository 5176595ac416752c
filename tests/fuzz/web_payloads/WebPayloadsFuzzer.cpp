// Every web-client answer parser on any body, through the real client into a scratch copy of the
// shipped game.db. The first byte picks the tag; a wave page is fed to a running download, as an
// answer would be. Whatever the body, the database stays sound and readable.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Director.h"
#include "engine/services/RecordingHttpClient.h"
#include "engine/services/ServiceInstance.h"
#include "net/HttpClientData.h"
#include "storage/DBDataAccess.h"
#include "storage/DBUtil.h"
#include "tests/fuzz/support/FuzzCheck.h"
#include "tests/fuzz/support/FuzzInput.h"
#include "tests/fuzz/support/FuzzScratch.h"

namespace {

const char* const kTags[] = {
    HttpClientData::kTagAdList,
    HttpClientData::kTagAppItem,
    HttpClientData::kTagVersion,
    HttpClientData::kTagGetMobileUserTop,
    HttpClientData::kTagTFBaseData,
    HttpClientData::kTagTFLevelMonster,
    HttpClientData::kTagTFLevelMonsterCount,
};

void freshDatabase(const fuzz::FuzzScratch& scratch) {
    scratch.clear();
    std::filesystem::copy_file(fuzz::FuzzScratch::shippedDatabase(), scratch.file("game.db"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::FuzzScratch& scratch = fuzz::FuzzScratch::getInstance();
    freshDatabase(scratch);
    // The requests a parse makes are recorded; a fresh recorder keeps memory flat over a run.
    engine::ServiceInstance<engine::HttpClient>::set(std::make_unique<engine::RecordingHttpClient>(
        engine::Director::getInstance().getMainThreadQueue()));
    fuzz::FuzzInput input(data, size);
    const std::string tag = kTags[input.takeByte() % std::size(kTags)];
    const std::string body = input.takeRest();

    HttpClientData& client = *HttpClientData::getInstance();
    if (tag == HttpClientData::kTagTFLevelMonster) {
        client.requestTFlevelmonsterData();
    }
    client.jsonDataParse(tag, body);
    client.cancelWaveDownload();

    fuzz::require(DBUtil::getInstance()->getDBVersion() == DB_VERSION,
                  "an answer leaves the database readable");
    // Not that pages are left: a base-data answer may rightly remove every one (status 0).
    const DBRowSet verdict = DBUtil::getInstance()->searchData("pragma integrity_check");
    fuzz::require(verdict.size() == 1 && verdict.front().count("integrity_check") == 1 &&
                      verdict.front().at("integrity_check") == "ok",
                  "an answer leaves the database sound");
    DBDataAccess::getInstance()->getPageList();
    DBDataAccess::getInstance()->getLevelMonsterList(1, 1);
    return 0;
}
