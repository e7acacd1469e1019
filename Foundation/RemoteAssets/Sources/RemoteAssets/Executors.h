#pragma once

#include <Core/Data.h>
#include <Core/URL.h>
#include <Runtime/Task.h>

namespace mirevan {

// Fetches a remote address into a local file.
class DownloadExecutor {
public:
    virtual ~DownloadExecutor() = default;
    virtual platform::Task<void> download(platform::URL from, platform::URL to) const = 0;
};

// Fetches a remote address into memory.
class DataTaskExecutor {
public:
    virtual ~DataTaskExecutor() = default;
    virtual platform::Task<platform::Data> data(platform::URL url) const = 0;
};

}  // namespace mirevan
