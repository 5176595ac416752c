/*
 * Checks that the server's JSON answers have the members a client reads, each with the right type.
 * A test first passes an HTTP result through parsed(), which yields the document, and then hands
 * objects from it to readable() with one of the member lists. Lists for content tables are derived
 * from the column definitions, while the others are written out here by hand. Each list is built
 * on first use and then shared by reference for the rest of the run.
 */
#include "tests/server/ClientAnswers.h"

#include "storage/ContentTables.h"

namespace servertest {
namespace {

using Type = ClientAnswers::Type;
// Short names that keep the hand-written lists below readable as tables.
constexpr Type I = Type::Integer;
constexpr Type T = Type::Text;
constexpr Type N = Type::Number;

// The match is strict about how a number was written: 5 passes as Integer and fails as Number,
// while 5.0 does the opposite. Integer also requires the value to fit a 32-bit int, and a JSON
// null fits none of the types.
bool hasType(const rapidjson::Value& value, Type type) {
    switch (type) {
        case Type::Integer:
            return value.IsInt();
        case Type::Text:
            return value.IsString();
        case Type::Number:
            return value.IsDouble();
    }
    return false;
}

Type typeOf(ContentKind kind) {
    switch (kind) {
        case ContentKind::Integer:
            return I;
        case ContentKind::Number:
            return N;
        case ContentKind::Text:
            return T;
    }
    // Reached only by a value outside the listed kinds. Leaving out a default case lets the
    // compiler warn when a new kind is not handled above.
    return T;
}

// The members the game's decoder reads for a content table, typed by the column's kind.
template <typename Record>
ClientAnswers::Members downloadedMembers(const RecordTable<Record>& table) {
    ClientAnswers::Members members;
    for (const auto& column : table.columns()) {
        // Columns that are not downloaded are left out, so their absence from an answer is no
        // failure. A column newly marked as downloaded is required at once, with no change here.
        if (column.downloaded()) {
            members.emplace_back(column.jsonMember, typeOf(column.kind()));
        }
    }
    return members;
}

}  // namespace

const ClientAnswers::Members& ClientAnswers::page() {
    static const Members members = downloadedMembers(ContentTables::pages());
    return members;
}

const ClientAnswers::Members& ClientAnswers::level() {
    static const Members members = downloadedMembers(ContentTables::levels());
    return members;
}

const ClientAnswers::Members& ClientAnswers::tower() {
    static const Members members = downloadedMembers(ContentTables::towers());
    return members;
}

const ClientAnswers::Members& ClientAnswers::monster() {
    static const Members members = downloadedMembers(ContentTables::monsters());
    return members;
}

const ClientAnswers::Members& ClientAnswers::wave() {
    static const Members members = downloadedMembers(ContentTables::waves());
    return members;
}

const ClientAnswers::Members& ClientAnswers::versions() {
    // No column table stands behind this list, so a change to these members must be repeated here
    // by hand. The versionNumber is text, so a bare number in its place fails.
    static const Members members = {
        {"id", I},           {"name", T},   {"nickName", T},    {"versionNumber", T},
        {"app", I},          {"type", I},   {"recommend", I},   {"recommendDescr", T},
        {"recommendUrl", T}, {"appUrl", T}, {"appShareUrl", T}, {"appCommentUrl", T}};
    return members;
}

const ClientAnswers::Members& ClientAnswers::versionConfig() {
    // The open members are integers, not JSON booleans: true or false in their place would fail
    // the check.
    static const Members members = {
        {"openComment", I},  {"openDownload", I},  {"openWall", I},
        {"openScreen", I},   {"openBaijin", I},    {"openQiucai", I},
        {"openCustomAd", I}, {"stringExtend3", T}, {"stringExtend6", T}};
    return members;
}

const ClientAnswers::Members& ClientAnswers::appItem() {
    // Names are compared exactly, including case, so appID and appid would be two different
    // members.
    static const Members members = {{"id", I},
                                    {"name", T},
                                    {"platform", T},
                                    {"platformName", T},
                                    {"appID", T},
                                    {"appSecret", T},
                                    {"devID", T},
                                    {"screenAppID", T},
                                    {"screenAppSecret", T},
                                    {"screenGamePoint", T},
                                    {"screenGameSubject", T},
                                    {"openInner", I},
                                    {"app", I},
                                    {"type", I},
                                    {"versionNumber", T},
                                    {"sortby", I},
                                    {"screenStatus", I},
                                    {"status", I}};
    return members;
}

const ClientAnswers::Members& ClientAnswers::advert() {
    // Types differ between members that look alike: photoHeight must be a bare number, while
    // openNum must be quoted text even if it holds only digits.
    static const Members members = {
        {"id", I},          {"name", T},       {"linkUrl", T},       {"photourl", T},
        {"photoHeight", I}, {"photoWidth", I}, {"app_scheme", T},    {"sortby", I},
        {"openInner", I},   {"gamePoint", I},  {"gameMorePoint", T}, {"goldCoin", I},
        {"urlType", T},     {"advType", I},    {"openNum", T},       {"appstoreid", T}};
    return members;
}

const ClientAnswers::Members& ClientAnswers::userTop() {
    static const Members members = {
        {"scoreNum", I}, {"goldCoin", I}, {"gamePoint", I}, {"niceName", T}};
    return members;
}

::testing::AssertionResult ClientAnswers::readable(const rapidjson::Value& object,
                                                   const Members& members) {
    // This comes first because FindMember may only be called on an object. The loop then stops at
    // the first missing or mistyped member and names it. Members not in the list are ignored, so
    // an answer may carry more than is asked for.
    if (!object.IsObject()) {
        return ::testing::AssertionFailure() << "not an object";
    }
    for (const auto& [name, type] : members) {
        auto found = object.FindMember(name.c_str());
        if (found == object.MemberEnd()) {
            return ::testing::AssertionFailure() << "no member " << name;
        }
        if (!hasType(found->value, type)) {
            return ::testing::AssertionFailure() << "member " << name << " has the wrong type";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClientAnswers::parsed(const httplib::Result& result,
                                                 rapidjson::Document& document) {
    // A result without a response must not be dereferenced, so this check has to come before the
    // status is read.
    if (!result) {
        return ::testing::AssertionFailure() << "no answer";
    }
    if (result->status != 200) {
        return ::testing::AssertionFailure() << "status " << result->status << ": " << result->body;
    }
    // Parse copies the strings it reads, so the document stays valid after the result is gone.
    // Whatever it held before is replaced.
    document.Parse(result->body.c_str(), result->body.size());
    if (document.HasParseError() || !document.IsObject()) {
        return ::testing::AssertionFailure() << "not a JSON object: " << result->body;
    }
    // HasMember needs an object, which the check above ensures, and the index operator needs the
    // member to exist, so the order of the two tests matters. A requestTime sent as a bare number
    // is refused.
    if (!document.HasMember("requestTime") || !document["requestTime"].IsString()) {
        return ::testing::AssertionFailure() << "no requestTime text: " << result->body;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace servertest
