#include <Mirevan/GeneralEntities/Chat/MediaPicker/DetailsTransition/DetailContentProviders.h>

#include <Reactive/Scheduler.h>
#include <Runtime/Guard.h>

namespace mirevan::MediaPicker {

using ImageStream = MediaPickerDetailContentProvider::ImageStream;
using platform::ui::UIImage;

// The library answers on its own queue; the details screen sets views with what arrives.
ImageStream DetailsAssetContentProvider::image(platform::gfx::Size fitting) {
    return assetsLoader_->loadImage(asset_, fitting, false, true).observeOn(platform::Scheduler::main());
}

ImageStream DetailsLocalAssetContentProvider::image(platform::gfx::Size fitting) {
    return assetsLoader_->loadImage(localAssetId_, fitting, false, true)
        .observeOn(platform::Scheduler::main());
}

ImageStream DetailsImageContentProvider::image(platform::gfx::Size) {
    return ImageStream::value(image_).observeOn(platform::Scheduler::main());
}

ImageStream DetailsURLContentProvider::image(platform::gfx::Size) {
    return ImageStream(
               platform::guard(
                   weak_from_this(),
                   [](DetailsURLContentProvider& self, platform::Observer<UIImage, platform::Never> observer,
                      platform::Lifetime lifetime) {
                       self.imageLoader_(self.imageURL_, [observer, lifetime](std::optional<UIImage> image) {
                           if (lifetime.hasEnded() || !image) return;
                           observer.send(std::move(*image));
                           observer.sendCompleted();
                       });
                   }))
        .observeOn(platform::Scheduler::main());
}

}  // namespace mirevan::MediaPicker
