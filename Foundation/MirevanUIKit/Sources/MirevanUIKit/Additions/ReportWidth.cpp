#include <MirevanUIKit/Additions/ReportWidth.h>

#include <UI/GeometryReader.h>
#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>

namespace mirevan {

namespace ui = platform::ui;

namespace {

ui::Modifier reportDimension(std::function<void(double)> action, double ui::Size::*dimension) {
    return ui::background(ui::GeometryReader([action, dimension](const ui::GeometryProxy& proxy) {
        return ui::Color::clear() |
               ui::onChange<double>(
                   proxy.size.*dimension, [action](const double&, const double& now) { action(now); }, true);
    }));
}

}  // namespace

ui::Modifier reportWidth(std::function<void(double)> action) {
    return reportDimension(std::move(action), &ui::Size::width);
}

ui::Modifier reportHeight(std::function<void(double)> action) {
    return reportDimension(std::move(action), &ui::Size::height);
}

}  // namespace mirevan
