#include <Mirevan/Networking/ImageDownloaders/QZImageDownloader.h>

#include <Mirevan/Networking/QZHTTPClient.h>
#include <Mirevan/Utilities/Images/ImagesCache.h>

#include <Net/URLRequest.h>
#include <Net/URLSession.h>
#include <Net/URLSessionConfiguration.h>
#include <Runtime/DispatchQueue.h>

namespace mirevan {

std::shared_ptr<QZImageDownloader> QZImageDownloader::make(std::shared_ptr<QZImagesCacheProtocol> cache,
                                                           std::shared_ptr<Reachability> reachability,
                                                           std::shared_ptr<QZHTTPClient> httpClient,
                                                           bool privateImages) {
    return std::make_shared<QZImageDownloader>(std::move(cache), std::move(reachability),
                                               std::move(httpClient), privateImages);
}

QZImageDownloader::QZImageDownloader(std::shared_ptr<QZImagesCacheProtocol> cache,
                                     std::shared_ptr<Reachability> reachability,
                                     std::shared_ptr<QZHTTPClient> httpClient, bool privateImages)
    : QZCachingImageDownloader(std::move(cache), std::move(reachability)),
      httpClient_(std::move(httpClient)),
      privateImages_(privateImages) {
    if (!privateImages_)
        publicDownloadSession_ =
            platform::net::URLSession::make(platform::net::URLSessionConfiguration::ephemeral());
}

void QZImageDownloader::loadImageFromURL(std::optional<platform::URL> url, FinishBlock onFinish) {
    loadImageFromURL(std::move(url), nullptr, nullptr, std::move(onFinish));
}

void QZImageDownloader::loadImageFromURL(std::optional<platform::URL> url, StartedBlock onImageLoadingStarted,
                                         FailedBlock onImageLoadingFailed, FinishBlock onFinish) {
    if (!url) {
        // Nothing to load and nothing to cache it under.
        if (onImageLoadingFailed)
            platform::DispatchQueue::main()->async([failed = std::move(onImageLoadingFailed)] {
                failed(platform::ErrorObject::urlError(platform::URLError::badURL));
            });
        return;
    }
    loadImageWithIdentity(std::move(*url), std::move(onImageLoadingStarted), std::move(onImageLoadingFailed),
                          std::move(onFinish));
}

std::string QZImageDownloader::cacheKeyForURL(const platform::URL& url) const {
    return url.absoluteString();
}

std::optional<std::string> QZImageDownloader::cacheKeyForIdentity(const Identity& identity) const {
    if (const auto* url = std::get_if<platform::URL>(&identity)) return cacheKeyForURL(*url);
    return std::nullopt;
}

QZHTTPSignal QZImageDownloader::performLoadImageWithIdentity(const Identity& identity) {
    const auto* url = std::get_if<platform::URL>(&identity);
    if (!url) return QZHTTPSignal::error(platform::ErrorObject::urlError(platform::URLError::badURL));
    if (privateImages_) return httpClient_->downloadImageWithS3ImageURL(url->absoluteString());
    return downloadPublicImageWithURL(*url);
}

QZHTTPSignal QZImageDownloader::downloadPublicImageWithURL(const platform::URL& url) const {
    auto session = publicDownloadSession_;
    return QZHTTPSignal([session, url](platform::Observer<QZHTTPResult, platform::ErrorObject> observer,
                                       platform::Lifetime lifetime) {
        auto task = session->dataTask(
            platform::net::URLRequest(url), [observer](platform::net::URLSessionTaskResult result) {
                platform::DispatchQueue::main()->async([observer, result = std::move(result)] {
                    if (result.error) return observer.sendFailed(*result.error);
                    if (result.response &&
                        (result.response->statusCode < 200 || result.response->statusCode > 299))
                        return observer.sendFailed(
                            platform::ErrorObject::urlError(platform::URLError::badServerResponse));
                    observer.send(QZHTTPResult(result.data));
                    observer.sendCompleted();
                });
            });
        lifetime += platform::AnyDisposable::make([task] { task->cancel(); });
        task->resume();
    });
}

QZLevelImageDownloader::QZLevelImageDownloader(std::shared_ptr<QZImagesCacheProtocol> cache,
                                               std::shared_ptr<Reachability> reachability,
                                               std::shared_ptr<QZHTTPClient> httpClient)
    : QZCachingImageDownloader(std::move(cache), std::move(reachability)),
      httpClient_(std::move(httpClient)) {}

void QZLevelImageDownloader::loadImageForLevel(std::int64_t level, StartedBlock onImageLoadingStarted,
                                               FailedBlock onImageLoadingFailed, FinishBlock onFinish) {
    loadImageWithIdentity(level, std::move(onImageLoadingStarted), std::move(onImageLoadingFailed),
                          std::move(onFinish));
}

std::optional<std::string> QZLevelImageDownloader::cacheKeyForIdentity(const Identity& identity) const {
    if (const auto* level = std::get_if<std::int64_t>(&identity))
        return "image_level_" + std::to_string(*level);
    return std::nullopt;
}

QZHTTPSignal QZLevelImageDownloader::performLoadImageWithIdentity(const Identity& identity) {
    const auto* level = std::get_if<std::int64_t>(&identity);
    if (!level) return QZHTTPSignal::error(platform::ErrorObject::urlError(platform::URLError::badURL));
    return httpClient_->downloadLevelImage(std::to_string(*level));
}

}  // namespace mirevan
