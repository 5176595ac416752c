/*
 * Holds tables of member names with the JSON type expected for each, and the checks that compare a
 * server's answer with them. parsed takes an HTTP result through transport, status, JSON and
 * requestTime and fills the caller's document; readable compares one object with one table. Both
 * stop at the first thing that fails and return it as a gtest assertion result, so the message can
 * appear in the test's output. Each table is built on its first call and lives until the program
 * ends, so the returned references stay valid.
 */
#include "tests/server/ClientAnswers.h"

namespace servertest {
namespace {

using Type = ClientAnswers::Type;
constexpr Type I = Type::Integer;
constexpr Type T = Type::Text;
constexpr Type N = Type::Number;

// Goes by how rapidjson stored the value and converts nothing: null matches no type, and a number
// in quotes matches only Text.
bool hasType(const rapidjson::Value& value, Type type) {
    switch (type) {
        case Type::Integer:
            // Holds for whole numbers in the signed 32-bit range: 2147483647 passes, while
            // 2147483648 and 3.0 do not.
            return value.IsInt();
        case Type::Text:
            return value.IsString();
        case Type::Number:
            // Looks at the stored form, not at whether the value could be read as a double: 1.0
            // passes, but 1 is stored as an integer and fails.
            return value.IsDouble();
    }
    // Reached only by a value that no case names; without a default case, compilers can warn when
    // a new enumerator is not handled above.
    return false;
}

}  // namespace

// selected and islock are integers, so a JSON true or false in their place fails the check.
const ClientAnswers::Members& ClientAnswers::page() {
    static const Members members = {{"id", I},          {"pageCode", T},     {"pageName", T},
                                    {"pageType", I},    {"pageImage", T},    {"pageImage2", T},
                                    {"pageUrl", T},     {"sortBy", I},       {"selected", I},
                                    {"islock", I},      {"unlockPageid", I}, {"unlockTip", T},
                                    {"unlockTipEn", T}, {"unlockTipTw", T},  {"totalLevel", I},
                                    {"versionNum", T},  {"configParams", T}, {"status", I}};
    return members;
}

// The paths monsterPath1, monsterPath2 and towerPath have to come as one string each; a JSON array
// of points would be the wrong type.
const ClientAnswers::Members& ClientAnswers::level() {
    static const Members members = {{"id", I},
                                    {"pageId", I},
                                    {"pageCode", T},
                                    {"levelName", T},
                                    {"levelNum", I},
                                    {"levelBgimage", T},
                                    {"levelSmallimage", T},
                                    {"initMoney", I},
                                    {"totalLife", I},
                                    {"monsterTotalbatch", I},
                                    {"monsterPath1", T},
                                    {"monsterPath2", T},
                                    {"towerPath", T},
                                    {"iceLockTimer", I},
                                    {"bombHurtHp", I},
                                    {"bombHurtRange", I},
                                    {"bigbombHurtHp", I},
                                    {"towerGradeMax", I},
                                    {"versionNum", T},
                                    {"configParams", T},
                                    {"status", I},
                                    {"openTowerVenom", I},
                                    {"openPrompt", I},
                                    {"promptType", I},
                                    {"promptName", T}};
    return members;
}

// No entry here is a Number, so every numeric member must be written without a fraction: a
// fireRange of 120 passes, 120.0 does not.
const ClientAnswers::Members& ClientAnswers::tower() {
    static const Members members = {{"id", I},
                                    {"towerType", I},
                                    {"towerTypeName", T},
                                    {"towerCode", T},
                                    {"towerName", T},
                                    {"towerGrade", I},
                                    {"towerVoice", T},
                                    {"towerImage", T},
                                    {"towerImageNum", I},
                                    {"buildSpend", I},
                                    {"updateSpend", I},
                                    {"cancelGiveback", I},
                                    {"fireSpaceTimer", I},
                                    {"fireRange", I},
                                    {"attackValue", I},
                                    {"delaySpeedPer", I},
                                    {"delaySpeedTimer", I},
                                    {"bulletImage", T},
                                    {"bulletImageNum", I},
                                    {"bulletHitimage", T},
                                    {"bulletHitimageNum", I},
                                    {"bulletSpeed", I},
                                    {"bulletIsdouble", I},
                                    {"versionNum", T},
                                    {"configParams", T},
                                    {"status", I}};
    return members;
}

// The two offsets at the end are Numbers and need a decimal point or an exponent even for whole
// values: no offset is 0.0, since a plain 0 is stored as an integer.
const ClientAnswers::Members& ClientAnswers::monster() {
    static const Members members = {{"id", I},
                                    {"monsterCode", T},
                                    {"monsterName", T},
                                    {"monsterImage", T},
                                    {"monsterImageNum", I},
                                    {"monsterVoice", T},
                                    {"monsterSpeed", I},
                                    {"monsterHp", I},
                                    {"dieRewardMoney", I},
                                    {"eatLife", I},
                                    {"isBoss", I},
                                    {"versionNum", T},
                                    {"configParams", T},
                                    {"status", I},
                                    {"arrowAttack", I},
                                    {"thunderAttack", I},
                                    {"turretAttack", I},
                                    {"venomAttack", I},
                                    {"monsterOffsety", N},
                                    {"bulletOffsety", N}};
    return members;
}

// monsterPath and monster2Path are integers here, whereas the paths of level() are text. The
// monster2 members are as mandatory as the first monster's, so a wave that leaves them out fails.
// Both scales are Numbers: 1.0 passes and 1 fails.
const ClientAnswers::Members& ClientAnswers::wave() {
    static const Members members = {
        {"id", I},           {"pageId", I},          {"levelNum", I},         {"batchNum", I},
        {"seqId", I},        {"monsterPath", I},     {"monsterId", I},        {"monsterNum", I},
        {"monsterHp", I},    {"monsterDiemoney", I}, {"monster2Path", I},     {"monster2Id", I},
        {"monster2Num", I},  {"monster2Hp", I},      {"monster2Diemoney", I}, {"versionNum", T},
        {"configParams", T}, {"status", I},          {"monsterScale", N},     {"monster2Scale", N}};
    return members;
}

// versionNumber is text, so a bare 1.2 without quotes fails. The table describes a single object;
// an array of them has to be checked element by element.
const ClientAnswers::Members& ClientAnswers::versions() {
    static const Members members = {
        {"id", I},           {"name", T},   {"nickName", T},    {"versionNumber", T},
        {"app", I},          {"type", I},   {"recommend", I},   {"recommendDescr", T},
        {"recommendUrl", T}, {"appUrl", T}, {"appShareUrl", T}, {"appCommentUrl", T}};
    return members;
}

// Has no id entry, unlike most of the tables, so an object without one passes. The switches are
// integers, not JSON booleans.
const ClientAnswers::Members& ClientAnswers::versionConfig() {
    static const Members members = {
        {"openComment", I},  {"openDownload", I},  {"openWall", I},
        {"openScreen", I},   {"openBaijin", I},    {"openQiucai", I},
        {"openCustomAd", I}, {"stringExtend3", T}, {"stringExtend6", T}};
    return members;
}

// Names are compared with their exact case: sortby here and in advert(), but sortBy in page().
// Changing the case in a table makes the lookup fail.
const ClientAnswers::Members& ClientAnswers::appItem() {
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

// gamePoint is an integer but gameMorePoint is text, and so is openNum; a bare number in either
// text member fails.
const ClientAnswers::Members& ClientAnswers::advert() {
    static const Members members = {
        {"id", I},          {"name", T},       {"linkUrl", T},       {"photourl", T},
        {"photoHeight", I}, {"photoWidth", I}, {"app_scheme", T},    {"sortby", I},
        {"openInner", I},   {"gamePoint", I},  {"gameMorePoint", T}, {"goldCoin", I},
        {"urlType", T},     {"advType", I},    {"openNum", T},       {"appstoreid", T}};
    return members;
}

// An id in the object would do no harm here, because readable passes over members that the table
// does not name.
const ClientAnswers::Members& ClientAnswers::userTop() {
    static const Members members = {
        {"scoreNum", I}, {"goldCoin", I}, {"gamePoint", I}, {"niceName", T}};
    return members;
}

::testing::AssertionResult ClientAnswers::readable(const rapidjson::Value& object,
                                                   const Members& members) {
    // FindMember may only be called on an object, so null, arrays and plain values are turned away
    // first.
    if (!object.IsObject()) {
        return ::testing::AssertionFailure() << "not an object";
    }
    // Walks the table rather than the object: additional members go unnoticed, and an empty table
    // accepts any object. Values are not entered, so a nested object needs its own call.
    for (const auto& [name, type] : members) {
        auto found = object.FindMember(name.c_str());
        if (found == object.MemberEnd()) {
            return ::testing::AssertionFailure() << "no member " << name;
        }
        // A member that is present but null ends here and not at the check above, so the message
        // tells a missing member from a mistyped one.
        if (!hasType(found->value, type)) {
            return ::testing::AssertionFailure() << "member " << name << " has the wrong type";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ClientAnswers::parsed(const httplib::Result& result,
                                                 rapidjson::Document& document) {
    // A result that carries no response tests false. This has to come before the status is read,
    // because the arrow operator reaches into that response.
    if (!result) {
        return ::testing::AssertionFailure() << "no answer";
    }
    // Other success codes fail too, for example 204; the body goes into the message because it may
    // hold the server's reason.
    if (result->status != 200) {
        return ::testing::AssertionFailure() << "status " << result->status << ": " << result->body;
    }
    // Parsing this way copies the strings into the document, so it stays usable after the result
    // is gone.
    document.Parse(result->body.c_str(), result->body.size());
    // An answer such as [] is valid JSON but still fails, and the member lookups below rely on
    // having an object.
    if (document.HasParseError() || !document.IsObject()) {
        return ::testing::AssertionFailure() << "not a JSON object: " << result->body;
    }
    // The presence test has to come first, since indexing a missing name trips an assertion in
    // rapidjson. Only the type is checked, so an empty or oddly formatted time passes.
    if (!document.HasMember("requestTime") || !document["requestTime"].IsString()) {
        return ::testing::AssertionFailure() << "no requestTime text: " << result->body;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace servertest
