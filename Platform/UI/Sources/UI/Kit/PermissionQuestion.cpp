#include <UI/Kit/PermissionQuestion.h>

#include <UI/Kit/UIControls.h>

namespace platform::ui {

std::shared_ptr<UIView> PermissionQuestion::make(gfx::Rect windowBounds, const std::string& question,
                                                 double questionHeight, const std::string& identifier,
                                                 std::function<void(bool)> answer) {
    constexpr double kPanelWidth = 270, kButtonHeight = 44;
    auto dim = std::make_shared<UIView>(windowBounds);
    dim->setBackgroundColor(gfx::Color::rgb(0, 0, 0, 0.4));
    dim->autoresizingMask = UIViewAutoresizing::flexibleWidth | UIViewAutoresizing::flexibleHeight;
    dim->setAccessibilityIdentifier(identifier);

    const double panelHeight = questionHeight + kButtonHeight;
    auto panel = std::make_shared<UIView>(gfx::Rect{(windowBounds.size.width - kPanelWidth) / 2,
                                                    (windowBounds.size.height - panelHeight) / 2, kPanelWidth,
                                                    panelHeight});
    panel->setBackgroundColor(gfx::Color::rgb(0.95, 0.95, 0.95, 1));
    panel->layer().setCornerRadius(14);
    panel->setClipsToBounds(true);
    dim->addSubview(panel);

    auto title = std::make_shared<UILabel>(gfx::Rect{16, 0, kPanelWidth - 32, questionHeight});
    title->setText(question);
    title->setFont(gfx::Font::system(17, gfx::FontWeight::semibold));
    title->setTextAlignment(NSTextAlignment::center);
    title->setNumberOfLines(0);
    panel->addSubview(title);

    const gfx::Color hairline = gfx::Color::rgb(0.24, 0.24, 0.26, 0.29);
    auto separator = std::make_shared<UIView>(gfx::Rect{0, questionHeight, kPanelWidth, 0.5});
    separator->setBackgroundColor(hairline);
    panel->addSubview(separator);
    auto divider = std::make_shared<UIView>(gfx::Rect{kPanelWidth / 2, questionHeight, 0.5, kButtonHeight});
    divider->setBackgroundColor(hairline);
    panel->addSubview(divider);

    auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
    for (bool allows : {false, true}) {
        const char* text = allows ? kAllowTitle : kDontAllowTitle;
        auto button = std::make_shared<UIButton>(
            gfx::Rect{allows ? kPanelWidth / 2 : 0, questionHeight, kPanelWidth / 2, kButtonHeight});
        button->setTitle(text);
        button->setTitleColor(gfx::Color::hex(0x007AFF));
        button->titleLabel()->setFont(
            gfx::Font::system(17, allows ? gfx::FontWeight::semibold : gfx::FontWeight::regular));
        button->setAccessibilityIdentifier(identifier + "-" + text);
        button->addTarget(UIControlEvents::touchUpInside, [shared, allows](UIControl&) {
            if (*shared) (*shared)(allows);
        });
        panel->addSubview(button);
    }
    return dim;
}

}  // namespace platform::ui
