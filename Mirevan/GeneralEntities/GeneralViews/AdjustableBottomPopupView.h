#pragma once

#include <UI/Kit/Layout/UIStackView.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIScrollView.h>

#include <functional>
#include <memory>

namespace mirevan {

class BlurredCloseButton;

// A white bottom panel with rounded top corners that is as tall as its content: a close cross, the
// owner's views in a vertical stack inside a scroll view, and a titled header that fades in once the
// content has scrolled up. When the owner's constraints give it less room, the content scrolls. The
// owner places it, fills `stackView()`, titles `headerLabel()` and hears the cross through
// `closeBlock`. Main thread only.
class AdjustableBottomPopupView : public platform::ui::UIView, public platform::ui::UIScrollViewDelegate {
public:
    static constexpr double kCornerRadius = 16;
    static constexpr double kHeaderTopInset = 16;
    // The panel wants kContentTop + content + kContentBottomInset.
    static constexpr double kContentTop = 36;
    static constexpr double kContentBottomInset = 32;

    static std::shared_ptr<AdjustableBottomPopupView> make(platform::gfx::Rect frame = {});
    ~AdjustableBottomPopupView() override;

    const std::shared_ptr<platform::ui::UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<platform::ui::UIStackView>& stackView() const { return stackView_; }
    const std::shared_ptr<platform::ui::UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<platform::ui::UILabel>& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<BlurredCloseButton>& closeButton() const { return closeButton_; }

    std::function<void()> closeBlock;

    void layoutSubviews() override;
    // The header's opacity follows the offset: 0 up to 10, 1 past 34, a ramp between.
    void scrollViewDidScroll(platform::ui::UIScrollView& scrollView) override;

private:
    explicit AdjustableBottomPopupView(platform::gfx::Rect frame);
    void build();

    std::shared_ptr<platform::ui::UIScrollView> scrollView_;
    std::shared_ptr<platform::ui::UIStackView> stackView_;
    std::shared_ptr<platform::ui::UIView> headerView_;
    std::shared_ptr<platform::ui::UILabel> headerLabel_;
    std::shared_ptr<BlurredCloseButton> closeButton_;
};

}  // namespace mirevan
