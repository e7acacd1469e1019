#pragma once

#include <Core/Cache.h>
#include <Core/URL.h>
#include <Graphics/Image.h>
#include <Reactive/Disposable.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mirevan {
class AssetsLoading;
class QZImageDownloader;
}  // namespace mirevan

namespace mirevan::Chat::DialogMessage {

// Every picture of one chat screen's list (photo messages and link-preview pictures) goes through
// here: redrawn off the main thread at no more than the 190-point box needs, kept in a small
// in-memory cache under string keys, and measured for the bubble. Main thread only, except the
// drawing, which runs on the global queue.
class ImageContentProvider final : public std::enable_shared_from_this<ImageContentProvider> {
public:
    static constexpr double kDisplayBox = 190;
    static constexpr double kMinAspect = 0.75, kMaxAspect = 4.0 / 3.0;
    static constexpr std::size_t kCacheCountLimit = 15;

    using Completion = std::function<void(const platform::ui::UIImage&)>;
    // Downloads the picture at a web address and answers on the main thread: the picture, or none
    // when the download failed.
    using RemoteImageLoader =
        std::function<void(const platform::URL&, std::function<void(std::optional<platform::gfx::Image>)>)>;

    struct ImageSizes {
        platform::gfx::Size display;  // points
        platform::gfx::Size render;   // pixels
    };

    // `screenScale` turns points into pixels for the redrawn pictures.
    ImageContentProvider(RemoteImageLoader imageLoader, std::shared_ptr<AssetsLoading> assetLoader,
                         double screenScale = 3);
    ~ImageContentProvider();

    // Adapts the app's image downloader.
    static RemoteImageLoader loader(std::shared_ptr<QZImageDownloader> downloader);

    // The display size of a picture of size `size` (any unit): the longer side 190 points, the
    // aspect clamped to 3:4 … 4:3; and the render size that covers it on a screen of `screenScale`.
    static ImageSizes imageSizes(platform::gfx::Size size, double screenScale);
    static platform::gfx::Size defaultDisplaySize() { return {kDisplayBox, kDisplayBox}; }
    // The key of a picture loaded from a file or a web address.
    static std::string key(const platform::URL& url);

    // The prepared picture under `key`, if the cache still holds it.
    std::optional<platform::ui::UIImage> image(const std::string& key);
    // The display size of the picture once prepared under `key`. Kept after the picture itself has
    // left the cache, so a row that scrolls back keeps its height while the picture comes again.
    std::optional<platform::gfx::Size> displaySize(const std::string& key) const;

    // Redraws `image` at its render size, caches it under `key` and hands it to `completion` on the
    // main thread.
    void prepare(platform::ui::UIImage image, const std::string& key, Completion completion);
    // Loads a photo-library picture by its local identifier and prepares every picture the library
    // delivers (a quick one may come before the final one). An unknown identifier delivers nothing.
    void loadAssetImage(const std::string& localIdentifier, Completion completion);
    // Loads the picture at `url` and prepares it under `key(url)`. A file address is read only
    // inside the app's sandbox; other addresses go to the image loader if they are http(s). A
    // failed load calls nothing.
    void loadImage(const platform::URL& url, Completion completion);

    // Whether a load of `key` runs (from this provider's own loads; asset loads included).
    bool isLoading(const std::string& key) const { return waiting_.count(key) != 0; }

private:
    // Adds `completion` to the waiters of `key`; true when no load of `key` ran yet.
    bool wait(const std::string& key, Completion completion);
    void finish(const std::string& key, const platform::ui::UIImage& image, bool last);
    void fail(const std::string& key);

    RemoteImageLoader imageLoader_;
    std::shared_ptr<AssetsLoading> assetLoader_;
    double screenScale_;
    platform::Cache<std::string, platform::ui::UIImage> imagesCache_;
    std::unordered_map<std::string, platform::gfx::Size> displaySizes_;
    std::unordered_map<std::string, std::vector<Completion>> waiting_;
    std::unordered_map<std::string, platform::DisposablePtr> assetLoads_;
    // Library pictures delivered at least once.
    std::unordered_set<std::string> assetDelivered_;
};

// Whether `url` is a file inside the app's sandbox (after resolving links and "..").
bool isInsideSandbox(const platform::URL& url);

}  // namespace mirevan::Chat::DialogMessage
