/*
 * Turns a path and a query into a JSON answer. handle() parses the query and lets route() pick a
 * method by exact path. Bad input found below handle() leaves as a RequestError and comes back as
 * an error body, while a failure of the store passes through to the caller. The two save methods
 * check every parameter before they change the store. Each successful answer carries a requestTime
 * made from a revision and the store's id, which baseData() and waves() take back as updatetime to
 * find what is newer.
 */
#include "server/ApiService.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/core/Utf8.h"
#include "server/ClientSettings.h"
#include "server/ContentJson.h"
#include "server/ContentTable.h"
#include "server/RequestError.h"
#include "server/SyncToken.h"

namespace server {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kNameBytes = 64;
constexpr std::size_t kVersionBytes = 32;
// A wave cursor's four numbers and the store id fit well within this.
constexpr std::size_t kTokenBytes = 128;

// Here and in text() the size is passed along, so a zero byte inside the string does not end it
// early.
void key(Writer& writer, const std::string& name) {
    writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
}

void text(Writer& writer, const std::string& value) {
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// The rows go in as finished JSON: the writer would spend more on them than their bytes.
void contentList(Writer& writer, const ContentTable& table, const std::vector<SqlRow>& rows) {
    key(writer, table.listMember());
    std::string list;
    ContentJson::appendList(list, table, rows);
    // RawValue() copies the bytes unchecked, so appendList() has to have left one complete array;
    // the type only tells the writer what they are.
    writer.RawValue(list.data(), list.size(), rapidjson::kArrayType);
}

// The token goes before the rows: a client can ask for the next page as soon as it has read it,
// while the rows are still being read. The whole page is written straight into the body.
std::string wavePageBody(const std::string& token, const std::vector<SqlRow>& rows) {
    const ContentTable& waves = ContentTable::waves();
    std::string body = "{";
    ContentJson::appendText(body, "requestTime");
    body += ':';
    ContentJson::appendText(body, token);
    body += ',';
    ContentJson::appendText(body, waves.listMember());
    body += ':';
    ContentJson::appendList(body, waves, rows);
    body += '}';
    return body;
}

// Copies the named members of a stored settings object, in the given order.
void members(Writer& writer, const rapidjson::Value& from,
             const std::vector<ClientSettings::Member>& names) {
    writer.StartObject();
    for (const auto& member : names) {
        // A name the stored object lacks is left out, not written as null, and a stored member
        // missing from the names is not passed on.
        auto found = from.FindMember(member.name.c_str());
        if (found != from.MemberEnd()) {
            key(writer, member.name);
            found->value.Accept(writer);
        }
    }
    writer.EndObject();
}

void storedList(Writer& writer, const char* name, const std::optional<std::string>& json) {
    writer.Key(name);
    rapidjson::Document list;
    if (json) {
        list.Parse(json->c_str(), json->size());
    }
    // A missing, broken or non-array setting becomes [], so the client still gets a list under
    // this name.
    if (!json || list.HasParseError() || !list.IsArray()) {
        list.SetArray();
    }
    list.Accept(writer);
}

std::string finished(rapidjson::StringBuffer& buffer) {
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The values are dropped: the calls are made for the RequestError that a bad parameter raises. The
// name and version travel under different parameter names from one endpoint to the next, so the
// caller passes them in.
void checkApp(const QueryParams& params, const char* nameParameter, const char* versionParameter) {
    params.text(nameParameter, kNameBytes);
    params.integer("app", 0, kInt32Max);
    params.text(versionParameter, kVersionBytes);
}

// The desktop host's installation id, or any host's: letters, digits, '-' and '_'.
std::string installId(const QueryParams& params) {
    std::string id = params.text("installid", 64);
    // The upper end was bounded at 64 above. An id such as ab-12_Z9, exactly 8 long, passes; with
    // a space in place of the dash it is refused.
    if (id.size() < 8) {
        throw RequestError(400, "installid is too short");
    }
    for (char c : id) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) {
            throw RequestError(400, "installid has a character it may not have");
        }
    }
    return id;
}

// Members every request carries and the server does not use; still checked, so a request
// with a broken one is refused as a whole.
void checkCommon(const QueryParams& params) {
    params.integerOr("type", 0, 1000, 0);
    params.textOr("language", 16, "");
}

// A reason may carry a client's bytes (a parameter's name); the body stays JSON only if every
// byte sequence that is not UTF-8 is replaced.
std::string validUtf8(const std::string& reason) {
    std::string out;
    for (std::size_t i = 0; i < reason.size();) {
        const auto lead = static_cast<unsigned char>(reason[i]);
        // The lead byte says how long the sequence should be. A stray continuation byte such as
        // 0x80 also gets 2 here, and isValid() then turns it down.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        const std::string_view candidate(reason.data() + i, std::min(length, reason.size() - i));
        if (candidate.size() == length && engine::Utf8::isValid(candidate)) {
            out += candidate;
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            // Moves one byte only, so what follows a bad byte is read afresh: for 'a', 0xC3, '('
            // the output is 'a', the replacement character and '('.
            ++i;
        }
    }
    return out;
}

// Takes /ad/list// to /ad/list; a lone / stays, as the size test stops there. AnswerCache sorts
// paths by the same rule, so the two must change together.
std::string normalisedPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

ApiService::ApiService(Store& store) : store_(store) {}

std::string ApiService::errorBody(const std::string& reason) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("error");
    text(writer, validUtf8(reason));
    writer.EndObject();
    return finished(buffer);
}

ApiService::Answer ApiService::handle(const std::string& path, const std::string& query) {
    try {
        return route(normalisedPath(path), QueryParams::parse(query));
    } catch (const RequestError& refused) {
        // Only RequestError ends here. StoreUnavailable and other exceptions go up to
        // ApiServer::answer(), which makes them 503 or 500.
        return {refused.status(), errorBody(refused.what()), {}};
    }
}

ApiService::Answer ApiService::route(const std::string& path, const QueryParams& params) {
    // Stands before checkCommon(), so a health probe needs no parameters and a broken common one
    // cannot fail it.
    if (path == "/health") {
        return {200, health(), {}};
    }
    checkCommon(params);
    if (path == "/ad/list") {
        return {200, adverts(params), {}};
    }
    if (path == "/appitem/list") {
        return {200, appItems(params), {}};
    }
    if (path == "/version/check") {
        return {200, versionCheck(params), {}};
    }
    if (path == "/saveMobileuser") {
        return {200, savePlayer(params), {}};
    }
    if (path == "/saveMobileuserTop") {
        return {200, saveLeaderboard(params), {}};
    }
    if (path == "/mobileuser/categorytop") {
        return {200, leaderboard(params), {}};
    }
    if (path == "/tfbasedata") {
        return {200, baseData(params), {}};
    }
    if (path == "/tflevelmonster") {
        return {200, waves(params), {}};
    }
    // Reached only with sound common parameters: an unknown path with a broken type gets the
    // refusal for the parameter, not a 404.
    return {404, errorBody("no such endpoint"), {}};
}

std::string ApiService::requestTime(std::int64_t revision) {
    return SyncToken::format(store_.storeId(), revision);
}

std::int64_t ApiService::sinceRevision(const QueryParams& params) {
    return knownRevision(
        SyncToken::parse(params.text("updatetime", kTokenBytes), store_.storeId()));
}

// A content name is up to date with this store only while the store holds exactly that content.
std::int64_t ApiService::knownRevision(const SyncToken::Parsed& token) {
    // A token without a content name already carries its revision. One with a name is compared
    // with the store's stamp: if the stamp is at revision 12 and the names agree, the client is at
    // 12; if they differ it is at 0 and the sync starts over.
    if (!token.content) {
        return token.revision;
    }
    const ContentStamp stamp = store_.contentStamp();
    return stamp.token == *token.content ? stamp.revision : 0;
}

std::string ApiService::health() {
    // Read once for both members, so the number and the token cannot disagree when an import lands
    // between them.
    const std::int64_t revision = store_.revision();
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("status");
    writer.String("ok");
    writer.Key("revision");
    writer.Int64(revision);
    writer.Key("requestTime");
    text(writer, requestTime(revision));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::adverts(const QueryParams& params) {
    // 999 asks for every kind of advert.
    const std::int64_t kind = params.integer("advtype", -1, kInt32Max);
    params.integer("app", 0, kInt32Max);
    const auto stored = store_.setting(ClientSettings::kAdverts);
    rapidjson::Document all;
    if (stored) {
        all.Parse(stored->c_str(), stored->size());
    }
    if (!stored || all.HasParseError() || !all.IsArray()) {
        all.SetArray();
    }
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("adlist");
    writer.StartArray();
    for (const auto& advert : all.GetArray()) {
        auto type = advert.FindMember("advType");
        // For a kind other than 999, an advert without an integer advType is left out.
        const bool matches = kind == 999 || (type != advert.MemberEnd() && type->value.IsInt() &&
                                             type->value.GetInt() == kind);
        if (matches) {
            advert.Accept(writer);
        }
    }
    writer.EndArray();
    writer.Key("requestTime");
    text(writer, requestTime(store_.revision()));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::appItems(const QueryParams& params) {
    checkApp(params, "name", "num");
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    storedList(writer, "itemlist", store_.setting(ClientSettings::kAppItems));
    writer.Key("requestTime");
    text(writer, requestTime(store_.revision()));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::versionCheck(const QueryParams& params) {
    checkApp(params, "name", "num");
    const std::string stored =
        store_.setting(ClientSettings::kVersion).value_or(ClientSettings::defaultVersion());
    rapidjson::Document version;
    version.Parse(stored.c_str(), stored.size());
    // An unusable setting ends as versions holding one empty object and an empty versionconfig, so
    // both members are still there for the client.
    if (version.HasParseError() || !version.IsObject()) {
        version.SetObject();
    }
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("versions");
    writer.StartArray();
    members(writer, version, ClientSettings::versionMembers());
    writer.EndArray();
    writer.Key("versionconfig");
    members(writer, version, ClientSettings::versionConfigMembers());
    writer.Key("requestTime");
    text(writer, requestTime(store_.revision()));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::savePlayer(const QueryParams& params) {
    checkApp(params, "name", "appversion");
    for (const char* counter :
         {"gamepoint", "allgamepoint", "userlevel", "userscore", "usertimer"}) {
        // Checked but not stored; an absent counter passes as 0.
        params.integerOr(counter, 0, kInt32Max, 0);
    }
    PlayerReport report;
    report.installId = installId(params);
    report.nickname = params.text("nicename", kMaxNicknameBytes);
    report.appVersion = params.text("appversion", kVersionBytes);
    report.gems = params.integer("goldcoin", 0, kInt32Max);
    // The last parameter was read above, so a refused request stores nothing.
    store_.savePlayer(report);
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("status");
    writer.Int(1);
    writer.Key("requestTime");
    text(writer, requestTime(store_.revision()));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::saveLeaderboard(const QueryParams& params) {
    checkApp(params, "appname", "appversion");
    for (const char* counter :
         {"gamepoint", "userlevel", "userscore", "parentcategory", "category", "topbypoint"}) {
        // Checked and dropped. The page and level that are stored come from gamemodecat and
        // gamepointcat below, not from category and userlevel here.
        params.integerOr(counter, 0, kInt32Max, 0);
    }
    params.textOr("categoryname", kNameBytes, "");
    LeaderboardReport report;
    report.installId = installId(params);
    report.nickname = params.text("nicename", kMaxNicknameBytes);
    report.gems = params.integer("goldcoin", 0, kInt32Max);
    report.pageId = params.integer("gamemodecat", 1, kInt32Max);
    report.level = params.integer("gamepointcat", 1, kInt32Max);
    report.score = params.integerOr("scorenumcat", 0, kInt32Max, 0);
    // Whether the page and level exist is learnt only from the store's outcome. The two refusals
    // become 400 answers in handle(); Stored goes on to the body.
    switch (store_.saveLeaderboard(report)) {
        case ReportOutcome::UnknownPage:
            throw RequestError(400, "no such page");
        case ReportOutcome::LevelBeyondPage:
            throw RequestError(400, "the level is beyond the page");
        case ReportOutcome::Stored:
            break;
    }
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("status");
    writer.Int(1);
    writer.Key("requestTime");
    text(writer, requestTime(store_.revision()));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::leaderboard(const QueryParams& params) {
    checkApp(params, "appname", "appversion");
    for (const char* counter : {"goldcoin", "gamemode", "gamepoint", "scorenum", "topbypoint"}) {
        params.integerOr(counter, 0, kInt32Max, 0);
    }
    params.textOr("nicename", kMaxNicknameBytes, "");
    params.textOr("categoryname", kNameBytes, "");
    // AnswerCache reads this parameter with the same range to learn which board the answer depends
    // on; a change to either belongs in both.
    const std::int64_t pageId = params.integer("category", 0, kInt32Max);
    const std::int64_t page = params.integer("page", 1, 1000000);
    // Cut to the largest page before the offset is worked out, so pages follow each other without
    // gaps whatever length was asked: with a resulting length of 20, page 3 starts at offset 40.
    const std::int64_t length = std::min(params.integer("lenght", 1, 1000000), kMaxLeaderboardPage);
    const std::string asker = params.has("installid") ? installId(params) : std::string();
    const LeaderboardPage board = store_.leaderboard(pageId, asker, (page - 1) * length, length);
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("usertop");
    // The rank is a 64-bit number written as an int, so a larger one is held at the 32-bit maximum
    // instead of wrapping.
    writer.Int(static_cast<int>(std::min(board.askerRank, kInt32Max)));
    writer.Key("userlist");
    writer.StartArray();
    for (const LeaderboardEntry& entry : board.entries) {
        writer.StartObject();
        writer.Key("scoreNum");
        writer.Int(static_cast<int>(entry.score));
        writer.Key("goldCoin");
        writer.Int(static_cast<int>(entry.gems));
        writer.Key("gamePoint");
        writer.Int(static_cast<int>(entry.level));
        writer.Key("niceName");
        text(writer, entry.nickname);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("requestTime");
    // The revision that came with the rows, since one read now could already be newer than they
    // are.
    text(writer, requestTime(board.revision));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::baseData(const QueryParams& params) {
    checkApp(params, "name", "vernum");
    const BaseDataDelta delta = store_.baseDataSince(sinceRevision(params));
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    const ContentTable* tables[] = {&ContentTable::pages(), &ContentTable::levels(),
                                    &ContentTable::towers(), &ContentTable::monsters()};
    // The delta's tables are taken by position: tables[i] names and formats the rows at index i,
    // so both must keep the order pages, levels, towers, monsters.
    for (std::size_t i = 0; i < 4; ++i) {
        contentList(writer, *tables[i], delta.tables.at(i));
    }
    writer.Key("requestTime");
    // The delta's own revision again: a newer one would make the client skip rows it never got.
    text(writer, requestTime(delta.revision));
    writer.EndObject();
    return finished(buffer);
}

std::string ApiService::waves(const QueryParams& params) {
    checkApp(params, "name", "vernum");
    SyncToken::Parsed since =
        SyncToken::parse(params.text("updatetime", kTokenBytes), store_.storeId());
    // Replaces a content name by the revision it stands for here, or by 0, before the count and
    // the offset paging use it. Cursor paging goes by the cursor instead.
    since.revision = knownRevision(since);
    const bool onlyCount = params.integerOr("onlygetcount", 0, 1, 0) == 1;
    const std::int64_t page = params.integer("page", 1, 10000000);
    // Any page length beyond the largest is served as the largest.
    const std::int64_t length = std::min(
        params.integerOr("lenght", 1, std::numeric_limits<std::int64_t>::max(), kMaxWavePage),
        kMaxWavePage);
    if (onlyCount) {
        rapidjson::StringBuffer buffer;
        Writer writer(buffer);
        writer.StartObject();
        // The count pins the download: its token starts the cursor its pages follow.
        const WaveCount count = store_.waveCountSince(since.revision);
        writer.Key("totalcount");
        writer.Int(static_cast<int>(std::min(count.total, kInt32Max)));
        writer.Key("requestTime");
        // The cursor holds where the client stands, the pinned revision, and 0, 0 for a last row
        // not yet reached. A client at 40 facing a store restored at 30 gets 0 as its start, since
        // its 40 lies beyond anything this store has.
        text(writer, SyncToken::format(
                         store_.storeId(),
                         SyncToken::WaveCursor{since.revision > count.revision ? 0 : since.revision,
                                               count.revision, 0, 0}));
        writer.EndObject();
        return finished(buffer);
    }
    WavePage rows;
    std::string token;
    if (since.cursor) {
        rows = store_.wavesAfter(*since.cursor, length);
        // A cursor the store could not follow (it was restored from an older copy) started over.
        const std::int64_t from = rows.revision == since.cursor->pinned ? since.cursor->since : 0;
        // The last page hands out the pinned revision itself, which the client keeps.
        token = rows.rows.empty()
                    ? requestTime(rows.revision)
                    : SyncToken::format(store_.storeId(),
                                        SyncToken::WaveCursor{from, rows.revision,
                                                              rows.lastRevision, rows.lastId});
    } else {
        // Without a cursor the pages go by offset and no revision is pinned: each carries the
        // revision it was read at.
        rows = store_.wavesSince(since.revision, (page - 1) * length, length);
        token = requestTime(rows.revision);
    }
    return wavePageBody(token, rows.rows);
}

}  // namespace server
