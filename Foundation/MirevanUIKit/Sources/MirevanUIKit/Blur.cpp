#include <MirevanUIKit/Blur.h>

#include <MirevanUIKit/BlurView.h>
#include <MirevanUIKit/Spinner.h>

#include <UI/Kit/Hosting.h>
#include <UI/Modifiers.h>

#include <cmath>

namespace mirevan {

namespace ui = platform::ui;

ui::AnyView Blur::body() const {
    // It takes the space it is offered, like any surface without a size of its own.
    auto fill = [](std::optional<double> length) {
        return length && std::isfinite(*length) ? *length : 10.0;
    };
    return ui::ViewRepresentable(
        [style = style] { return std::make_shared<BlurView>(platform::gfx::Rect{}, style, 1.0); },
        [style = style](ui::UIView& view) { static_cast<BlurView&>(view).setStyle(style); },
        [fill](ui::ProposedSize proposal, ui::UIView&) -> std::optional<ui::Size> {
            return ui::Size{fill(proposal.width), fill(proposal.height)};
        });
}

ui::AnyView BlurLoadingView::body() const {
    return Blur{style} | ui::ignoresSafeArea() |
           ui::overlay(Spinner(Spinner::Style::light, Spinner::Size::small()), ui::Alignment::center());
}

}  // namespace mirevan
