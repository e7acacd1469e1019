#pragma once

#include <Core/URL.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Keys of the information dictionary.
inline constexpr std::string_view kBundleIdentifierKey = "CFBundleIdentifier";
inline constexpr std::string_view kBundleExecutableKey = "CFBundleExecutable";
inline constexpr std::string_view kBundleNameKey = "CFBundleName";
inline constexpr std::string_view kBundleDisplayNameKey = "CFBundleDisplayName";
inline constexpr std::string_view kBundleShortVersionStringKey = "CFBundleShortVersionString";
inline constexpr std::string_view kBundleVersionKey = "CFBundleVersion";

// A folder of resources with an information dictionary (identifier, name, versions).
// The main bundle's folder is MIREVAN_RESOURCES, else "Resources" beside the executable; its
// dictionary starts from the app's defaults, overridden by an Info.json in that folder.
class Bundle {
public:
    Bundle(std::filesystem::path resourcePath, std::map<std::string, std::string> info);

    static Bundle& main();

    const std::filesystem::path& resourcePath() const { return resourcePath_; }
    std::optional<std::string> infoValue(std::string_view key) const;
    // Replaces (or, with nullopt, removes) one entry.
    void setInfoValue(std::string_view key, std::optional<std::string> value);
    std::map<std::string, std::string> infoDictionary() const;

    std::optional<std::string> bundleIdentifier() const { return infoValue(kBundleIdentifierKey); }
    // The resource with this file name (extension included unless given apart); absent when missing.
    std::optional<URL> url(std::string_view name, std::string_view extension = {}) const;

    // Bundles are objects: equal only to themselves.
    friend bool operator==(const Bundle& a, const Bundle& b) { return &a == &b; }

private:
    std::filesystem::path resourcePath_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> info_;
};

}  // namespace platform
