#include "engine/services/UserDefault.h"

#include <charconv>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kEntryName = "entry";
constexpr const char* kKeyAttribute = "key";
constexpr const char* kDefaultFileName = "UserDefault.xml";
constexpr const char* kTrue = "true";
constexpr const char* kFalse = "false";

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Keeps every earlier damaged copy: a second damage must not erase the evidence of the first.
std::string freeAsideName(const std::string& path) {
    std::string candidate = path + ".damaged";
    for (int n = 2; exists(candidate); ++n) {
        candidate = path + ".damaged-" + std::to_string(n);
    }
    return candidate;
}

void setAside(const std::string& path, const std::string& reason) {
    std::string aside = freeAsideName(path);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        log("UserDefault: %s is damaged (%s) and could not be set aside: %s", path.c_str(),
            reason.c_str(), error.message().c_str());
    } else {
        log("UserDefault: %s is damaged (%s); kept as %s, starting empty", path.c_str(),
            reason.c_str(), aside.c_str());
    }
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    if (instance.filePath_.empty()) {
        const std::string& directory = FileUtils::getInstance().getWritablePath();
        if (!directory.empty()) {
            instance.open(directory + kDefaultFileName);
        }
    }
    return instance;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    if (found->second == kTrue) {
        return true;
    }
    if (found->second == kFalse) {
        return false;
    }
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const std::string& text = found->second;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return defaultValue;
    }
    return value;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    values_[key] = value ? kTrue : kFalse;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    char buffer[16];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    values_[key].assign(buffer, end);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    values_.erase(key);
}

bool UserDefault::hasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

bool UserDefault::flush() {
    if (filePath_.empty()) {
        log("UserDefault: flush without a file; call open() or set the writable path first");
        return false;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootName);
    for (const auto& [key, value] : values_) {
        pugi::xml_node entry = root.append_child(kEntryName);
        entry.append_attribute(kKeyAttribute).set_value(key.c_str());
        entry.text().set(value.c_str());
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return FileUtils::getInstance().writeFileAtomically(filePath_, out.str());
}

void UserDefault::open(const std::string& path) {
    filePath_ = path;
    values_.clear();
    if (!exists(path)) {
        return;
    }
    std::string contents = FileUtils::getInstance().getStringFromFile(path);
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(
        contents.data(), contents.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        setAside(path, parsed.description());
        return;
    }
    pugi::xml_node root = document.child(kRootName);
    if (!root) {
        setAside(path, "no settings root");
        return;
    }
    for (pugi::xml_node entry : root.children(kEntryName)) {
        values_[entry.attribute(kKeyAttribute).value()] = entry.text().get();
    }
}

}  // namespace engine
