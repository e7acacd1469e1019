#pragma once

#include <RemoteAssets/FileRequest.h>

#include <Runtime/Task.h>

namespace mirevan {

// Answers the URL of a local copy of a remote file.
class RemoteFileProviding {
public:
    virtual ~RemoteFileProviding() = default;
    virtual platform::Task<platform::URL> file(FileRequest request) = 0;
};

}  // namespace mirevan
