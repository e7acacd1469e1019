#include <Mirevan/GeneralEntities/Chat/MediaPicker/AssetsLoader.h>

#include <Runtime/Guard.h>

#include <algorithm>

namespace mirevan::MediaPicker {

using platform::Lifetime;
using platform::Never;
using platform::Observer;
using platform::gfx::Size;
using platform::media::ImageDeliveryMode;
using platform::media::PhotoAsset;
using platform::ui::UIImage;

AssetsLoader::AssetsLoader(std::shared_ptr<platform::media::PhotoLibrary> library, double screenScale)
    : imageManager_(std::move(library)), screenScale_(screenScale) {}

const std::shared_ptr<platform::media::PhotoLibrary>& AssetsLoader::imageManager() {
    if (!imageManager_) imageManager_ = platform::media::PhotoLibrary::shared();
    return imageManager_;
}

AssetsLoader::Request AssetsLoader::request(const PhotoAsset& asset, Size target, bool isFullSize,
                                            double screenScale) {
    const bool wholeMaximum =
        target.width == kImageManagerMaximumDimension && target.height == kImageManagerMaximumDimension;
    if (isFullSize || wholeMaximum) return {std::nullopt, ImageDeliveryMode::highQualityFormat};
    const double ratio = asset.pixelHeight > 0 ? double(asset.pixelWidth) / asset.pixelHeight : 1;
    if (target.width == kImageManagerMaximumDimension) target.width = ratio * target.height;
    if (target.height == kImageManagerMaximumDimension) target.height = target.width / ratio;
    Size pixels{target.width * screenScale, target.height * screenScale};
    // The library fits an image into the size it is given; to fill the target, ask for the size the
    // asset covers it at.
    if (pixels.height > 0 && ratio > pixels.width / pixels.height)
        pixels.width = pixels.height * ratio;
    else if (ratio > 0)
        pixels.height = pixels.width / ratio;
    return {pixels, ImageDeliveryMode::opportunistic};
}

AssetsLoading::ImageStream AssetsLoader::loadImage(const PhotoAsset& asset, Size targetSize, bool isFullSize,
                                                   bool allowsDegraded) {
    return ImageStream(platform::guard(
        weak_from_this(), [asset, targetSize, isFullSize, allowsDegraded](
                              AssetsLoader& self, Observer<UIImage, Never> observer, Lifetime lifetime) {
            self.start(asset, targetSize, isFullSize, allowsDegraded, observer, lifetime);
        }));
}

AssetsLoading::ImageStream AssetsLoader::loadImage(const std::string& localIdentifier, Size targetSize,
                                                   bool isFullSize, bool allowsDegraded) {
    auto asset = imageManager()->asset(localIdentifier);
    if (!asset) return ImageStream::empty();
    return loadImage(*asset, targetSize, isFullSize, allowsDegraded);
}

void AssetsLoader::start(const PhotoAsset& asset, Size targetSize, bool isFullSize, bool allowsDegraded,
                         const Observer<UIImage, Never>& observer, const Lifetime& lifetime) {
    const auto asked = request(asset, targetSize, isFullSize, screenScale_);
    auto library = imageManager();
    // The handler runs on the library's queue, possibly twice (provisional, then final).
    const auto id = library->requestImage(
        asset, asked.pixelSize, asked.delivery,
        [observer, lifetime, allowsDegraded](std::optional<platform::gfx::Image> image, bool isDegraded) {
            if (lifetime.hasEnded() || (isDegraded && !allowsDegraded) || !image) return;
            observer.send(UIImage(std::move(*image)));
        });
    (void)lifetime.observeEnded([library, id] { library->cancelImageRequest(id); });
}

}  // namespace mirevan::MediaPicker
