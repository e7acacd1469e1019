#pragma once

#include <RemoteAssets/DiskCaching.h>
#include <RemoteAssets/RemoteFileProviding.h>
#include <RemoteAssets/SharedLoad.h>

#include <Runtime/Actor.h>

#include <map>
#include <memory>
#include <string>

namespace mirevan {

// Remote files kept in a disk cache: a cached file answers at once (and counts as used); otherwise one
// load per cache key downloads into the temporary folder, runs the processors and moves the result in.
// Callers of a key whose load runs join it; a failed load leaves nothing behind, so the next call
// starts afresh.
class RemoteFileManager final : public RemoteFileProviding,
                                public platform::Actor,
                                public std::enable_shared_from_this<RemoteFileManager> {
public:
    explicit RemoteFileManager(std::shared_ptr<DiskCaching> diskCache) : diskCache_(std::move(diskCache)) {}

    platform::Task<platform::URL> file(FileRequest request) override;

    // Where a download of `remoteURL` goes first: a fresh name in the temporary folder, with the
    // address's extension when it has a usable one.
    static platform::URL temporaryFileURL(const platform::URL& remoteURL);

private:
    static platform::Task<platform::URL> load(std::shared_ptr<platform::Executor> actor,
                                              std::shared_ptr<DiskCaching> diskCache, FileRequest request,
                                              std::string key);

    std::shared_ptr<DiskCaching> diskCache_;
    std::map<std::string, SharedLoad<platform::URL>> activeLoadings_;
};

}  // namespace mirevan
