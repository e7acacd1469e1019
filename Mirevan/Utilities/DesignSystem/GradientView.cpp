#include <Mirevan/Utilities/DesignSystem/GradientView.h>

#include <UI/Kit/CAGradientLayer.h>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

GradientView::GradientView(gfx::Rect frame)
    : UIView(ui::CAGradientLayer::layer(), frame), colors(defaultColors()) {
    updateLayer();
}

std::vector<gfx::Color> GradientView::defaultColors() {
    return {gfx::Color::clear(), gfx::Color::hex(0x18202B)};
}

ui::CAGradientLayer& GradientView::gradientLayer() const {
    return static_cast<ui::CAGradientLayer&>(layer());
}

void GradientView::updateLayer() {
    auto& gradient = gradientLayer();
    switch (direction) {
        case GradientDirection::leftToRight:
            gradient.setStartPoint({0, 0});
            gradient.setEndPoint({1, 0});
            break;
        case GradientDirection::rightToLeft:
            gradient.setStartPoint({1, 0});
            gradient.setEndPoint({0, 0});
            break;
        case GradientDirection::topToBottom:
            gradient.setStartPoint({0, 0});
            gradient.setEndPoint({0, 1});
            break;
        case GradientDirection::bottomToTop:
            gradient.setStartPoint({0, 1});
            gradient.setEndPoint({0, 0});
            break;
    }
    gradient.setLocations(locations);
    gradient.setColors(colors);
}

void GradientView::setColors(std::optional<gfx::Color> first, std::optional<gfx::Color> second) {
    auto pair = defaultColors();
    double end = 1;
    if (colors.size() == 2) {
        pair = colors;
        if (locations && !locations->empty()) end = locations->back();
    }
    locations = std::vector<double>{0, end};
    updateLayer();
    colors = {first.value_or(pair[0]), second.value_or(pair[1])};
    updateLayer();
}

ui::UIView* GradientView::hitTest(gfx::Point point, const ui::UIEvent* event) {
    if (isPassGestures) return nullptr;
    return UIView::hitTest(point, event);
}

QZGradientView::QZGradientView(gfx::Rect frame) : UIView(ui::CAGradientLayer::layer(), frame) {}

ui::CAGradientLayer& QZGradientView::gradientLayer() const {
    return static_cast<ui::CAGradientLayer&>(layer());
}

void QZGradientView::setFirstColor(gfx::Color color) {
    firstColor_ = color;
    updateColors();
}

void QZGradientView::setSecondColor(gfx::Color color) {
    secondColor_ = color;
    updateColors();
}

void QZGradientView::updateColors() {
    gradientLayer().setColors({firstColor_, secondColor_});
}

}  // namespace mirevan
