#pragma once

#include <Media/PhotoLibrary.h>
#include <Reactive/Never.h>
#include <Reactive/SignalProducer.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <string>

namespace mirevan {

// Where a target size asks for the asset's own size: as a whole, or in one dimension (the other
// then follows the asset's aspect ratio).
inline constexpr double kImageManagerMaximumDimension = -1;
inline constexpr platform::gfx::Size kImageManagerMaximumSize{kImageManagerMaximumDimension,
                                                              kImageManagerMaximumDimension};

// Turns library photos into cold image streams: nothing happens until one is started, its values
// come on the library's queue (callers that touch views hop to main), it never completes or fails,
// and ending it cancels the request.
class AssetsLoading {
public:
    using ImageStream = platform::SignalProducer<platform::ui::UIImage, platform::Never>;
    virtual ~AssetsLoading() = default;
    // `targetSize` in points; `isFullSize` ignores it; `allowsDegraded` lets the quick provisional
    // image through before the final one.
    virtual ImageStream loadImage(const platform::media::PhotoAsset& asset, platform::gfx::Size targetSize,
                                  bool isFullSize, bool allowsDegraded) = 0;
    // Completes at once without a value when no asset has the identifier.
    virtual ImageStream loadImage(const std::string& localIdentifier, platform::gfx::Size targetSize,
                                  bool isFullSize, bool allowsDegraded) = 0;
};

namespace MediaPicker {

class AssetsLoader : public AssetsLoading, public std::enable_shared_from_this<AssetsLoader> {
public:
    // The sandbox's library unless one is given; `screenScale` turns points into pixels.
    explicit AssetsLoader(std::shared_ptr<platform::media::PhotoLibrary> library = nullptr,
                          double screenScale = 3);

    ImageStream loadImage(const platform::media::PhotoAsset& asset, platform::gfx::Size targetSize,
                          bool isFullSize, bool allowsDegraded) override;
    ImageStream loadImage(const std::string& localIdentifier, platform::gfx::Size targetSize, bool isFullSize,
                          bool allowsDegraded) override;

    // What a request asks the library for: none for the full size, else pixels that cover the target
    // (the asset fills it) with opportunistic delivery.
    struct Request {
        std::optional<platform::gfx::Size> pixelSize;
        platform::media::ImageDeliveryMode delivery;
    };
    static Request request(const platform::media::PhotoAsset& asset, platform::gfx::Size targetSize,
                           bool isFullSize, double screenScale);

private:
    const std::shared_ptr<platform::media::PhotoLibrary>& imageManager();
    void start(const platform::media::PhotoAsset& asset, platform::gfx::Size targetSize, bool isFullSize,
               bool allowsDegraded,
               const platform::Observer<platform::ui::UIImage, platform::Never>& observer,
               const platform::Lifetime& lifetime);

    std::shared_ptr<platform::media::PhotoLibrary> imageManager_;
    double screenScale_;
};

}  // namespace MediaPicker
}  // namespace mirevan
