/*
 * Decodes the bodies of web API answers into records and hands them back without storing anything.
 * Most answers are parsed into a tree, whose lists are read element by element over a starting
 * record that supplies the values a row leaves out; wave pages go through a streaming reader
 * instead. Texts and addresses of app items and of the version configuration then pass through
 * ServerStrings, and content rows without a positive id are dropped. Where the return type is
 * optional, an empty result means that the body could not be used, as opposed to one that held no
 * rows.
 */
#include "net/PayloadDecoder.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <vector>

#include "net/JsonFields.h"
#include "net/JsonListReader.h"
#include "net/JsonPayload.h"
#include "net/ServerStrings.h"
#include "storage/ContentTables.h"

namespace {

// The table is built on the first call and shared afterwards. It keeps views of the keys rather
// than copies, so they have to be string literals or live as long.
const JsonFields<AdInfo>& advertFields() {
    using A = AdInfo;
    using F = JsonFields<AdInfo>;
    static const F fields{
        {"id", &A::id},
        {"name", &A::name},
        {"linkUrl", &A::linkUrl},
        {"photourl", &A::photourl},
        {"photoHeight", &A::photoHeight},
        {"photoWidth", &A::photoWidth},
        {"app_scheme", &A::app_scheme},
        {"sortby", &A::sortby},
        {"openInner", &A::openInner},
        {"gamePoint", &A::gamePoint},
        {"goldCoin", &A::goldCoin},
        {"urlType", &A::urlType},
        {"appstoreid", &A::appstoreid},
        {"advType", &A::advType},
        {"gameMorePoint", &A::gameMorePoint},
        {"openNum", &A::openNum},
    };
    return fields;
}

// The two IntOrText members accept both 1 and "1"; a plain int field ignores the quoted form and
// keeps its default.
const JsonFields<AppItemInfo>& appItemFields() {
    using I = AppItemInfo;
    using F = JsonFields<AppItemInfo>;
    static const F fields{
        {"id", &I::id},
        {"name", &I::name},
        {"platform", &I::platform},
        {"platformName", &I::platformName},
        {"appID", &I::appID},
        {"appSecret", &I::appSecret},
        {"devID", &I::devID},
        {"screenAppID", &I::screenAppID},
        {"screenAppSecret", &I::screenAppSecret},
        {"screenGamePoint", &I::screenGamePoint},
        {"screenGameSubject", &I::screenGameSubject},
        {"openInner", &I::openInner},
        {"app", &I::app},
        {"type", &I::type},
        {"versionNumber", &I::versionNumber},
        {"sortby", &I::sortby},
        {"screenStatus", F::IntOrText{&I::screenStatus}},
        {"status", F::IntOrText{&I::status}},
    };
    return fields;
}

// Only these kinds of item are shown as popups whose confirm button opens the item's address.
bool opensAddress(const AppItemInfo& item) {
    return item.platform == "comment" || item.platform == "enjoy" || item.platform == "weburl" ||
           item.platform == "checkin";
}

// The popup text is treated for each item, but appSecret only for the kinds that open it as an
// address; for other platforms it passes through unchanged.
AppItemInfo checked(AppItemInfo item) {
    item.platformName = ServerStrings::popupText(item.platformName);
    if (opensAddress(item)) {
        item.appSecret = ServerStrings::openableAddressOrEmpty(item.appSecret);
    }
    return item;
}

// A missing member, a value that is no array and an empty array all give an empty vector, so a
// caller that must tell them apart has to look at the object itself.
template <typename Record>
std::vector<Record> listOf(const rapidjson::Value& object, const char* key,
                           const JsonFields<Record>& fields, const Record& start) {
    const rapidjson::Value* array = JsonPayload::nonEmptyArray(object, key);
    return array ? fields.readList(*array, start) : std::vector<Record>();
}

// The rows of a downloaded content table, under the member and with the fields its table names.
template <typename Record>
std::vector<Record> listOf(const rapidjson::Value& object, const RecordTable<Record>& table,
                           const Record& start) {
    // Made once per record: each record has the one table.
    static const JsonFields<Record> fields(table);
    // The member name comes from this call's table but the fields from the first call's, so a
    // second table for the same record type would be read with the wrong columns.
    return listOf(object, table.listMember(), fields, start);
}

// Ids 3, 0, 7 leave 3 and 7, in their order. A list can end up empty this way although the server
// sent rows, so whether it was listed has to be settled beforehand.
template <typename Record>
void dropWithoutId(std::vector<Record>& records) {
    std::erase_if(records, [](const Record& record) { return record.id < 1; });
}

// Shared by the tree readers and the streaming wave reader, so that both look for the time stamp
// under one name.
constexpr const char* kRequestTime = "requestTime";

// An empty string is still a time that was sent; only a missing or unusable member gives nullopt.
std::optional<std::string> requestTimeOf(const rapidjson::Value& object) {
    std::string time;
    if (!JsonPayload::readText(object, kRequestTime, time)) {
        return std::nullopt;
    }
    return time;
}

// An entry that is no object changes nothing: each lookup fails and the configuration keeps its
// defaults.
void readVersionEntry(const rapidjson::Value& entry, VersionConfig& config) {
    JsonPayload::readInt(entry, "id", config.id);
    JsonPayload::readText(entry, "name", config.name);
    JsonPayload::readText(entry, "nickName", config.nickName);
    JsonPayload::readText(entry, "versionNumber", config.versionNumber);
    JsonPayload::readInt(entry, "app", config.app);
    JsonPayload::readInt(entry, "type", config.type);
    JsonPayload::readInt(entry, "recommend", config.recommend);
    JsonPayload::readText(entry, "recommendDescr", config.recommendDescr);
    JsonPayload::readText(entry, "recommendUrl", config.recommendUrl);
    JsonPayload::readText(entry, "appUrl", config.appUrl);
    JsonPayload::readText(entry, "appShareUrl", config.appShareUrl);
    JsonPayload::readText(entry, "appCommentUrl", config.appCommentUrl);
}

// Fills none of the fields readVersionEntry does, so neither overwrites the other. The switches
// must be JSON integers: true or "1" leaves the default.
void readVersionSwitches(const rapidjson::Value& switches, VersionConfig& config) {
    JsonPayload::readInt(switches, "openComment", config.openComment);
    JsonPayload::readInt(switches, "openDownload", config.openDownload);
    JsonPayload::readInt(switches, "openWall", config.openWall);
    JsonPayload::readInt(switches, "openScreen", config.openScreen);
    JsonPayload::readInt(switches, "openBaijin", config.openBaijin);
    JsonPayload::readInt(switches, "openQiucai", config.openQiucai);
    JsonPayload::readInt(switches, "openCustomAd", config.openCustomAd);
    JsonPayload::readText(switches, "stringExtend3", config.stringExtend3);
    JsonPayload::readText(switches, "stringExtend6", config.stringExtend6);
}

// Has to run once both parts are read, since stringExtend3 comes from the switches and the other
// addresses from the version entry. The loop goes over pointers so that the fields are replaced in
// place.
VersionConfig checked(VersionConfig config) {
    config.recommendDescr = ServerStrings::popupText(config.recommendDescr);
    for (std::string* address : {&config.recommendUrl, &config.appUrl, &config.appShareUrl,
                                 &config.appCommentUrl, &config.stringExtend3}) {
        *address = ServerStrings::openableAddressOrEmpty(*address);
    }
    return config;
}

}  // namespace

PageInfo PayloadDecoder::downloadedPage() {
    PageInfo page;
    page.status = 1;
    page.versionNum = "1";
    return page;
}

// These values stand for whatever a downloaded row leaves out, so changing one changes the meaning
// of every row that omits that member. A level sent without towerGradeMax, for example, gets 5.
LevelInfo PayloadDecoder::downloadedLevel() {
    LevelInfo level;
    level.towerGradeMax = 5;
    level.status = 1;
    level.versionNum = "1";
    return level;
}

TowerInfo PayloadDecoder::downloadedTower() {
    TowerInfo tower;
    tower.towerGrade = 1;
    tower.towerImageNum = 1;
    tower.bulletImageNum = 1;
    tower.bulletHitimageNum = 1;
    tower.status = 1;
    tower.versionNum = "1";
    return tower;
}

MonsterInfo PayloadDecoder::downloadedMonster() {
    MonsterInfo monster;
    monster.monsterImageNum = 1;
    monster.arrowAttack = 1;
    monster.thunderAttack = 1;
    monster.turretAttack = 1;
    monster.venomAttack = 1;
    monster.status = 1;
    monster.versionNum = "1";
    return monster;
}

// Both scales start at 1.0, so a row that names none keeps its monsters at factor one.
LevelMonster PayloadDecoder::downloadedWave() {
    LevelMonster wave;
    wave.status = 1;
    wave.versionNum = "1";
    wave.monsterScale = 1.0f;
    wave.monster2Scale = 1.0f;
    return wave;
}

std::optional<AdList> PayloadDecoder::adverts(const std::string& body) {
    rapidjson::Document document;
    // HasMember needs an object, which parseObject has ensured by then. An answer whose adlist is
    // present but empty yields an empty list rather than nullopt, unlike appItems, where an empty
    // itemlist counts as no answer.
    if (!JsonPayload::parseObject(body, document) || !document.HasMember("adlist")) {
        return std::nullopt;
    }
    return listOf(document, "adlist", advertFields(), AdInfo());
}

std::optional<AppItemList> PayloadDecoder::appItems(const std::string& body) {
    rapidjson::Document document;
    if (!JsonPayload::parseObject(body, document)) {
        return std::nullopt;
    }
    const rapidjson::Value* list = JsonPayload::nonEmptyArray(document, "itemlist");
    if (!list) {
        return std::nullopt;
    }
    AppItemList items = appItemFields().readList(*list, AppItemInfo());
    // Source and target are the same range, so each item is replaced in place. The lambda picks
    // the overload: the bare name "checked" would be ambiguous here.
    std::transform(items.begin(), items.end(), items.begin(),
                   [](const AppItemInfo& item) { return checked(item); });
    return items;
}

std::optional<VersionConfig> PayloadDecoder::versionConfig(const std::string& body) {
    rapidjson::Document document;
    if (!JsonPayload::parseObject(body, document)) {
        return std::nullopt;
    }
    VersionConfig config;
    // Either part is enough for a result. It is set by the part's presence, not by how many of its
    // members could be read.
    bool read = false;
    if (const rapidjson::Value* versions = JsonPayload::nonEmptyArray(document, "versions")) {
        // Only the first version counts; nonEmptyArray guarantees that it exists.
        readVersionEntry((*versions)[0], config);
        read = true;
    }
    auto switches = document.FindMember("versionconfig");
    if (switches != document.MemberEnd() && switches->value.IsObject()) {
        readVersionSwitches(switches->value, config);
        read = true;
    }
    if (!read) {
        return std::nullopt;
    }
    return checked(config);
}

// An unreadable body gives the same default list as one without entries; callers cannot tell the
// two apart.
UserTopList PayloadDecoder::userTop(const std::string& body) {
    static const JsonFields<UserTopInfo> fields{{"scoreNum", &UserTopInfo::scoreNum},
                                                {"gamePoint", &UserTopInfo::gamePoint},
                                                {"goldCoin", &UserTopInfo::goldCoin},
                                                {"niceName", &UserTopInfo::niceName}};
    UserTopList list;
    rapidjson::Document document;
    if (!JsonPayload::parseObject(body, document)) {
        return list;
    }
    JsonPayload::readInt(document, "usertop", list.usertop);
    list.userlist = listOf(document, "userlist", fields, UserTopInfo());
    return list;
}

std::optional<PayloadDecoder::BaseData> PayloadDecoder::baseData(const std::string& body) {
    rapidjson::Document document;
    if (!JsonPayload::parseObject(body, document)) {
        return std::nullopt;
    }
    BaseData data;
    data.pages = listOf(document, ContentTables::pages(), downloadedPage());
    data.levels = listOf(document, ContentTables::levels(), downloadedLevel());
    data.towers = listOf(document, ContentTables::towers(), downloadedTower());
    data.monsters = listOf(document, ContentTables::monsters(), downloadedMonster());
    // Taken before the rows without an id are dropped: an answer holding just one page with id 0
    // is listed, yet ends with four empty lists.
    data.listed = !data.pages.empty() || !data.levels.empty() || !data.towers.empty() ||
                  !data.monsters.empty();
    dropWithoutId(data.pages);
    dropWithoutId(data.levels);
    dropWithoutId(data.towers);
    dropWithoutId(data.monsters);
    data.requestTime = requestTimeOf(document);
    return data;
}

int PayloadDecoder::waveCount(const std::string& body) {
    return waveCountAnswer(body).total;
}

PayloadDecoder::WaveCount PayloadDecoder::waveCountAnswer(const std::string& body) {
    rapidjson::Document document;
    WaveCount answer;
    int count = 0;
    // A count sent as text, such as "12", is not accepted. The answer then keeps its defaults and
    // the time stamp is not read either.
    if (!JsonPayload::parseObject(body, document) ||
        !JsonPayload::readInt(document, "totalcount", count)) {
        return answer;
    }
    // A negative count is taken as 0, so -5 reports no rows.
    answer.total = std::max(count, 0);
    answer.requestTime = requestTimeOf(document);
    return answer;
}

// A page holds up to hundreds of rows: read in one pass, without a tree.
std::optional<PayloadDecoder::WavePage> PayloadDecoder::wavePage(const std::string& body) {
    // The empty function means nobody is told of the time early; the reader tests it before
    // calling.
    return wavePage(body, {});
}

// The callback runs while the body is still being read, so it may have been called with the time
// even though nullopt is returned in the end. What it starts must therefore be possible to
// abandon.
std::optional<PayloadDecoder::WavePage> PayloadDecoder::wavePage(
    const std::string& body, const std::function<void(const std::string&)>& listedTime) {
    static const JsonFields<LevelMonster> fields(ContentTables::waves());
    // The reader keeps references to this record and to the fields, so both need to outlive it; a
    // temporary passed in its place would dangle.
    const LevelMonster start = downloadedWave();
    JsonListReader<LevelMonster> reader(fields, ContentTables::waves().listMember(), kRequestTime,
                                        start);
    reader.onListedText(listedTime);
    if (!reader.read(body)) {
        return std::nullopt;
    }
    WavePage page;
    // Has to come before the move, because listed() looks at the very records that are moved out
    // on the next line.
    page.listed = reader.listed();
    page.rows = std::move(reader.records());
    dropWithoutId(page.rows);
    page.requestTime = reader.text();
    return page;
}
