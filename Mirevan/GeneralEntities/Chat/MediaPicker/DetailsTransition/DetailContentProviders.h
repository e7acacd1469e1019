#pragma once

#include <Mirevan/GeneralEntities/Chat/MediaPicker/AssetsLoader.h>
#include <Mirevan/Utilities/Categories/ImageViewLoading.h>

#include <Core/URL.h>

#include <memory>
#include <string>

namespace mirevan {

// Gives the details screen its picture for the size it shows it in; every stream delivers on main.
class MediaPickerDetailContentProvider {
public:
    using ImageStream = AssetsLoading::ImageStream;
    virtual ~MediaPickerDetailContentProvider() = default;
    virtual ImageStream image(platform::gfx::Size fitting) = 0;
};

namespace MediaPicker {

// A library photo, provisional image first.
class DetailsAssetContentProvider final : public MediaPickerDetailContentProvider {
public:
    DetailsAssetContentProvider(std::shared_ptr<AssetsLoading> assetsLoader,
                                platform::media::PhotoAsset asset)
        : assetsLoader_(std::move(assetsLoader)), asset_(std::move(asset)) {}
    ImageStream image(platform::gfx::Size fitting) override;

private:
    const std::shared_ptr<AssetsLoading> assetsLoader_;
    const platform::media::PhotoAsset asset_;
};

// A library photo by its local identifier.
class DetailsLocalAssetContentProvider final : public MediaPickerDetailContentProvider {
public:
    DetailsLocalAssetContentProvider(std::shared_ptr<AssetsLoading> assetsLoader, std::string localAssetId)
        : assetsLoader_(std::move(assetsLoader)), localAssetId_(std::move(localAssetId)) {}
    ImageStream image(platform::gfx::Size fitting) override;

private:
    const std::shared_ptr<AssetsLoading> assetsLoader_;
    const std::string localAssetId_;
};

// An image in memory: one value, then completion; the size is ignored.
class DetailsImageContentProvider final : public MediaPickerDetailContentProvider {
public:
    explicit DetailsImageContentProvider(platform::ui::UIImage image) : image_(std::move(image)) {}
    ImageStream image(platform::gfx::Size fitting) override;

private:
    const platform::ui::UIImage image_;
};

// A remote image through the app's image downloader: the image, then completion; nothing when the
// provider is gone by the time the stream starts or the stream ended before the image came.
class DetailsURLContentProvider final : public MediaPickerDetailContentProvider,
                                        public std::enable_shared_from_this<DetailsURLContentProvider> {
public:
    DetailsURLContentProvider(ImageURLLoad imageLoader, platform::URL imageURL)
        : imageLoader_(std::move(imageLoader)), imageURL_(std::move(imageURL)) {}
    ImageStream image(platform::gfx::Size fitting) override;

private:
    const ImageURLLoad imageLoader_;
    const platform::URL imageURL_;
};

}  // namespace MediaPicker
}  // namespace mirevan
