#include <Experiments/FileExperimentsConfigStorage.h>

#include <Core/Digest.h>
#include <Core/FileManager.h>
#include <Core/JSONCoding.h>
#include <Logger/Logger.h>

#include <fstream>
#include <sstream>

namespace mirevan {

FileExperimentsConfigStorage::FileExperimentsConfigStorage(std::string analyticsId,
                                                           std::filesystem::path diskCache)
    : analyticsId_(std::move(analyticsId)),
      file_(std::move(diskCache) / ("experiments-" + platform::md5Hex(analyticsId_) + ".json")) {}

std::optional<ExperimentsConfig> FileExperimentsConfigStorage::load() const {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    try {
        return platform::JSONDecoder{}.decode<ExperimentsConfig>(text.str());
    } catch (const std::exception& error) {
        LogError(std::string("Failed to read the stored experiments: ") + error.what());
        return std::nullopt;
    }
}

void FileExperimentsConfigStorage::save(const ExperimentsConfig& config) {
    const auto& files = platform::FileManager::defaultManager();
    files.createDirectory(file_.parent_path());
    // Atomic and private to the user, so a reader never sees half a file.
    files.write(platform::JSONEncoder{}.encode(config), file_);
}

void FileExperimentsConfigStorage::remove() {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

ExperimentsConfigStorageFactory::ExperimentsConfigStorageFactory(std::filesystem::path diskCache)
    : diskCache(std::move(diskCache)) {}

ExperimentsConfigStorageFactory::ExperimentsConfigStorageFactory()
    : diskCache(platform::FileManager::defaultManager().path(platform::SearchPathDirectory::caches) /
                "experiments") {}

std::shared_ptr<ExperimentsConfigStoring> ExperimentsConfigStorageFactory::makeStorage(
    const std::string& analyticsId) const {
    return std::make_shared<FileExperimentsConfigStorage>(analyticsId, diskCache);
}

}  // namespace mirevan
