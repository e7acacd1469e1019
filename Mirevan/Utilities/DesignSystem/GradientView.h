#pragma once

#include <Graphics/Color.h>
#include <UI/Kit/UIView.h>

#include <optional>

namespace platform::ui {
class CAGradientLayer;
}

namespace mirevan {

enum class GradientDirection { leftToRight, rightToLeft, topToBottom, bottomToTop };

// A view filled with a two-colour linear gradient in a direction.
class GradientView : public platform::ui::UIView {
public:
    explicit GradientView(platform::gfx::Rect frame = {});

    GradientDirection direction() const { return direction_; }
    void setDirection(GradientDirection direction);
    // A missing colour keeps the current one.
    void setColors(std::optional<platform::gfx::Color> first, std::optional<platform::gfx::Color> second);

    platform::ui::CAGradientLayer& gradientLayer() const;

private:
    GradientDirection direction_ = GradientDirection::topToBottom;
    platform::gfx::Color first_ = platform::gfx::Color::clear();
    platform::gfx::Color second_ = platform::gfx::Color::clear();
};

}  // namespace mirevan
