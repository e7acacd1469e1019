#pragma once

#include <CommonTypes/AsyncValue.h>
#include <CommonTypes/Resource.h>
#include <Core/Bundle.h>
#include <Core/URL.h>
#include <Runtime/Error.h>
#include <Runtime/Sleep.h>
#include <UI/ImageView.h>
#include <UI/Kit/UIControls.h>
#include <UI/Modifiers.h>

#include <optional>
#include <string_view>

namespace mirevan {

// The image a resource holds: a path's file, a bundle's image of that name, or decoded bytes; none
// when nothing there is an image.
std::optional<platform::ui::UIImage> uiImage(const Resource& resource);

// The resource as an image view: a bundle's image is looked up by name, anything else decoded; an
// unusable resource shows an empty image.
platform::ui::Image image(const Resource& resource);

// A resource that holds no image, reported by the asynchronous load.
class ResourceImageLoadError : public platform::Error {
public:
    ResourceImageLoadError() : platform::Error("The resource cannot be turned into an image") {}
};

// The resource's image, loaded off the caller's thread each time it is read (nothing is cached);
// identified by the resource. Fails with `ResourceImageLoadError`.
AsyncValue<platform::ui::UIImage> asyncImage(const Resource& resource);

// The image stretched to the space offered, then kept at its own aspect ratio by `mode`.
platform::ui::AnyView resizable(platform::ui::Image image, platform::ui::ContentMode mode);

// For previews: the value read after a wait on the platform clock, identified by the value; the
// synchronous value passes through only when asked.
template <class V>
AsyncValue<V> delayed(const AsyncValue<V>& value, double seconds, bool passesSyncValue = false) {
    auto wait = [](AsyncValue<V> source, double s) -> platform::Task<V> {
        co_await platform::sleep(s);
        co_return co_await source.value();
    };
    typename AsyncValue<V>::SyncProducer sync;
    if (passesSyncValue) sync = [value] { return value.syncValue(); };
    return AsyncValue<V>(
        value, [value, seconds, wait] { return wait(value, seconds); }, std::move(sync));
}

// The bundle's resource named by its full file name ("clip.mp4": name "clip", extension "mp4"); none
// for a name without a dot, the empty name, or a file the bundle lacks.
std::optional<platform::URL> urlForFileName(const platform::Bundle& bundle, std::string_view fileName);

}  // namespace mirevan
