#pragma once

#include <Mirevan/Networking/ImageDownloaders/QZCachingImageDownloader.h>

namespace platform::net {
class URLSession;
}

namespace mirevan {

class QZHTTPClient;

// Loads images by URL: private ones (the user's uploads and other server-stored images) through the
// REST client's image proxy, public ones with a plain ephemeral URL session, so that nothing of
// them lands in the shared URL cache or cookie store.
class QZImageDownloader final : public QZCachingImageDownloader {
public:
    // `httpClient` serves private images; public ones need none.
    static std::shared_ptr<QZImageDownloader> make(std::shared_ptr<QZImagesCacheProtocol> cache,
                                                   std::shared_ptr<Reachability> reachability,
                                                   std::shared_ptr<QZHTTPClient> httpClient,
                                                   bool privateImages);

    QZImageDownloader(std::shared_ptr<QZImagesCacheProtocol> cache,
                      std::shared_ptr<Reachability> reachability, std::shared_ptr<QZHTTPClient> httpClient,
                      bool privateImages);

    bool privateImages() const { return privateImages_; }

    void loadImageFromURL(std::optional<platform::URL> url, FinishBlock onFinish);
    void loadImageFromURL(std::optional<platform::URL> url, StartedBlock onImageLoadingStarted,
                          FailedBlock onImageLoadingFailed, FinishBlock onFinish);

    std::string cacheKeyForURL(const platform::URL& url) const;
    QZHTTPSignal downloadPublicImageWithURL(const platform::URL& url) const;

protected:
    std::optional<std::string> cacheKeyForIdentity(const Identity& identity) const override;
    QZHTTPSignal performLoadImageWithIdentity(const Identity& identity) override;

private:
    std::shared_ptr<QZHTTPClient> httpClient_;
    bool privateImages_;
    std::shared_ptr<platform::net::URLSession> publicDownloadSession_;
};

// Loads the icon of a relationship level by its number.
class QZLevelImageDownloader final : public QZCachingImageDownloader {
public:
    QZLevelImageDownloader(std::shared_ptr<QZImagesCacheProtocol> cache,
                           std::shared_ptr<Reachability> reachability,
                           std::shared_ptr<QZHTTPClient> httpClient);

    void loadImageForLevel(std::int64_t level, StartedBlock onImageLoadingStarted,
                           FailedBlock onImageLoadingFailed, FinishBlock onFinish);

protected:
    std::optional<std::string> cacheKeyForIdentity(const Identity& identity) const override;
    QZHTTPSignal performLoadImageWithIdentity(const Identity& identity) override;

private:
    std::shared_ptr<QZHTTPClient> httpClient_;
};

}  // namespace mirevan
