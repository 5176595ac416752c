/*
 * Builds and checks the JSON text of the client settings, without storing or serving it. The four
 * member lists pair each known name with a kind, and both entry points look names up there through
 * findMember. withVersionValues changes one object by name=value assignments, while checkedList
 * vets a whole array that arrives as JSON. Both parse with rapidjson, throw ContentError on the
 * first bad name or value, and end in serialised, so a caller gets either complete text or an
 * exception. defaultVersion feeds its own assignments through withVersionValues.
 */
#include "server/ClientSettings.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <limits>

#include "server/ContentSet.h"

#ifndef HEARTHWARD_WEB_URL
// A build that defines this must supply a quoted string literal, because defaultVersion appends it
// to a std::string.
#define HEARTHWARD_WEB_URL ""
#endif

namespace server {
namespace {

using Kind = ClientSettings::Kind;
constexpr Kind I = Kind::Integer;
constexpr Kind T = Kind::Text;

// The Writer emits compact JSON without added whitespace, and the text is copied out before the
// buffer goes out of scope.
std::string serialised(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Names match exactly, case included. The result points into the given vector and is null for an
// unknown name; it stays usable because the lists are function-local statics that are not changed
// after they are built.
const ClientSettings::Member* findMember(const std::vector<ClientSettings::Member>& members,
                                         const std::string& name) {
    for (const auto& member : members) {
        if (member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

// IsInt accepts only whole numbers within the signed 32-bit range, so 2147483648, 1.0 and true all
// fail for an Integer member. A null fails for both kinds.
bool fits(const rapidjson::Value& value, Kind kind) {
    return kind == Kind::Integer ? value.IsInt() : value.IsString();
}

// Text that does not parse, or whose root is not an object, yields an empty object instead of an
// error, so withVersionValues then starts from no members.
rapidjson::Document parsedObject(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        document.SetObject();
    }
    return document;
}

}  // namespace

// Built on the first call and kept until the program ends, which is what lets callers hold the
// reference. The other lists work the same way.
const std::vector<ClientSettings::Member>& ClientSettings::versionMembers() {
    static const std::vector<Member> members = {
        {"id", I},           {"name", T},   {"nickName", T},    {"versionNumber", T},
        {"app", I},          {"type", I},   {"recommend", I},   {"recommendDescr", T},
        {"recommendUrl", T}, {"appUrl", T}, {"appShareUrl", T}, {"appCommentUrl", T}};
    return members;
}

// These names share one flat object with those of versionMembers, so the two lists must stay
// disjoint: withVersionValues searches versionMembers first, and a name in both would take its
// kind from there.
const std::vector<ClientSettings::Member>& ClientSettings::versionConfigMembers() {
    static const std::vector<Member> members = {
        {"openComment", I},  {"openDownload", I},  {"openWall", I},
        {"openScreen", I},   {"openBaijin", I},    {"openQiucai", I},
        {"openCustomAd", I}, {"stringExtend3", T}, {"stringExtend6", T}};
    return members;
}

// The list says what an element may hold, not what it must hold: checkedList rejects names outside
// it but does not ask for absent ones.
const std::vector<ClientSettings::Member>& ClientSettings::appItemMembers() {
    static const std::vector<Member> members = {{"id", I},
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

const std::vector<ClientSettings::Member>& ClientSettings::advertMembers() {
    static const std::vector<Member> members = {
        {"id", I},          {"name", T},       {"linkUrl", T},       {"photourl", T},
        {"photoHeight", I}, {"photoWidth", I}, {"app_scheme", T},    {"sortby", I},
        {"openInner", I},   {"gamePoint", I},  {"gameMorePoint", T}, {"goldCoin", I},
        {"urlType", T},     {"advType", I},    {"openNum", T},       {"appstoreid", T}};
    return members;
}

// Assignments apply in order, so the last one wins when a name repeats. Members already in the
// stored object are carried over without a check against the lists.
std::string ClientSettings::withVersionValues(const std::string& storedJson,
                                              const std::vector<std::string>& assignments) {
    rapidjson::Document document = parsedObject(storedJson);
    auto& allocator = document.GetAllocator();
    for (const std::string& assignment : assignments) {
        // Only the first '=' separates, so a value may contain more of them:
        // "stringExtend6=startnum=3&addnum=3" gives the name stringExtend6 and the value
        // "startnum=3&addnum=3".
        const auto equals = assignment.find('=');
        if (equals == std::string::npos) {
            throw ContentError("expected name=value, got " + assignment);
        }
        const std::string name = assignment.substr(0, equals);
        const std::string value = assignment.substr(equals + 1);
        const Member* member = findMember(versionMembers(), name);
        if (!member) {
            member = findMember(versionConfigMembers(), name);
        }
        if (!member) {
            throw ContentError("the version configuration has no member " + name);
        }
        rapidjson::Value json;
        if (member->kind == Kind::Integer) {
            int number = 0;
            // from_chars skips no leading space and takes no plus sign, and it reports a number
            // too large for int as an error. It also stops quietly at the first foreign character,
            // so for "12px" it reads 12 and leaves end at 'p'; comparing end with the end of the
            // value rejects that.
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
                throw ContentError(name + " takes a whole number");
            }
            json.SetInt(number);
        } else {
            // Passing the allocator makes rapidjson copy the text into the document. Without it
            // the document would keep a pointer into value, which is gone after this iteration.
            json.SetString(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                           allocator);
        }
        // AddMember does not look for an existing member of that name, so adding without this test
        // would leave the name in the object twice.
        if (document.HasMember(name.c_str())) {
            document[name.c_str()] = json;
        } else {
            document.AddMember(rapidjson::Value(name.c_str(), allocator), json, allocator);
        }
    }
    return serialised(document);
}

// An empty array passes and comes back as "[]". Errors name the element by its zero-based index,
// so "element 0" is the first.
std::string ClientSettings::checkedList(const std::string& json,
                                        const std::vector<Member>& members) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsArray()) {
        throw ContentError("expected a JSON array of objects");
    }
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        const rapidjson::Value& element = document[i];
        const std::string where = "element " + std::to_string(i);
        if (!element.IsObject()) {
            throw ContentError(where + " is not an object");
        }
        for (auto it = element.MemberBegin(); it != element.MemberEnd(); ++it) {
            // Built with its length, so a name with an embedded null character is compared whole
            // and not cut to a known prefix.
            const std::string name(it->name.GetString(), it->name.GetStringLength());
            const Member* member = findMember(members, name);
            if (!member) {
                throw ContentError(where + " has an unknown member " + name);
            }
            if (!fits(it->value, member->kind)) {
                throw ContentError(where + ": " + name + " must be " +
                                   (member->kind == Kind::Integer ? "a 32-bit integer" : "a text"));
            }
        }
    }
    return serialised(document);
}

// Starts from an empty object and names each member of both version lists, so a new store has a
// complete object. A name added to either list needs a line here too, and a misspelt name or a
// non-numeric Integer value throws when this runs.
std::string ClientSettings::defaultVersion() {
    return withVersionValues("{}", {"id=1",
                                    "name=fendlyn",
                                    "nickName=Hearthward",
                                    "versionNumber=1.0.0",
                                    "app=1310",
                                    "type=2",
                                    "recommend=0",
                                    "recommendDescr=",
                                    "recommendUrl=",
                                    "appUrl=",
                                    std::string("appShareUrl=") + HEARTHWARD_WEB_URL,
                                    "appCommentUrl=",
                                    "openComment=0",
                                    "openDownload=0",
                                    "openWall=0",
                                    "openScreen=0",
                                    "openBaijin=0",
                                    "openQiucai=0",
                                    "openCustomAd=0",
                                    "stringExtend3=",
                                    "stringExtend6=startnum=3&addnum=3&removenum=0"});
}

}  // namespace server
