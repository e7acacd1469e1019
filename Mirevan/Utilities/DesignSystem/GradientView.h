#pragma once

#include <Graphics/Color.h>
#include <UI/Kit/UIView.h>

#include <optional>
#include <vector>

namespace platform::ui {
class CAGradientLayer;
}

namespace mirevan {

enum class GradientDirection { leftToRight, rightToLeft, topToBottom, bottomToTop };

// A view whose own layer is a linear gradient, so the gradient fills it at any size. The fields have
// no observers: change them, then call `updateLayer()` (or use `setColors`, which does).
class GradientView : public platform::ui::UIView {
public:
    explicit GradientView(platform::gfx::Rect frame = {});

    // The view and its subviews never take touches: they reach what lies behind.
    bool isPassGestures = false;
    GradientDirection direction = GradientDirection::topToBottom;
    // Transparent black over 0x18202B unless set.
    std::vector<platform::gfx::Color> colors;
    // Stop locations; none spreads the colours evenly.
    std::optional<std::vector<double>> locations = std::vector<double>{0, 1};

    void updateLayer();
    // A two-colour gradient from 0 to the current end location; a missing colour keeps the current
    // one of a two-colour gradient, or the default of any other.
    void setColors(std::optional<platform::gfx::Color> first, std::optional<platform::gfx::Color> second);

    platform::ui::CAGradientLayer& gradientLayer() const;
    platform::ui::UIView* hitTest(platform::gfx::Point point, const platform::ui::UIEvent* event) override;

    static std::vector<platform::gfx::Color> defaultColors();
};

// The older screens' two-colour vertical gradient, from `firstColor` at the top to `secondColor` at
// the bottom; transparent until a colour is set.
class QZGradientView : public platform::ui::UIView {
public:
    explicit QZGradientView(platform::gfx::Rect frame = {});

    platform::gfx::Color firstColor() const { return firstColor_; }
    void setFirstColor(platform::gfx::Color color);
    platform::gfx::Color secondColor() const { return secondColor_; }
    void setSecondColor(platform::gfx::Color color);
    void updateColors();

    platform::ui::CAGradientLayer& gradientLayer() const;

private:
    platform::gfx::Color firstColor_ = platform::gfx::Color::clear();
    platform::gfx::Color secondColor_ = platform::gfx::Color::clear();
};

}  // namespace mirevan
