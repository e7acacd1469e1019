#pragma once

#include <Mirevan/Networking/QZHTTPSessionManager.h>

#include <Core/ErrorObject.h>
#include <Core/URL.h>
#include <Graphics/Image.h>
#include <Reactive/Disposable.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace mirevan {

class QZImagesCacheProtocol;
class Reachability;

// One caller waiting for an image.
struct QZCompletionContext {
    // Called with the download's error, or with none when the answer was not an image.
    std::function<void(std::optional<platform::ErrorObject>)> loadingFailedBlock;
    std::function<void(platform::gfx::Image)> finishBlock;
};

// Loads remote images through the image cache: a cached image answers at once; otherwise one
// download per cache key serves every caller that asks meanwhile, its bytes go into the cache, and
// every caller is answered on the main thread. A failed download is tried again after 1, 2 and 4
// seconds, each time only once the network is reachable; the last failure goes to the callers.
// Main thread only.
class QZCachingImageDownloader : public std::enable_shared_from_this<QZCachingImageDownloader> {
public:
    // What an image is asked for: a URL or a level number (none: a URL that was not given).
    using Identity = std::variant<std::monostate, platform::URL, std::int64_t>;
    using StartedBlock = std::function<void()>;
    using FailedBlock = std::function<void(std::optional<platform::ErrorObject>)>;
    using FinishBlock = std::function<void(platform::gfx::Image)>;

    static constexpr double kRetryDelays[] = {1, 2, 4};

    QZCachingImageDownloader(std::shared_ptr<QZImagesCacheProtocol> cache,
                             std::shared_ptr<Reachability> reachability);
    virtual ~QZCachingImageDownloader();

    // Every block may be empty.
    void loadImageWithIdentity(Identity identity, StartedBlock onImageLoadingStarted,
                               FailedBlock onImageLoadingFailed, FinishBlock onFinish);

    // Takes the callers waiting for `key` and forgets them.
    std::vector<QZCompletionContext> getAndDropCompletionsForKey(const std::string& key);
    bool isLoading(const std::string& key) const { return imageKeyToCompletions_.count(key) != 0; }
    // Downloads that have failed so far, retried or not.
    std::size_t failedAttempts() const { return failedAttempts_; }

protected:
    virtual std::optional<std::string> cacheKeyForIdentity(const Identity& identity) const = 0;
    // The downloaded answer: image bytes, or anything else, which fails the load.
    virtual QZHTTPSignal performLoadImageWithIdentity(const Identity& identity) = 0;

private:
    struct Load;
    void attempt(std::shared_ptr<Load> load);
    void retryOrFail(std::shared_ptr<Load> load, platform::ErrorObject error);
    void deliver(const std::shared_ptr<Load>& load, const QZHTTPResult& answer);
    void finish(const std::shared_ptr<Load>& load, std::optional<platform::gfx::Image> image,
                std::optional<platform::ErrorObject> error);

    std::shared_ptr<QZImagesCacheProtocol> imageCache_;
    std::shared_ptr<Reachability> reachability_;
    std::map<std::string, std::vector<QZCompletionContext>> imageKeyToCompletions_;
    std::map<const Load*, platform::DisposablePtr> waitingForNetwork_;
    std::size_t failedAttempts_ = 0;
};

}  // namespace mirevan
