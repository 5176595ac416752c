#pragma once

#include <map>
#include <string>

namespace engine {

// The settings store: typed values under text keys in one file of the writable directory.
// Values are kept in memory and written by flush(), which never loses data: a new file is
// written, synced and renamed over the old one. A damaged file is logged, set aside under
// another name, and the store starts empty.
class UserDefault {
public:
    static UserDefault& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;

    bool flush();
    // Reloads from the file at `path` (normally writable directory + "UserDefault.xml").
    void open(const std::string& path);
    const std::string& getFilePath() const { return filePath_; }

private:
    UserDefault() = default;
    std::string filePath_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
