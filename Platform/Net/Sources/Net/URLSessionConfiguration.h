#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::net {

class URLCache;

// How a URL session behaves. Copy `defaultConfiguration()` and change what differs.
struct URLSessionConfiguration {
    // Hold transfers while the network path is unsatisfied instead of failing them with
    // URLError::notConnectedToInternet; they start when the path comes back.
    bool waitsForConnectivity = false;
    // Fails transfers with URLError::dataNotAllowed on a cellular-only path when false.
    bool allowsCellularAccess = true;
    bool allowsExpensiveNetworkAccess = true;
    bool allowsConstrainedNetworkAccess = true;
    // Default idle time-out of requests that keep the 60-second default.
    double timeoutIntervalForRequest = 60;
    // Upper bound of one transfer, waiting for connectivity included.
    double timeoutIntervalForResource = 7 * 24 * 3600;
    // Connections a session opens to one host at a time; further transfers wait for one or share it
    // over HTTP/2. The network thread that every session shares applies 6; other values are ignored.
    int httpMaximumConnectionsPerHost = 6;
    // The largest body a data or upload task keeps in memory; a longer one fails the task with
    // URLError::dataLengthExceedsMaximum. Downloads go to a file and have no such limit.
    std::size_t maximumBufferedBodySize = 64 * 1024 * 1024;
    std::vector<std::pair<std::string, std::string>> httpAdditionalHeaders;
    // Absent: URLCache::shared() as it is when a transfer starts. Set to a null pointer: no cache.
    std::optional<std::shared_ptr<URLCache>> urlCache;

    static URLSessionConfiguration defaultConfiguration() { return {}; }
    // No disk cache: a memory-only cache of its own.
    static URLSessionConfiguration ephemeral();
};

}  // namespace platform::net
