#include <Mirevan/Networking/ImageDownloaders/QZCachingImageDownloader.h>

#include <Mirevan/Utilities/Images/ImagesCache.h>
#include <Mirevan/Utilities/Reachability.h>

#include <Logger/Logger.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <iterator>

namespace mirevan {

struct QZCachingImageDownloader::Load {
    Identity identity;
    std::optional<std::string> key;
    // The caller of a load without a key, answered alone.
    QZCompletionContext ownCaller;
    std::size_t attempt = 0;
};

QZCachingImageDownloader::QZCachingImageDownloader(std::shared_ptr<QZImagesCacheProtocol> cache,
                                                   std::shared_ptr<Reachability> reachability)
    : imageCache_(std::move(cache)), reachability_(std::move(reachability)) {}

QZCachingImageDownloader::~QZCachingImageDownloader() {
    for (auto& [load, waiting] : waitingForNetwork_) waiting->dispose();
}

void QZCachingImageDownloader::loadImageWithIdentity(Identity identity, StartedBlock onImageLoadingStarted,
                                                     FailedBlock onImageLoadingFailed, FinishBlock onFinish) {
    auto load =
        std::make_shared<Load>(Load{std::move(identity), std::nullopt, {onImageLoadingFailed, onFinish}, 0});
    load->key = cacheKeyForIdentity(load->identity);
    auto onMiss = platform::guard(
        weak_from_this(), [load, started = std::move(onImageLoadingStarted)](QZCachingImageDownloader& self) {
            if (started) started();
            if (load->key) {
                auto& waiting = self.imageKeyToCompletions_[*load->key];
                waiting.push_back(load->ownCaller);
                load->ownCaller = {};
                if (waiting.size() > 1)
                    return;  // a download for this key is under way and answers this caller too
            }
            self.attempt(load);
        });
    if (!load->key) {
        platform::DispatchQueue::main()->async(onMiss);
        return;
    }
    imageCache_->queryCacheForKey(*load->key, [onMiss, onFinish](std::optional<platform::gfx::Image> image,
                                                                 std::optional<platform::Data>) {
        if (!image) return onMiss();
        if (onFinish) onFinish(*image);
    });
}

std::vector<QZCompletionContext> QZCachingImageDownloader::getAndDropCompletionsForKey(
    const std::string& key) {
    auto found = imageKeyToCompletions_.find(key);
    if (found == imageKeyToCompletions_.end()) return {};
    auto contexts = std::move(found->second);
    imageKeyToCompletions_.erase(found);
    return contexts;
}

void QZCachingImageDownloader::attempt(std::shared_ptr<Load> load) {
    std::weak_ptr<QZCachingImageDownloader> weakSelf = weak_from_this();
    performLoadImageWithIdentity(load->identity)
        .subscribeNext(platform::guard(weakSelf, [load](QZCachingImageDownloader& self,
                                                        QZHTTPResult answer) { self.deliver(load, answer); }),
                       platform::guard(weakSelf,
                                       [load](QZCachingImageDownloader& self, platform::ErrorObject error) {
                                           self.retryOrFail(load, std::move(error));
                                       }),
                       nullptr);
}

void QZCachingImageDownloader::retryOrFail(std::shared_ptr<Load> load, platform::ErrorObject error) {
    ++failedAttempts_;
    if (load->attempt >= std::size(kRetryDelays)) return finish(load, std::nullopt, std::move(error));
    const double delay = kRetryDelays[load->attempt++];
    std::weak_ptr<QZCachingImageDownloader> weakSelf = weak_from_this();
    platform::DispatchQueue::main()->asyncAfter(
        delay, weakSelf, [weakSelf, load](QZCachingImageDownloader& self) {
            if (!self.reachability_ || self.reachability_->isReachableValue()) return self.attempt(load);
            // Offline: the retry waits for the network to come back.
            self.waitingForNetwork_[load.get()] =
                self.reachability_->reachabilitySignal()
                    .filter([](bool reachable) { return reachable; })
                    .take(1)
                    .observeValues([weakSelf, load](bool) {
                        platform::DispatchQueue::main()->async(weakSelf,
                                                               [load](QZCachingImageDownloader& owner) {
                                                                   owner.waitingForNetwork_.erase(load.get());
                                                                   owner.attempt(load);
                                                               });
                    });
        });
}

void QZCachingImageDownloader::deliver(const std::shared_ptr<Load>& load, const QZHTTPResult& answer) {
    const auto* bytes = answer ? std::get_if<platform::Data>(&*answer) : nullptr;
    if (!bytes) return finish(load, std::nullopt, std::nullopt);
    auto image = platform::gfx::Image::decode(bytes->bytes());
    if (!image) return finish(load, std::nullopt, std::nullopt);
    if (load->key) imageCache_->storeImageData(*bytes, *load->key);
    finish(load, std::move(image), std::nullopt);
}

void QZCachingImageDownloader::finish(const std::shared_ptr<Load>& load,
                                      std::optional<platform::gfx::Image> image,
                                      std::optional<platform::ErrorObject> error) {
    std::vector<QZCompletionContext> callers;
    if (load->key)
        callers = getAndDropCompletionsForKey(*load->key);
    else
        callers.push_back(load->ownCaller);
    for (const auto& caller : callers) {
        if (image && caller.finishBlock)
            caller.finishBlock(*image);
        else if (!image && caller.loadingFailedBlock)
            caller.loadingFailedBlock(error);
    }
}

}  // namespace mirevan
