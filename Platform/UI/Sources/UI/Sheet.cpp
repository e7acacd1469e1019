#include <UI/Sheet.h>

#include <UI/Animation.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/Transition.h>

#include <limits>

namespace platform::ui {

namespace {
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
constexpr double kTopGap = 10;  // the window shows above the sheet
}  // namespace

Modifier detail::sheet(std::optional<ViewId> identity, std::function<AnyView()> content,
                       std::function<void()> dismiss) {
    return Modifier([=](AnyView view) {
        AnyView layer = EmptyView{};
        if (identity) {
            auto card =
                content() | environment<DismissActionKey>(dismiss) |
                frame(FlexibleFrame{
                    .maxWidth = kUnbounded, .maxHeight = kUnbounded, .alignment = Alignment::top()}) |
                background(Color(gfx::Color::white()) | ignoresSafeArea(SafeAreaRegions::all, Edge::bottom)) |
                clipShape([](const Rect& r) {
                    gfx::RectangleCornerRadii radii;
                    radii.topLeading = radii.topTrailing = 10;
                    return gfx::Path::roundedRect(r, radii, gfx::RoundedCornerStyle::continuous);
                }) |
                padding(EdgeInsets{kTopGap, 0, 0, 0});
            layer = AnyView(ZStack{Color(gfx::Color::black().opacity(0.4)) | ignoresSafeArea(), card}) |
                    transition(Transition::move(Edge::bottom).animation(Animation::easeInOut(0.35))) |
                    id(*identity);
        }
        return std::move(view) | overlay(AnyView(ZStack{layer}));
    });
}

}  // namespace platform::ui
