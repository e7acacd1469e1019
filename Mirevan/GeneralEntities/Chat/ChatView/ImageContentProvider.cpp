#include <Mirevan/GeneralEntities/Chat/ChatView/ImageContentProvider.h>

#include <Mirevan/GeneralEntities/Chat/MediaPicker/AssetsLoader.h>
#include <Mirevan/Networking/ImageDownloaders/QZImageDownloader.h>

#include <Core/FileManager.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Guard.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace mirevan::Chat::DialogMessage {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

bool isInsideSandbox(const platform::URL& url) {
    if (!url.isFileURL()) return false;
    std::error_code error;
    const auto home =
        std::filesystem::weakly_canonical(platform::FileManager::defaultManager().homeDirectory(), error);
    if (error) return false;
    const auto file = std::filesystem::weakly_canonical(url.filePath(), error);
    if (error) return false;
    const auto [homeEnd, fileAt] = std::mismatch(home.begin(), home.end(), file.begin(), file.end());
    return homeEnd == home.end() && fileAt != file.end();
}

ImageContentProvider::ImageContentProvider(RemoteImageLoader imageLoader,
                                           std::shared_ptr<AssetsLoading> assetLoader, double screenScale)
    : imageLoader_(std::move(imageLoader)), assetLoader_(std::move(assetLoader)), screenScale_(screenScale) {
    imagesCache_.setCountLimit(kCacheCountLimit);
}

ImageContentProvider::~ImageContentProvider() {
    for (auto& [key, load] : assetLoads_)
        if (load) load->dispose();
}

ImageContentProvider::RemoteImageLoader ImageContentProvider::loader(
    std::shared_ptr<QZImageDownloader> downloader) {
    return [downloader](const platform::URL& url, std::function<void(std::optional<gfx::Image>)> done) {
        if (!downloader) return done(std::nullopt);
        auto answer = std::make_shared<std::function<void(std::optional<gfx::Image>)>>(std::move(done));
        downloader->loadImageFromURL(
            url, {}, [answer](std::optional<platform::ErrorObject>) { (*answer)(std::nullopt); },
            [answer](gfx::Image image) { (*answer)(std::move(image)); });
    };
}

ImageContentProvider::ImageSizes ImageContentProvider::imageSizes(gfx::Size size, double screenScale) {
    if (!(size.width > 0) || !(size.height > 0)) return {defaultDisplaySize(), defaultDisplaySize()};
    const double aspect = std::min(std::max(size.width / size.height, kMinAspect), kMaxAspect);
    const gfx::Size display = aspect > 1 ? gfx::Size{kDisplayBox, kDisplayBox / aspect}
                                         : gfx::Size{kDisplayBox * aspect, kDisplayBox};
    const double fill = std::max(display.width / size.width, display.height / size.height);
    return {display, {fill * size.width * screenScale, fill * size.height * screenScale}};
}

std::string ImageContentProvider::key(const platform::URL& url) {
    return std::to_string(std::hash<platform::URL>{}(url));
}

std::optional<ui::UIImage> ImageContentProvider::image(const std::string& key) {
    return imagesCache_.object(key);
}

std::optional<gfx::Size> ImageContentProvider::displaySize(const std::string& key) const {
    const auto found = displaySizes_.find(key);
    if (found == displaySizes_.end()) return std::nullopt;
    return found->second;
}

void ImageContentProvider::prepare(ui::UIImage image, const std::string& key, Completion completion) {
    // The provider stays until its picture is drawn and stored, and is let go on the main thread.
    platform::DispatchQueue::global()->async([self = shared_from_this(), image = std::move(image), key,
                                              completion = std::move(completion)]() mutable {
        const auto& source = image.image();
        const auto sizes = imageSizes(source.size(), self->screenScale_);
        ui::UIImage prepared;
        if (!source.isNull()) {
            const int width = std::max(1, int(std::lround(sizes.render.width)));
            const int height = std::max(1, int(std::lround(sizes.render.height)));
            // Drawn at the screen's scale, so its size in points is the size it is shown at.
            const auto drawn = source.scaled(width, height);
            gfx::Image atScreenScale(width, height, self->screenScale_);
            std::copy(drawn.data(), drawn.data() + std::size_t(width) * std::size_t(height),
                      atScreenScale.mutableData());
            prepared = ui::UIImage(std::move(atScreenScale));
        }
        platform::DispatchQueue::main()->async([self = std::move(self), prepared, key,
                                                display = sizes.display, completion = std::move(completion)] {
            self->imagesCache_.setObject(prepared, key);
            self->displaySizes_[key] = display;
            if (completion) completion(prepared);
        });
    });
}

bool ImageContentProvider::wait(const std::string& key, Completion completion) {
    auto [entry, first] = waiting_.try_emplace(key);
    if (completion) entry->second.push_back(std::move(completion));
    return first;
}

void ImageContentProvider::finish(const std::string& key, const ui::UIImage& image, bool last) {
    auto found = waiting_.find(key);
    if (found == waiting_.end()) return;
    auto completions = last ? std::move(found->second) : found->second;
    if (last) waiting_.erase(found);
    for (auto& completion : completions) completion(image);
}

void ImageContentProvider::fail(const std::string& key) {
    waiting_.erase(key);
}

void ImageContentProvider::loadAssetImage(const std::string& localIdentifier, Completion completion) {
    if (assetDelivered_.count(localIdentifier)) {
        // The earlier load is over (its picture left the cache since): ask the library again.
        if (auto& load = assetLoads_[localIdentifier]) load->dispose();
        assetLoads_.erase(localIdentifier);
        waiting_.erase(localIdentifier);
        assetDelivered_.erase(localIdentifier);
    }
    if (!wait(localIdentifier, std::move(completion)) || !assetLoader_) return;
    const std::weak_ptr<ImageContentProvider> weakSelf = weak_from_this();
    const gfx::Size target{kImageManagerMaximumDimension, kDisplayBox};
    assetLoads_[localIdentifier] =
        assetLoader_->loadImage(localIdentifier, target, false, false)
            .startWithValues([weakSelf, localIdentifier](ui::UIImage image) {
                // Deliveries come on the library's queue.
                platform::DispatchQueue::main()->async(
                    weakSelf, [image = std::move(image), localIdentifier](ImageContentProvider& self) {
                        const std::weak_ptr<ImageContentProvider> owner = self.weak_from_this();
                        self.prepare(image, localIdentifier,
                                     platform::guard(owner, [localIdentifier](ImageContentProvider& provider,
                                                                              const ui::UIImage& prepared) {
                                         // A final picture may follow a quick one: the waiters stay.
                                         provider.assetDelivered_.insert(localIdentifier);
                                         provider.finish(localIdentifier, prepared, false);
                                     }));
                    });
            });
}

void ImageContentProvider::loadImage(const platform::URL& url, Completion completion) {
    const auto imageKey = key(url);
    if (!wait(imageKey, std::move(completion))) return;
    const std::weak_ptr<ImageContentProvider> weakSelf = weak_from_this();
    auto arrived = [weakSelf, imageKey](std::optional<gfx::Image> image) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (!image || image->isNull()) return self->fail(imageKey);
        self->prepare(ui::UIImage(std::move(*image)), imageKey,
                      platform::guard(
                          weakSelf, [imageKey](ImageContentProvider& provider, const ui::UIImage& prepared) {
                              provider.finish(imageKey, prepared, true);
                          }));
    };
    if (url.isFileURL()) {
        // A server-given address may name any file: only the app's own files are read.
        platform::DispatchQueue::global()->async([url, arrived = std::move(arrived)] {
            std::optional<gfx::Image> image;
            if (isInsideSandbox(url)) image = gfx::Image::load(url.filePath());
            platform::DispatchQueue::main()->async(
                [arrived, image = std::move(image)]() mutable { arrived(std::move(image)); });
        });
        return;
    }
    if ((url.scheme() != "http" && url.scheme() != "https") || !imageLoader_) return fail(imageKey);
    imageLoader_(url, std::move(arrived));
}

}  // namespace mirevan::Chat::DialogMessage
