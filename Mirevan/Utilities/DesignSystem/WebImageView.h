#pragma once

#include <Core/URL.h>
#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan {

class ShimmerView;

// An image view showing the image at a URL, shimmering while it waits. A newer URL owns the view:
// older answers are dropped however late they come. A failed load stops the shimmer and leaves the
// view empty.
class WebImageView : public platform::ui::UIImageView {
public:
    // Loads the image at a URL and answers once, on the main thread (possibly at once, from a memory
    // cache): the image, or nothing when the load failed. The app passes its image downloader's load.
    using ImageLoad = std::function<void(const platform::URL& url,
                                         std::function<void(std::optional<platform::ui::UIImage>)> done)>;

    explicit WebImageView(ImageLoad imageLoader, platform::gfx::Rect frame = {});

    const std::optional<platform::URL>& imageURL() const { return imageURL_; }
    const std::shared_ptr<ShimmerView>& loadingView() const { return loadingView_; }

    void load(const platform::URL& url, bool showsLoading);
    void setLoadingVisible(bool visible, bool animated);

private:
    void answered(const platform::URL& url, std::optional<platform::ui::UIImage> image);

    std::shared_ptr<ShimmerView> loadingView_;
    ImageLoad imageLoader_;
    std::optional<platform::URL> imageURL_;
};

}  // namespace mirevan
