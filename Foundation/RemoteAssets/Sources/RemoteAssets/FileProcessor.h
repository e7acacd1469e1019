#pragma once

#include <Core/URL.h>
#include <Runtime/Task.h>

#include <memory>
#include <string>
#include <vector>

namespace mirevan {

// A transformation of a downloaded file; its identifier is part of the cache key.
class FileProcessor {
public:
    virtual ~FileProcessor() = default;
    virtual std::string identifier() const = 0;
    // The local URL of the result (a file or a folder).
    virtual platform::Task<platform::URL> process(platform::URL file) const = 0;
};

using FileProcessorPtr = std::shared_ptr<const FileProcessor>;

}  // namespace mirevan
