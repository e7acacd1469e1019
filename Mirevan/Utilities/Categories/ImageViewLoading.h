#pragma once

#include <Core/URL.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

// Loads the image at a URL and answers once, on the main thread: the image, or nothing on failure.
// The app passes its image downloader's load here.
using ImageURLLoad = std::function<void(const platform::URL& url,
                                        std::function<void(std::optional<platform::ui::UIImage>)> done)>;

// Shows `placeholder` at once, then the image at `url` when it arrives, cross-fading over 0.5 s when
// `animate` is set; `completion` receives the image, or nothing when the load failed (the
// placeholder stays). A view reused for another URL drops the older load's answer, however late it
// comes, so a slow image never replaces a newer one; that older completion is not called. The view
// is held weakly while the image loads. Main thread only.
void setImageFromURL(const std::shared_ptr<platform::ui::UIImageView>& view, std::optional<platform::URL> url,
                     const ImageURLLoad& load,
                     std::optional<platform::ui::UIImage> placeholder = std::nullopt, bool animate = false,
                     std::function<void(std::optional<platform::ui::UIImage>)> completion = {});

// Sets the image, cross-fading over 0.5 s when `animated`; `completion` runs when it shows.
void setImage(platform::ui::UIImageView& view, std::optional<platform::ui::UIImage> image, bool animated,
              std::function<void()> completion = {});

}  // namespace mirevan
