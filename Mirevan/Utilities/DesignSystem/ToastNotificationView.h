#pragma once

#include <UI/Kit/UIControls.h>

#include <memory>
#include <optional>
#include <string>

namespace mirevan {

// The look of a short confirmation or error on screens built on views: a black rounded card with a
// soft shadow, an optional small image at the left and light text on as many lines as it needs. Its
// height is the text's plus 26; it is never wider than the screen less 40. Only the view: its
// presenter places, shows and hides it.
class ToastNotificationView : public platform::ui::UIView {
public:
    ToastNotificationView(const std::string& text, std::optional<platform::ui::UIImage> image);

    const std::shared_ptr<platform::ui::UILabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<platform::ui::UIImageView>& imageView() const { return imageView_; }

    // Wraps the text at the width the card was given, so a long text grows the card downwards.
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ui::UILabel> textLabel_;
    std::shared_ptr<platform::ui::UIImageView> imageView_;
};

}  // namespace mirevan
