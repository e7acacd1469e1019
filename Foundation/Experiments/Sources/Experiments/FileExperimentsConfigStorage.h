#pragma once

#include <Experiments/ExperimentsConfigStoring.h>

#include <filesystem>
#include <memory>
#include <string>

namespace mirevan {

// Keeps the configuration as JSON in a cache folder, in a file named after the analytics id (hashed,
// so that any id makes one safe file name).
class FileExperimentsConfigStorage final : public ExperimentsConfigStoring {
public:
    FileExperimentsConfigStorage(std::string analyticsId, std::filesystem::path diskCache);

    std::optional<ExperimentsConfig> load() const override;
    void save(const ExperimentsConfig& config) override;
    void remove() override;

    const std::filesystem::path& filePath() const { return file_; }

private:
    std::string analyticsId_;
    std::filesystem::path file_;
};

// Makes the per-user storages over one cache folder (by default "experiments" in the caches).
class ExperimentsConfigStorageFactory {
public:
    explicit ExperimentsConfigStorageFactory(std::filesystem::path diskCache);
    ExperimentsConfigStorageFactory();

    std::shared_ptr<ExperimentsConfigStoring> makeStorage(const std::string& analyticsId) const;

    std::filesystem::path diskCache;
};

}  // namespace mirevan
