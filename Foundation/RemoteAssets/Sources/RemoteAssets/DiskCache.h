#pragma once

#include <RemoteAssets/BackgroundTask.h>
#include <RemoteAssets/DiskCaching.h>
#include <RemoteAssets/FilenameGenerator.h>

#include <Core/FileManager.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mirevan {

// A DiskCaching over one folder "<prefix>DiskCache.<namespace>" under a root directory. Writes and
// moves stamp the item's dates from the platform clock, reads stamp its access date, and the sweep
// (run each time the application goes to the background) removes what expired, then trims the
// oldest down to half the size limit. Unpacked folders expire and count like files.
class DiskCache final : public DiskCaching, public std::enable_shared_from_this<DiskCache> {
public:
    // Begins every cache folder's name.
    static constexpr const char* kFolderPrefix = "app.mirevan.";

    struct Namespace {
        std::string rawValue;
        static Namespace defaultNamespace() { return {"default"}; }
        friend bool operator==(const Namespace&, const Namespace&) = default;
    };

    struct RootDirectory {
        struct SharedContainer {
            std::string groupIdentifier;
        };
        struct Custom {
            std::filesystem::path path;
        };
        std::variant<SharedContainer, Custom, platform::SearchPathDirectory> value;

        static RootDirectory sharedContainer(std::string group) {
            return {SharedContainer{std::move(group)}};
        }
        static RootDirectory custom(std::filesystem::path path) { return {Custom{std::move(path)}}; }
        static RootDirectory documents() { return {platform::SearchPathDirectory::documents}; }
        static RootDirectory caches() { return {platform::SearchPathDirectory::caches}; }
        static RootDirectory applicationSupport() {
            return {platform::SearchPathDirectory::applicationSupport};
        }

        // Throws URLError fileDoesNotExist for an application group this device does not know.
        std::filesystem::path path(const platform::FileManager& files) const;
    };

    struct CacheExpiration {
        enum class FileAttribute { accessed, modified, created };
        FileAttribute reference = FileAttribute::accessed;
        double age = 0;  // seconds

        static CacheExpiration days(std::int64_t days, FileAttribute reference);
        static CacheExpiration hours(std::int64_t hours, FileAttribute reference);
    };

    struct Config {
        Namespace cacheNamespace;
        RootDirectory directory;
        std::optional<std::int64_t> sizeLimit;
        std::optional<CacheExpiration> expiration;
        std::shared_ptr<const FilenameGenerator> filenameGenerator = std::make_shared<FilenameMD5>();
        // Kept for callers; this platform has no backup to exclude files from.
        bool excludeFromBackup = true;
    };

    static std::shared_ptr<DiskCache> make(Config config);

    const Config& config() const { return config_; }
    // The folder as resolved at creation; none when that failed.
    const std::optional<std::filesystem::path>& rootPath() const { return rootPath_; }

    platform::Task<std::optional<platform::Data>> data(std::string key) override;
    platform::Task<void> store(platform::Data data, std::string key) override;
    platform::URL fileURL(const std::string& key) override;
    bool contains(const std::string& key) override;
    void moveFile(const platform::URL& source, const std::string& key) override;
    void markAccessed(const std::string& key) override;
    void remove(const std::string& key) override;
    void removeAll() override;
    platform::Task<void> sweep() override;

    using DiskCaching::store;

    // The sweep itself, on the calling thread.
    void performSweep() const;

private:
    explicit DiskCache(Config config);

    std::filesystem::path folder() const;
    std::filesystem::path cacheDirectory() const;
    std::filesystem::path itemPath(const std::filesystem::path& folder, const std::string& key) const;

    Config config_;
    std::optional<std::filesystem::path> rootPath_;
    std::shared_ptr<RemoteAssets::BackgroundTask> backgroundTask_;
};

}  // namespace mirevan
