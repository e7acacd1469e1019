#pragma once

#include <Core/URL.h>

namespace platform::media {

// A video named by a file URL; what player items play.
class URLAsset {
public:
    explicit URLAsset(URL url) : url_(std::move(url)) {}
    const URL& url() const { return url_; }

private:
    URL url_;
};

}  // namespace platform::media
