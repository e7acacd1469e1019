#include <MirevanUIKit/BlurStyle.h>

#include <algorithm>

namespace mirevan {

namespace gfx = platform::gfx;
using Reduced = BlurStyle::ReducedTransparencyStyle;

Reduced Reduced::gradient(const std::vector<gfx::Color>& colors, gfx::Point startPoint, gfx::Point endPoint) {
    Gradient g{{}, startPoint, endPoint};
    double last = double(std::max<std::size_t>(colors.size(), 2) - 1);
    for (std::size_t i = 0; i < colors.size(); ++i) g.stops.push_back({double(i) / last, colors[i]});
    return {g};
}

namespace {
gfx::Color whiteLevel(double white, double alpha) {
    return {white, white, white, alpha};
}
}  // namespace

BlurStyle BlurStyle::defaultStyle() {
    return defaultStyle(Reduced::blurDefault(Effect::systemUltraThinMaterialDark));
}
BlurStyle BlurStyle::defaultStyle(Reduced reduced) {
    return {Effect::light, gfx::Color::black().opacity(0.35), std::move(reduced), ColorScheme::dark};
}
BlurStyle BlurStyle::light() {
    return light(Reduced::color(whiteLevel(0.9, 0.98)));
}
BlurStyle BlurStyle::light(Reduced reduced) {
    return {Effect::systemMaterialLight, std::nullopt, std::move(reduced), ColorScheme::light};
}
BlurStyle BlurStyle::dark() {
    return dark(Reduced::color(whiteLevel(0.35, 0.98)));
}
BlurStyle BlurStyle::dark(Reduced reduced) {
    return {Effect::systemUltraThinMaterialDark, std::nullopt, std::move(reduced), ColorScheme::dark};
}

}  // namespace mirevan
