#include <Services/RemoteConfig.h>

#include <Runtime/Clock.h>
#include <Runtime/Diagnostics.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace platform::services {
namespace {

std::optional<std::map<std::string, std::string>> readValues(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    auto json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            values[key] = value.dump();
        }
    }
    return values;
}

}  // namespace

std::optional<double> RemoteConfig::Value::numberValue() const {
    if (stringValue.empty()) return std::nullopt;
    char* end = nullptr;
    const double number = std::strtod(stringValue.c_str(), &end);
    if (end != stringValue.c_str() + stringValue.size()) return std::nullopt;
    return number;
}

bool RemoteConfig::Value::boolValue() const {
    std::string lower = stringValue;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "true" || lower == "1" || lower == "yes";
}

RemoteConfig& RemoteConfig::shared() {
    static RemoteConfig config;
    return config;
}

RemoteConfig::RemoteConfig(std::string sourceFile) : sourceFile_(std::move(sourceFile)) {}

void RemoteConfig::setSourceFile(std::string path) {
    std::lock_guard lock(mutex_);
    sourceFile_ = std::move(path);
}

void RemoteConfig::setDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

RemoteConfig::FetchStatus RemoteConfig::fetch(double maxAgeSeconds) {
    const double now = Clock::shared()->now();
    std::string path;
    {
        std::lock_guard lock(mutex_);
        ++fetchCount_;
        lastMaxAge_ = maxAgeSeconds;
        if (lastSuccessfulFetch_ && now - *lastSuccessfulFetch_ < maxAgeSeconds) {
            reportDiagnostic(DiagnosticLevel::info, "[remote config] fetch served from cache");
            return FetchStatus::throttled;
        }
        path = sourceFile_;
    }
    auto values = path.empty() ? std::nullopt : readValues(path);
    if (!values) {
        reportDiagnostic(DiagnosticLevel::warning,
                         "[remote config] fetch failed: no readable values at '" + path + "'");
        return FetchStatus::failure;
    }
    reportDiagnostic(DiagnosticLevel::info,
                     "[remote config] fetched " + std::to_string(values->size()) + " values");
    std::lock_guard lock(mutex_);
    fetched_ = std::move(*values);
    lastSuccessfulFetch_ = now;
    return FetchStatus::success;
}

bool RemoteConfig::activate() {
    std::lock_guard lock(mutex_);
    if (fetched_ == active_) return false;
    active_ = fetched_;
    reportDiagnostic(DiagnosticLevel::info,
                     "[remote config] activated " + std::to_string(active_.size()) + " values");
    return true;
}

RemoteConfig::Value RemoteConfig::value(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second, Source::remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, Source::defaultValue};
    return {};
}

std::map<std::string, std::string> RemoteConfig::remoteValues() const {
    std::lock_guard lock(mutex_);
    return active_;
}

int RemoteConfig::fetchCount() const {
    std::lock_guard lock(mutex_);
    return fetchCount_;
}

std::optional<double> RemoteConfig::lastMaxAge() const {
    std::lock_guard lock(mutex_);
    return lastMaxAge_;
}

}  // namespace platform::services
