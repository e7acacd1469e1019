#include <Core/Bundle.h>

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

std::filesystem::path mainResourcePath() {
    if (const char* path = std::getenv("MIREVAN_RESOURCES"); path && *path) return path;
    std::error_code ec;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec) / "Resources";
    return executable.parent_path() / "Resources";
}

std::map<std::string, std::string> mainInfo(const std::filesystem::path& resources) {
    std::map<std::string, std::string> info = {
        {std::string(kBundleIdentifierKey), "ai.mirevan.app"},
        {std::string(kBundleExecutableKey), "Mirevan"},
        {std::string(kBundleNameKey), "Mirevan"},
        {std::string(kBundleDisplayNameKey), "Mirevan"},
        {std::string(kBundleShortVersionStringKey), "1.0.0"},
        {std::string(kBundleVersionKey), "1"},
    };
    std::ifstream file(resources / "Info.json");
    if (!file) return info;
    auto document = nlohmann::json::parse(file, nullptr, false);
    if (!document.is_object()) return info;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string())
            info[key] = value.get<std::string>();
        else if (value.is_null())
            info.erase(key);
    }
    return info;
}

}  // namespace

Bundle::Bundle(std::filesystem::path resourcePath, std::map<std::string, std::string> info)
    : resourcePath_(std::move(resourcePath)), info_(info.begin(), info.end()) {}

Bundle& Bundle::main() {
    static Bundle bundle = [] {
        auto path = mainResourcePath();
        return Bundle(path, mainInfo(path));
    }();
    return bundle;
}

std::optional<std::string> Bundle::infoValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = info_.find(key); it != info_.end()) return it->second;
    return std::nullopt;
}

void Bundle::setInfoValue(std::string_view key, std::optional<std::string> value) {
    std::lock_guard lock(mutex_);
    if (value)
        info_.insert_or_assign(std::string(key), std::move(*value));
    else if (auto it = info_.find(key); it != info_.end())
        info_.erase(it);
}

std::map<std::string, std::string> Bundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    return {info_.begin(), info_.end()};
}

std::optional<URL> Bundle::url(std::string_view name, std::string_view extension) const {
    std::string file(name);
    if (!extension.empty()) file.append(".").append(extension);
    if (file.empty() || file.find('/') != std::string::npos) return std::nullopt;
    auto path = resourcePath_ / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return URL::fileURL(path);
}

}  // namespace platform
