#pragma once

#include <Mirevan/GeneralEntities/GeneralViews/BlurredButton.h>
#include <Mirevan/Utilities/DesignSystem/StyledLabel.h>

#include <functional>
#include <memory>
#include <optional>

namespace mirevan::DesignSystem::Components {

// The round blurred icon button of the app's own top bar: a back arrow or a cross. At least
// 34 × 34 points unless its image is larger; touches up to 5 points outside still hit it.
class NavigationButton : public BlurredButton {
public:
    enum class Style { closeBack, closeCross };

    NavigationButton();

    Style style() const { return style_; }
    // A different style loads its image; the same style changes nothing.
    void setStyle(Style style);

    void layoutSubviews() override;
    platform::gfx::Size intrinsicContentSize() const override;

private:
    void loadImage();

    Style style_ = Style::closeCross;
};

// The bar the app's navigation container puts above its top screen: a one-line centred title between
// an optional button on each side. Buttons stay hidden until the owner gives them an item.
class TopNavigationBar : public platform::ui::UIView {
public:
    struct ButtonItem {
        NavigationButton::Style style = NavigationButton::Style::closeCross;
        std::function<void()> action;
    };

    // The buttons sit `topInset` below the top of the bar's safe area, 5 points above its bottom.
    explicit TopNavigationBar(double topInset);

    const std::optional<ButtonItem>& leftButtonItem() const { return leftButtonItem_; }
    const std::optional<ButtonItem>& rightButtonItem() const { return rightButtonItem_; }
    void setLeftButtonItem(std::optional<ButtonItem> item);
    void setRightButtonItem(std::optional<ButtonItem> item);

    const std::shared_ptr<StyledUILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<NavigationButton>& leftButton() const { return leftButton_; }
    const std::shared_ptr<NavigationButton>& rightButton() const { return rightButton_; }

private:
    void setupViews(double topInset);
    // Shows the item on the button with exactly one tap action; none hides it.
    static void configureButton(const std::shared_ptr<NavigationButton>& button,
                                const std::optional<ButtonItem>& item);

    std::optional<ButtonItem> leftButtonItem_;
    std::optional<ButtonItem> rightButtonItem_;
    std::shared_ptr<StyledUILabel> titleLabel_;
    std::shared_ptr<NavigationButton> leftButton_;
    std::shared_ptr<NavigationButton> rightButton_;
};

}  // namespace mirevan::DesignSystem::Components
