#pragma once

#include <string>
#include <vector>

namespace server {

// What the operator sets for the game besides its content: the version configuration, the app
// items and the adverts. Each is kept as normalised JSON under its setting name, checked member
// by member against the names and types the game reads, and served as it is.
class ClientSettings {
public:
    enum class Kind { Integer, Text };
    struct Member {
        std::string name;
        Kind kind;
    };

    static constexpr const char* kVersion = "version";
    static constexpr const char* kAppItems = "appitems";
    static constexpr const char* kAdverts = "adverts";

    // The first "versions" element and the "versionconfig" object, kept together in one object.
    static const std::vector<Member>& versionMembers();
    static const std::vector<Member>& versionConfigMembers();
    static const std::vector<Member>& appItemMembers();
    static const std::vector<Member>& advertMembers();

    // The stored version object with "name=value" assignments applied; an unknown name or a
    // value of the wrong type is a ContentError.
    static std::string withVersionValues(const std::string& storedJson,
                                         const std::vector<std::string>& assignments);
    // A JSON array of objects holding only known members of the right types, normalised.
    static std::string checkedList(const std::string& json, const std::vector<Member>& members);
    // What a new store starts with: this game, version 1.0.0, interstitials off.
    static std::string defaultVersion();
};

}  // namespace server
