#include <CommonUI/UnreadBadge.h>

#include <MirevanUIKit/CornerHighlight.h>

namespace mirevan {

namespace gfx = platform::gfx;

platform::ui::AnyView UnreadBadge::body() const {
    const auto light = gfx::Color::rgb(1.0, 250.0 / 255, 121.0 / 255);
    const auto deep = gfx::Color::rgb(239.0 / 255, 212.0 / 255, 69.0 / 255);
    return GradientBadge{gfx::Gradient::evenly({light, deep}), light.opacity(0.9)};
}

}  // namespace mirevan
