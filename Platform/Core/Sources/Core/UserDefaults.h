#pragma once

#include <Core/Data.h>
#include <Core/Date.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A named suite of settings, persisted as one file per suite under the sandbox's
// Library/Preferences. Every object for one suite name (under one sandbox root) is the same
// object, so a write is at once visible to every reader. Writes go to disk atomically; a write that
// cannot be saved changes nothing (it is reported and announced to no one). A suite file that cannot
// be read or parsed is moved aside (with a diagnostic) and the suite starts empty; an entry that
// cannot be read is reported and kept in the file as it is, and the other entries load.
// Each change posts didChangeNotification on the default notification center, with the suite
// as the object and the changed key under "key" in the user info.
class UserDefaults {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string, Data, Date, std::vector<std::string>>;

    static constexpr std::string_view didChangeNotification = "NSUserDefaultsDidChangeNotification";

    // The app's own suite.
    static std::shared_ptr<UserDefaults> standard();
    static std::shared_ptr<UserDefaults> suite(std::string_view name);
    // Forgets every suite object; the next access reads from disk again (tests, sandbox switch).
    static void resetRegistry();

    const std::string& suiteName() const { return name_; }
    std::filesystem::path filePath() const { return path_; }

    std::optional<Value> object(std::string_view key) const;
    // False when the change could not be saved: the suite then still holds the value it had.
    bool set(std::string_view key, Value value);
    bool removeObject(std::string_view key);
    std::map<std::string, Value> dictionaryRepresentation() const;
    // Removes every key of this suite and its file.
    void removePersistentDomain();
    static void removePersistentDomain(std::string_view suiteName);

    // Typed reads, converting the way the platform does: numbers and booleans into each other,
    // and texts such as "YES", "true" and "42" into numbers. Defaults: false, 0, absent.
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    std::optional<std::string> stringForKey(std::string_view key) const;
    std::optional<Data> dataForKey(std::string_view key) const;
    std::optional<Date> dateForKey(std::string_view key) const;
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;

    UserDefaults(std::string name, std::filesystem::path path);

private:
    void load();
    void moveAside(const std::string& reason);
    bool persist(std::string_view changedKey) const;
    // Applies `change` (of `key`) to the values, saves them, and puts the old values back when saving
    // fails.
    template <class Change>
    bool write(std::string_view key, Change change);
    void notify(const std::string& key);

    std::string name_;
    std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    // Entries of the file this build cannot read, as their JSON text: written back unchanged.
    std::map<std::string, std::string, std::less<>> unreadable_;
};

}  // namespace platform
