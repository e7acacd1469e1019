#pragma once

#include <UI/Kit/UIControls.h>

#include <functional>
#include <memory>

namespace mirevan {

// The top bar of the older saved-item screens: a centred title over a subtitle, a left and a right
// button calling blocks. The view's tint colours the buttons and the title; the subtitle has its own
// colour. The content hangs from the bar's bottom edge; the owner chooses the bar's height.
class SubtitledHeaderView : public platform::ui::UIView {
public:
    explicit SubtitledHeaderView(platform::gfx::Rect frame = {});

    // Read by `makeConstraints()`: a change moves nothing until it runs again.
    double leftButtonOffset = 6;
    double rightButtonOffset = 16;
    double bottomContentOffset = 10;
    // Read by `applyTintColors()`.
    platform::gfx::Color subtitleColor = platform::gfx::Color::black().opacity(0.4);
    std::function<void()> leftButtonBlock;
    std::function<void()> rightButtonBlock;
    platform::gfx::Color defaultTintColor = platform::gfx::Color::black();

    const std::shared_ptr<platform::ui::UIButton>& leftButton() const { return leftButton_; }
    const std::shared_ptr<platform::ui::UIButton>& rightButton() const { return rightButton_; }
    const std::shared_ptr<platform::ui::UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::UILabel>& subtitleLabel() const { return subtitleLabel_; }

    // A new tint recolours the parts.
    void tintColorDidChange() override { applyTintColors(); }
    virtual void applyTintColors();
    virtual void makeConstraints();

private:
    std::shared_ptr<platform::ui::UIButton> leftButton_;
    std::shared_ptr<platform::ui::UIButton> rightButton_;
    std::shared_ptr<platform::ui::UILabel> titleLabel_;
    std::shared_ptr<platform::ui::UILabel> subtitleLabel_;
};

}  // namespace mirevan
