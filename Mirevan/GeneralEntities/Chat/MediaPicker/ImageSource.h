#pragma once

#include <Mirevan/Utilities/Categories/ImageViewLoading.h>

#include <Core/URL.h>
#include <UI/Kit/UIControls.h>

#include <optional>
#include <variant>

namespace mirevan {

// Where an image comes from: memory, or a URL with what shows until it arrives.
struct ImageSource {
    struct Local {
        platform::ui::UIImage image;
    };
    struct Remote {
        platform::URL url;
        std::optional<platform::ui::UIImage> placeholder;
    };
    std::variant<Local, Remote> value;

    static ImageSource local(platform::ui::UIImage image) { return {Local{std::move(image)}}; }
    static ImageSource remote(platform::URL url,
                              std::optional<platform::ui::UIImage> placeholder = std::nullopt) {
        return {Remote{std::move(url), std::move(placeholder)}};
    }
};

// Shows the source in the view: a local image at once; a remote one through `load`, cross-fading
// in over the placeholder (or over nothing). Main thread.
void setImage(const std::shared_ptr<platform::ui::UIImageView>& view, const ImageSource& source,
              const ImageURLLoad& load);

}  // namespace mirevan
