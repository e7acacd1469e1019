#pragma once

#include <CommonTypes/Resource.h>
#include <Core/Bundle.h>
#include <Core/URL.h>
#include <UI/ImageView.h>
#include <UI/Kit/UIControls.h>

#include <optional>
#include <string_view>

namespace mirevan {

// The image a resource holds: a path's file, a bundle's image of that name, or decoded bytes; none
// when nothing there is an image.
std::optional<platform::ui::UIImage> uiImage(const Resource& resource);

// The resource as an image view: a bundle's image is looked up by name, anything else decoded; an
// unusable resource shows an empty image.
platform::ui::Image image(const Resource& resource);

// The bundle's resource named by its full file name ("clip.mp4": name "clip", extension "mp4"); none
// for a name without a dot, the empty name, or a file the bundle lacks.
std::optional<platform::URL> urlForFileName(const platform::Bundle& bundle, std::string_view fileName);

}  // namespace mirevan
