#pragma once

#include <CommonTypes/Resource.h>
#include <Graphics/Image.h>

#include <functional>
#include <optional>

namespace mirevan {

// Decodes an animated WebP or GIF (or a still image, one frame) off the main thread, within the
// platform's decode limits, and hands the result to `completion` on the main thread; nothing for a
// missing file, a missing bundle resource, unreadable bytes or bytes past the limits.
struct AnimatedImageFactory {
    static void makeImage(Resource source,
                          std::function<void(std::optional<platform::gfx::AnimatedImage>)> completion);
};

// The bundle resource "<name>.webp".
Resource webpResource(std::string name, const platform::Bundle& bundle);

}  // namespace mirevan
