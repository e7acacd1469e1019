#pragma once

#include <Core/URL.h>
#include <UI/Kit/Layout/LayoutConstraint.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {
class SpinnerView;
}

namespace mirevan::Chat::DialogMessage {

// The preview of a link under a message's text: a 110-point-high picture (a spinner on grey while it
// loads, a play icon over a loaded video picture), then the title and the description. The view
// ends at the last of them that shows something.
class MediaPreviewView final : public platform::ui::UIView {
public:
    static constexpr double kImageHeight = 110;

    struct ViewModel {
        platform::URL mediaURL;
        std::optional<platform::ui::UIImage> image;
        std::string title;
        std::string description;
        bool showPlayImage = false;
        friend bool operator==(const ViewModel&, const ViewModel&) = default;
    };

    // `availableWidth`: the picture's width (the text's width in a bubble).
    explicit MediaPreviewView(double availableWidth);

    void configure(const ViewModel& model);
    const std::optional<platform::URL>& mediaURL() const { return mediaURL_; }

    platform::ui::UIImageView& imageView() const { return *imageView_; }
    SpinnerView& spinnerView() const { return *spinnerView_; }
    platform::ui::UIImageView& playImageView() const { return *playImageView_; }
    platform::ui::UILabel& titleLabel() const { return *titleLabel_; }
    platform::ui::UILabel& descriptionLabel() const { return *descriptionLabel_; }

private:
    void setupLayout();

    std::optional<platform::URL> mediaURL_;
    double availableWidth_;
    std::shared_ptr<platform::ui::UIImageView> imageView_;
    std::shared_ptr<SpinnerView> spinnerView_;
    std::shared_ptr<platform::ui::UIImageView> playImageView_;
    std::shared_ptr<platform::ui::UILabel> titleLabel_;
    std::shared_ptr<platform::ui::UILabel> descriptionLabel_;
    platform::ui::LayoutConstraintPtr bottomConstraint_;
    // Hold an empty label at no height.
    platform::ui::LayoutConstraintPtr titleCollapsed_;
    platform::ui::LayoutConstraintPtr descriptionCollapsed_;
};

}  // namespace mirevan::Chat::DialogMessage
