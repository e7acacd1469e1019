#include <Core/UserDefaults.h>

#include <Core/CodingError.h>
#include <Core/ErrorObject.h>
#include <Core/FileManager.h>
#include <Core/JSONText.h>
#include <Core/NotificationCenter.h>

#include <Runtime/Diagnostics.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

std::mutex& suiteRegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Suites live for the process, as the platform's do.
std::map<std::filesystem::path, std::shared_ptr<UserDefaults>>& suiteRegistry() {
    static std::map<std::filesystem::path, std::shared_ptr<UserDefaults>> suites;
    return suites;
}

std::filesystem::path preferencesFolder() {
    return FileManager::defaultManager().path(SearchPathDirectory::library) / "Preferences";
}

std::filesystem::path fileFor(std::string_view name) {
    std::string file;
    for (char c : name) file += (c == '/' || c == '\0') ? '_' : c;
    if (file.empty() || file == "." || file == "..") file = "_" + file;
    return preferencesFolder() / (file + ".json");
}

nlohmann::json toJSON(const UserDefaults::Value& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return {{"bool", v}};
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return {{"int", v}};
            else if constexpr (std::is_same_v<T, double>)
                return {{"double", std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr)}};
            else if constexpr (std::is_same_v<T, std::string>)
                return {{"string", v}};
            else if constexpr (std::is_same_v<T, Data>)
                return {{"data", v.base64EncodedString()}};
            else if constexpr (std::is_same_v<T, Date>)
                return {{"date", v.timeIntervalSince1970()}};
            else
                return {{"strings", v}};
        },
        value);
}

UserDefaults::Value fromJSON(const nlohmann::json& entry) {
    if (!entry.is_object() || entry.size() != 1) throw std::runtime_error("entry is not a typed value");
    auto first = entry.begin();
    const std::string type = first.key();
    const nlohmann::json& value = first.value();
    if (type == "bool") return value.get<bool>();
    if (type == "int") return value.get<std::int64_t>();
    if (type == "double") return value.is_null() ? std::nan("") : value.get<double>();
    if (type == "string") return value.get<std::string>();
    if (type == "data") {
        auto data = Data::fromBase64(value.get<std::string>());
        if (!data) throw std::runtime_error("bad base64");
        return *data;
    }
    if (type == "date") return Date(value.get<double>());
    if (type == "strings") return value.get<std::vector<std::string>>();
    throw std::runtime_error("unknown value type " + type);
}

std::optional<double> numberFromText(const std::string& text) {
    if (text == "YES" || text == "yes" || text == "true") return 1;
    if (text == "NO" || text == "no" || text == "false") return 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> numberOf(const std::optional<UserDefaults::Value>& value) {
    if (!value) return std::nullopt;
    if (auto b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
    if (auto i = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&*value)) return *d;
    if (auto s = std::get_if<std::string>(&*value)) return numberFromText(*s);
    return std::nullopt;
}

}  // namespace

UserDefaults::UserDefaults(std::string name, std::filesystem::path path)
    : name_(std::move(name)), path_(std::move(path)) {
    load();
}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    return suite("standard");
}

std::shared_ptr<UserDefaults> UserDefaults::suite(std::string_view name) {
    std::filesystem::path path = fileFor(name);
    std::lock_guard lock(suiteRegistryMutex());
    auto& slot = suiteRegistry()[path];
    if (!slot) slot = std::make_shared<UserDefaults>(std::string(name), path);
    return slot;
}

void UserDefaults::resetRegistry() {
    std::lock_guard lock(suiteRegistryMutex());
    suiteRegistry().clear();
}

void UserDefaults::load() {
    auto& files = FileManager::defaultManager();
    files.removeInterruptedWrites(path_);
    std::optional<Data> bytes;
    try {
        bytes = files.contents(path_);
    } catch (const ErrorObject& error) {
        std::error_code ec;
        if (!std::filesystem::exists(path_, ec) && !ec) return;  // no file yet: an empty suite
        // Treating it as missing would let the next write replace every key it holds.
        moveAside(error.localizedDescription());
        return;
    }
    nlohmann::json document;
    try {
        document = parseJSON(bytes->view());
    } catch (const DecodingError& error) {
        moveAside(error.description());
        return;
    }
    if (!document.is_object()) {
        moveAside("the top level is not an object");
        return;
    }
    for (const auto& [key, entry] : document.items()) {
        try {
            values_.emplace(key, fromJSON(entry));
        } catch (const std::exception& error) {
            unreadable_.emplace(key, entry.dump());
            reportDiagnostic(DiagnosticLevel::error, "UserDefaults: the value of key \"" + key +
                                                         "\" in suite \"" + name_ + "\" could not be read (" +
                                                         error.what() +
                                                         "); kept it in the file and left it out");
        }
    }
}

void UserDefaults::moveAside(const std::string& reason) {
    auto aside = path_;
    aside += ".corrupt";
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    reportDiagnostic(
        DiagnosticLevel::error,
        "UserDefaults: the file of suite \"" + name_ + "\" could not be read (" + reason + "); " +
            (ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + aside.string()) +
            " and started empty");
}

bool UserDefaults::persist(std::string_view changedKey) const {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, text] : unreadable_) document[key] = nlohmann::json::parse(text);
    for (const auto& [key, value] : values_) document[key] = toJSON(value);
    try {
        FileManager::defaultManager().createDirectory(path_.parent_path());
        FileManager::defaultManager().write(
            Data(document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)), path_);
        return true;
    } catch (const ErrorObject& error) {
        reportDiagnostic(DiagnosticLevel::error,
                         "UserDefaults: could not save key \"" + std::string(changedKey) + "\" in suite \"" +
                             name_ + "\" (" + error.localizedDescription() + "); it keeps its earlier value");
        return false;
    }
}

template <class Change>
bool UserDefaults::write(std::string_view key, Change change) {
    auto values = values_;
    auto unreadable = unreadable_;
    change();
    if (persist(key)) return true;
    values_ = std::move(values);
    unreadable_ = std::move(unreadable);
    return false;
}

void UserDefaults::notify(const std::string& key) {
    NotificationCenter::defaultCenter().post(std::string(didChangeNotification), this, {{"key", key}});
}

std::optional<UserDefaults::Value> UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    return std::nullopt;
}

bool UserDefaults::set(std::string_view key, Value value) {
    {
        std::lock_guard lock(mutex_);
        const bool saved = write(key, [&] {
            unreadable_.erase(std::string(key));
            values_.insert_or_assign(std::string(key), std::move(value));
        });
        if (!saved) return false;
    }
    notify(std::string(key));
    return true;
}

bool UserDefaults::removeObject(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        const bool present = values_.find(key) != values_.end() || unreadable_.find(key) != unreadable_.end();
        if (!present) return true;
        const bool saved = write(key, [&] {
            values_.erase(std::string(key));
            unreadable_.erase(std::string(key));
        });
        if (!saved) return false;
    }
    notify(std::string(key));
    return true;
}

std::map<std::string, UserDefaults::Value> UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

void UserDefaults::removePersistentDomain() {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : values_) keys.push_back(key);
        values_.clear();
        unreadable_.clear();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    for (const auto& key : keys) notify(key);
}

void UserDefaults::removePersistentDomain(std::string_view suiteName) {
    suite(suiteName)->removePersistentDomain();
}

bool UserDefaults::boolForKey(std::string_view key) const {
    return numberOf(object(key)).value_or(0) != 0;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    double value = numberOf(object(key)).value_or(0);
    if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18) return 0;
    return static_cast<std::int64_t>(value);
}

double UserDefaults::doubleForKey(std::string_view key) const {
    return numberOf(object(key)).value_or(0);
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    auto value = object(key);
    if (!value) return std::nullopt;
    if (auto s = std::get_if<std::string>(&*value)) return *s;
    if (auto i = std::get_if<std::int64_t>(&*value)) return std::to_string(*i);
    return std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) const {
    auto value = object(key);
    if (!value) return std::nullopt;
    if (auto d = std::get_if<Data>(&*value)) return *d;
    return std::nullopt;
}

std::optional<Date> UserDefaults::dateForKey(std::string_view key) const {
    auto value = object(key);
    if (!value) return std::nullopt;
    if (auto d = std::get_if<Date>(&*value)) return *d;
    return std::nullopt;
}

std::optional<std::vector<std::string>> UserDefaults::stringArrayForKey(std::string_view key) const {
    auto value = object(key);
    if (!value) return std::nullopt;
    if (auto a = std::get_if<std::vector<std::string>>(&*value)) return *a;
    return std::nullopt;
}

}  // namespace platform
