#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <UI/Kit/CAGradientLayer.h>

namespace mirevan {

GradientView::GradientView(platform::gfx::Rect frame)
    : UIView(platform::ui::CAGradientLayer::layer(), frame) {
    setDirection(direction_);
    gradientLayer().setLocations(std::vector<double>{0, 1});
}

platform::ui::CAGradientLayer& GradientView::gradientLayer() const {
    return static_cast<platform::ui::CAGradientLayer&>(layer());
}

void GradientView::setDirection(GradientDirection direction) {
    direction_ = direction;
    using platform::gfx::Point;
    auto& gradient = gradientLayer();
    switch (direction) {
        case GradientDirection::leftToRight:
            gradient.setStartPoint(Point{0, 0.5});
            gradient.setEndPoint(Point{1, 0.5});
            break;
        case GradientDirection::rightToLeft:
            gradient.setStartPoint(Point{1, 0.5});
            gradient.setEndPoint(Point{0, 0.5});
            break;
        case GradientDirection::topToBottom:
            gradient.setStartPoint(Point{0.5, 0});
            gradient.setEndPoint(Point{0.5, 1});
            break;
        case GradientDirection::bottomToTop:
            gradient.setStartPoint(Point{0.5, 1});
            gradient.setEndPoint(Point{0.5, 0});
            break;
    }
}

void GradientView::setColors(std::optional<platform::gfx::Color> first,
                             std::optional<platform::gfx::Color> second) {
    if (first) first_ = *first;
    if (second) second_ = *second;
    gradientLayer().setColors({first_, second_});
}

}  // namespace mirevan
