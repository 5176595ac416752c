#include "battle/TowerRoles.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The level tip that names every kind's part, as the asset manifest draws it.
constexpr const char* kRolesTipSheet = "themes/layer/prompt/prompt_4_%s.plist";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tip's text in each language, empty when the manifest holds no such tip.
Translation rolesTip(const rapidjson::Document& manifest) {
    for (const auto& sheet : manifest["sheets"].GetArray()) {
        if (!sheet.HasMember("frames") ||
            std::string(sheet["plist"].GetString()) != kRolesTipSheet) {
            continue;
        }
        for (const auto& frame : sheet["frames"].GetArray()) {
            if (frame.HasMember("text")) {
                const auto& text = frame["text"];
                return {.zh = text["zh"].GetString(),
                        .tw = text["tw"].GetString(),
                        .en = text["en"].GetString()};
            }
        }
    }
    return {};
}

// The tip writes a role after its kind's name, so it starts in lower case there.
std::string withinASentence(std::string_view role) {
    std::string text(role);
    if (!text.empty()) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

}  // namespace

TEST(TowerRolesTest, TheBuildMenuNamesEachKindsPartInTheRolesTipsWords) {
    rapidjson::Document manifest;
    manifest.Parse(readFile(HEARTHWARD_SOURCE_DIR "/assets/manifest.json").c_str());
    ASSERT_FALSE(manifest.HasParseError());
    const Translation tip = rolesTip(manifest);
    ASSERT_FALSE(tip.en.empty()) << "no roles tip in " << kRolesTipSheet;
    for (int kind = 0; kind < TowerKind::kCount; ++kind) {
        const Translation& role = TowerRoles::roleOf(kind);
        EXPECT_NE(tip.en.find(withinASentence(role.en)), std::string_view::npos) << role.en;
        EXPECT_NE(tip.zh.find(role.zh), std::string_view::npos) << role.zh;
        EXPECT_NE(tip.tw.find(role.tw), std::string_view::npos) << role.tw;
    }
}
