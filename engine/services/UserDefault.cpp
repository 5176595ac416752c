/*
 * Keeps settings as text in a sorted map and moves them to and from one XML file. open() replaces
 * the map with what the file holds, typed getters parse the text on each read, and setters change
 * just the map, so a change reaches the disk at the next flush(). flush() rebuilds the whole
 * document from the map and hands its outcome to noteSavingResult(), which speaks up when saving
 * starts or stops failing. All of this hangs on the file path: while it is empty, flush() refuses
 * to save.
 */
#include "engine/services/UserDefault.h"

#include <charconv>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/PercentCodec.h"

namespace engine {
namespace {

constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kEntryName = "entry";
constexpr const char* kKeyAttribute = "key";
// Marks an entry whose key and text are percent-escaped. Files written before the marker existed
// have none and read as plain text, and plain entries are still written whenever they can be.
constexpr const char* kEscapedAttribute = "escaped";
constexpr const char* kDefaultFileName = "UserDefault.xml";
constexpr const char* kTrue = "true";
constexpr const char* kFalse = "false";

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Keeps every earlier damaged copy: a second damage must not erase the evidence of the first.
std::string freeAsideName(const std::string& path) {
    std::string candidate = path + ".damaged";
    // The first copy is named ".damaged" and later ones count from 2, so with that name taken the
    // next is ".damaged-2".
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

// The XML reader turns CR into LF and a C string ends at NUL: texts holding either are escaped.
bool needsEscaping(const std::string& text) {
    // The explicit length 2 matters: built from the bare literal, the string would end before the
    // NUL and hold CR alone.
    return text.find_first_of(std::string("\r\0", 2)) != std::string::npos;
}

std::string escape(const std::string& text) {
    // "%" is escaped as well, so a text that already looks escaped survives: "5%0D" is stored as
    // "5%250D" and does not come back with a CR in it.
    return PercentCodec::encode(text,
                                [](unsigned char c) { return c == '\r' || c == '\0' || c == '%'; });
}

// A "%" without two hex digits after it stays as it is.
std::string unescape(const std::string& text) {
    return *PercentCodec::decode(text, PercentCodec::Malformed::Kept);
}

void appendEntry(pugi::xml_node root, const std::string& key, const std::string& value) {
    pugi::xml_node entry = root.append_child(kEntryName);
    // One marker covers the whole entry, so key and value are both escaped even when just one
    // needs it; open() unescapes both in the same way.
    if (needsEscaping(key) || needsEscaping(value)) {
        entry.append_attribute(kKeyAttribute).set_value(escape(key).c_str());
        entry.append_attribute(kEscapedAttribute).set_value(true);
        entry.text().set(escape(value).c_str());
    } else {
        entry.append_attribute(kKeyAttribute).set_value(key.c_str());
        entry.text().set(value.c_str());
    }
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    // Retried on each call until a writable path is known. Once a file is set, a later change of
    // the writable path is not followed; that takes an explicit open().
    if (instance.filePath_.empty()) {
        const std::string& directory = FileUtils::getInstance().getWritablePath();
        if (!directory.empty()) {
            // Joined without a separator, so the writable path has to end in one.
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
    // Just the two exact words setBoolForKey() writes are understood; a stored "1" or "True" gives
    // the default.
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
    // from_chars stops at the first character that does not fit, so the end check turns away
    // "12px", while an empty text or a number too large for int sets the error. Each of these
    // gives the default.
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
    // Room for a 32-bit int with space to spare: the longest, -2147483648, takes 11 characters,
    // which is why the error is not looked at.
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
        appendEntry(root, key, value);
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string why;
    const bool saved = FileUtils::getInstance().writeFileAtomically(filePath_, out.str(), &why);
    noteSavingResult(saved, why);
    return saved;
}

void UserDefault::noteSavingResult(bool saved, const std::string& why) {
    // savingFailing_ holds the previous outcome, so a repeat of it ends here. For the outcomes
    // saved, failed, failed, saved, the listener is called twice: with true at the first failure
    // and with false at the last save.
    if (saved == !savingFailing_) {
        return;
    }
    savingFailing_ = !saved;
    if (savingFailing_) {
        log("UserDefault: cannot save the settings (%s); %s keeps its last saved values and "
            "further failures are not logged until saving works again",
            why.c_str(), filePath_.c_str());
    } else {
        log("UserDefault: saving works again");
    }
    // Called after the state has changed, so a listener that asks isSavingFailing() gets the new
    // answer.
    if (savingListener_) {
        savingListener_(savingFailing_);
    }
}

void UserDefault::open(const std::string& path) {
    // By its full path: a relative one would be looked up among the resources.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // An empty path stays empty, which flush() takes to mean that there is no file.
    filePath_ = path.empty() || error ? path : full.string();
    // Cleared before any reading, so each early return below leaves an empty store and not the
    // previous file's values.
    values_.clear();
    // Whether saving works is a question about the new file.
    savingFailing_ = false;
    if (!exists(filePath_)) {
        return;
    }
    std::string contents = FileUtils::getInstance().getStringFromFile(filePath_);
    pugi::xml_document document;
    // Without parse_ws_pcdata the parser would drop a value made of spaces alone, and it would
    // read back as empty.
    pugi::xml_parse_result parsed = document.load_buffer(
        contents.data(), contents.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        setAside(filePath_, parsed.description());
        return;
    }
    pugi::xml_node root = document.child(kRootName);
    if (!root) {
        setAside(filePath_, "no settings root");
        return;
    }
    for (pugi::xml_node entry : root.children(kEntryName)) {
        std::string key = entry.attribute(kKeyAttribute).value();
        std::string value = entry.text().get();
        if (entry.attribute(kEscapedAttribute).as_bool()) {
            key = unescape(key);
            value = unescape(value);
        }
        // When a key occurs twice in the file, the later entry wins.
        values_[std::move(key)] = std::move(value);
    }
}

}  // namespace engine
