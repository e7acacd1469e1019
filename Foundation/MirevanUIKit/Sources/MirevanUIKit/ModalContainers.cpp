#include <MirevanUIKit/ModalContainers.h>

#include <MirevanUIKit/Geometry.h>
#include <MirevanUIKit/Shapes.h>
#include <MirevanUIKit/StyleModifiers.h>
#include <MirevanUIKit/TransitionAnimation.h>

#include <UI/Gesture.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
}

ui::AnyView ModalBackground::body() const {
    return ui::Color(gfx::Color::black().opacity(isDimmed ? 0.7 : 0)) |
           ui::frame(ui::FlexibleFrame{.maxWidth = kUnbounded, .maxHeight = kUnbounded}) |
           ui::contentShape([](const ui::Rect& r) { return gfx::Path::rect(r); }) |
           ui::onTapGesture(onTapBackground) | ui::ignoresSafeArea() |
           transitionAnimation(TransitionAnimationConfig::opacity(0, 1, snappyEaseOut(0.6)));
}

ui::AnyView ModalContainerView::body() const {
    return ui::ZStack{ModalBackground{onTapBackground, dimmedBackground}, content};
}

ui::AnyView PopupContainerView::body() const {
    auto card = content | cornerRadiusStyle(UIRectCorner::allCorners(), false) |
                ui::frame(ui::FlexibleFrame{.maxHeight = 616}) | ui::padding(15) |
                transitionAnimation(TransitionAnimationConfig::offset({0, 35}, {0, 0}, lateEaseInOut(0.5)));
    return ModalContainerView(
        dimmedBackground, [] {}, card);
}

ui::Modifier detail::modalOverlay(std::optional<ui::AnyView> content, bool dimmedBackground,
                                  std::function<void()> onTapBackground, ui::Transition transition) {
    return ui::Modifier([=](ui::AnyView view) {
        ui::AnyView overlay =
            content ? ui::AnyView(ModalContainerView(dimmedBackground, onTapBackground, *content)) |
                          ui::transition(transition)
                    : ui::AnyView(ui::EmptyView{});
        return std::move(view) | ui::overlay(ui::AnyView(ui::ZStack{overlay}));
    });
}

}  // namespace mirevan
