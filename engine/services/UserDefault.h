#pragma once

#include <functional>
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
    // Every entry as stored, typed values in their text form (what the typed getters read).
    const std::map<std::string, std::string>& getEntries() const { return values_; }

    // False when the file could not be written (disk full, read-only folder): the values stay in
    // memory and the file keeps what the last successful flush wrote. The first failure of a run
    // of failures is logged and reported to the listener; the rest are quiet until a flush
    // succeeds again, so a game that saves on every change does not flood its log.
    bool flush();
    bool isSavingFailing() const { return savingFailing_; }
    // Called with true when saving starts failing and with false when it works again.
    using SavingListener = std::function<void(bool failing)>;
    void setSavingListener(SavingListener listener) { savingListener_ = std::move(listener); }
    // Reloads from the file at `path` (normally writable directory + "UserDefault.xml").
    void open(const std::string& path);
    const std::string& getFilePath() const { return filePath_; }

private:
    UserDefault() = default;
    void noteSavingResult(bool saved, const std::string& why);

    std::string filePath_;
    std::map<std::string, std::string> values_;
    bool savingFailing_ = false;
    SavingListener savingListener_;
};

}  // namespace engine
