#include <RemoteAssets/RemoteFileManager.h>

#include <RemoteAssets/FilenameGenerator.h>

#include <Core/FileManager.h>
#include <Core/UUID.h>

namespace mirevan {

namespace {
void removeQuietly(const platform::URL& url) {
    std::error_code ignored;
    std::filesystem::remove(url.filePath(), ignored);
}
}  // namespace

platform::URL RemoteFileManager::temporaryFileURL(const platform::URL& remoteURL) {
    std::string name = platform::UUID().uuidString();
    if (auto extension = FilenameMD5::extension(remoteURL.path()); !extension.empty())
        name += "." + extension;
    return platform::URL::fileURL(platform::FileManager::defaultManager().temporaryDirectory() / name, false);
}

platform::Task<platform::URL> RemoteFileManager::file(FileRequest request) {
    auto self = shared_from_this();
    co_await isolated();
    const std::string key = request.cacheKey();
    if (diskCache_->contains(key)) {
        try {
            auto url = diskCache_->fileURL(key);
            diskCache_->markAccessed(key);
            co_return url;
        } catch (const std::exception&) {
        }
    }
    std::optional<SharedLoad<platform::URL>> joined;
    const auto running = activeLoadings_.find(key);
    if (running != activeLoadings_.end() && !running->second.isCancelled()) joined = running->second;
    if (joined) {
        platform::URL url = co_await joined->value();
        co_return url;
    }
    // Looked up and recorded in one turn of the actor: two callers of a key cannot both start a load.
    SharedLoad<platform::URL> started(load(executor(), diskCache_, std::move(request), key));
    activeLoadings_.insert_or_assign(key, started);

    std::optional<platform::URL> url;
    std::exception_ptr error;
    try {
        url = co_await started.value();
    } catch (...) {
        error = std::current_exception();
    }
    co_await isolated();
    activeLoadings_.erase(key);
    if (error) std::rethrow_exception(error);
    co_return *url;
}

platform::Task<platform::URL> RemoteFileManager::load(std::shared_ptr<platform::Executor> actor,
                                                      std::shared_ptr<DiskCaching> diskCache,
                                                      FileRequest request, std::string key) {
    co_await platform::switchTo(actor);
    const auto temporary = temporaryFileURL(request.remoteURL);
    try {
        co_await request.executor->download(request.remoteURL, temporary);
        auto current = temporary;
        for (const auto& processor : request.processors) {
            platform::checkCancellation();
            current = co_await processor->process(current);
        }
        diskCache->moveFile(current, key);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    // With processors this removes the download itself (the archive of an unpacked folder).
    removeQuietly(temporary);
    co_return diskCache->fileURL(key);
}

}  // namespace mirevan
