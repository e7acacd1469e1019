#pragma once

#include <Graphics/Rect.h>
#include <UI/Kit/Layout/LayoutConstraint.h>
#include <UI/Kit/UIControls.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {
class ChatMessageCellContentDelegate;
class SpinnerView;
}  // namespace mirevan

namespace mirevan::Chat::DialogMessage {

// The inside of a photo bubble: the picture at its display size, cropped to fill with 16-point
// corners, 2 points inside the bubble; a spinner while there is no picture yet.
class ImageContentView final : public platform::ui::UIView {
public:
    struct ViewModel {
        std::optional<platform::ui::UIImage> image;
        platform::gfx::Size size;
        std::string messageID;
        friend bool operator==(const ViewModel&, const ViewModel&) = default;
    };

    ImageContentView();

    void configure(const ViewModel& model);
    const std::optional<ViewModel>& viewModel() const { return viewModel_; }

    // Held weakly; the gestures reach it through a slot of their own, never through the view.
    void setDelegate(std::weak_ptr<ChatMessageCellContentDelegate> delegate) {
        *delegate_ = std::move(delegate);
    }

    platform::ui::UIImageView& imageView() const { return *imageView_; }
    SpinnerView& spinnerView() const { return *spinnerView_; }

private:
    void setupLayout();

    std::shared_ptr<std::weak_ptr<ChatMessageCellContentDelegate>> delegate_;
    std::optional<ViewModel> viewModel_;
    std::shared_ptr<platform::ui::UIImageView> imageView_;
    std::shared_ptr<SpinnerView> spinnerView_;
    platform::ui::LayoutConstraintPtr widthConstraint_;
    platform::ui::LayoutConstraintPtr heightConstraint_;
};

}  // namespace mirevan::Chat::DialogMessage
