#pragma once

#include <MirevanUIKit/BlurView.h>

#include <UI/Kit/Layout/ConstraintMaker.h>

#include <concepts>
#include <memory>

namespace mirevan {

// A blurred backdrop around one content view, inset by `contentInsets`: a blurred text badge when
// the content is a label. It takes its size from the content plus the insets.
template <std::derived_from<platform::ui::UIView> Content>
class BlurredContainerView : public BlurView {
public:
    BlurredContainerView(BlurStyle style, std::shared_ptr<Content> contentView)
        : BlurView(platform::gfx::Rect{}, std::move(style), 1), contentView_(std::move(contentView)) {
        addSubview(contentView_);
        const auto insets = contentInsets_;
        platform::ui::makeConstraints(*contentView_, [&](platform::ui::ConstraintMaker& make) {
            make.top().equalToSuperview().offset(insets.top);
            make.left().equalToSuperview().offset(insets.leading);
            make.bottom().equalToSuperview().offset(-insets.bottom);
            make.right().equalToSuperview().offset(-insets.trailing);
        });
    }

    const std::shared_ptr<Content>& contentView() const { return contentView_; }
    platform::gfx::EdgeInsets contentInsets() const { return contentInsets_; }

private:
    platform::gfx::EdgeInsets contentInsets_{8, 16, 8, 16};
    std::shared_ptr<Content> contentView_;
};

}  // namespace mirevan
