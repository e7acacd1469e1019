#include <ChatUI/AdvancedAIHint.h>

#include <ChatUI/AdvancedAIWidget.h>
#include <ChatUI/Bundle+ChatUI.h>
#include <ChatUI/ChatHapticEvents.h>
#include <ChatUI/Resource.h>
#include <ChatUI/Strings.h>
#include <ChatUI/Theme.h>

#include <Analytics/Analytics.h>
#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/ItemsFrames.h>
#include <MirevanUIKit/ResourceImages.h>
#include <MirevanUIKit/StyleModifiers.h>

#include <UI/Gesture.h>
#include <UI/Lifecycle.h>
#include <UI/UI.h>

#include <limits>
#include <numbers>

namespace mirevan::ChatUI {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using Frames = ItemsFrameAnchorsPreference<AdvancedAIHintItem>::Value;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const gfx::Color kHighlight = gfx::Color::rgb255(252, 255, 86);

ui::Transition layerTransition() {
    return ui::Transition::asymmetric(
        ui::Transition::opacity().animation(ui::Animation::timingCurve(0.5, 0, 0.7, 0, 1)),
        ui::Transition::opacity().animation(ui::Animation::timingCurve(0.5, 0, 0.7, 0, 0.3)));
}

ui::AnyView hintText(std::string text, gfx::TextAlignment alignment, ui::Alignment frameAlignment) {
    using namespace ui;
    return Text(std::move(text)) | fontStyle(FontFactory::FontType::panagram, 14, 18) |
           foregroundColorStyle(gfx::Color::white()) | lineLimit(2) | multilineTextAlignment(alignment) |
           frame(FlexibleFrame{.maxWidth = kInfinity, .alignment = frameAlignment}) |
           transition(
               Transition::opacity().animation(Animation::timingCurve(0.5, 0, 0.7, 0, 0.5).delay(0.5))) |
           accessibilityIdentifier("advancedAIHint.text");
}

// Three chevrons that slide in one after another.
ui::AnyView arrow(bool pointsLeft) {
    using namespace ui;
    struct Chevron {
        const char* name;
        double offset;
    };
    std::vector<AnyView> layers;
    for (Chevron c :
         {Chevron{"tutorial_arrow_3", -10}, Chevron{"tutorial_arrow_2", 0}, Chevron{"tutorial_arrow_1", 10}})
        layers.push_back(Image::named(c.name, bundle()).renderingMode(ImageRenderingMode::template_) |
                         foregroundColor(gfx::Color::white()) | offset(c.offset, 0));
    AnyView view =
        ZStack(Alignment::center(), layers) | frame(36, 21) | accessibilityIdentifier("advancedAIHint.arrow");
    return pointsLeft ? view | rotationEffect(std::numbers::pi) : view;
}

struct AdvancedAIHintView {
    ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    ui::ObservedObject<AdvancedAIHintViewModel> viewModel;
    Frames itemFrames;
    bool isRedesign = false;

    ui::AnyView body() const {
        using namespace ui;
        auto model = viewModel.get();
        const auto state = model->advancedAIHintState();
        if (!state) return EmptyView{};
        const bool showToggle = state->toggle && itemFrames.count(AdvancedAIHintItem::advancedAIToggle);
        const bool showPrompts = state->prompts && itemFrames.count(AdvancedAIHintItem::promptsButton);
        if (!showToggle && !showPrompts) return EmptyView{};
        const gfx::Color blue = Theme::AdvancedAIWidget::Colors::hintBackground();
        gfx::LinearGradient gradient{gfx::Gradient::evenly(
            {blue.opacity(showToggle ? 1 : 0), blue.opacity(0.7), blue.opacity(showPrompts ? 1 : 0)})};
        std::vector<AnyView> layers{AnyView(LinearGradientView(gradient)) |
                                    accessibilityIdentifier("advancedAIHint")};
        if (showToggle && model->advancedAIWidgetViewModel()) layers.push_back(toggleLayer(*state));
        if (showPrompts) layers.push_back(promptsLayer(*state));
        auto close = state->onClose;
        auto haptic = playHaptic.get();
        return ZStack(Alignment::center(), layers) | ignoresSafeArea() |
               contentShape([](const gfx::Rect& r) { return gfx::Path::rect(r); }) | onTapGesture([close] {
                   if (close) close();
               }) |
               onAppear([haptic] { haptic(AdvancedAIHaptics::hintShown()); });
    }

    ui::AnyView toggleLayer(const AdvancedAIHintState& state) const {
        using namespace ui;
        auto anchor = itemFrames.at(AdvancedAIHintItem::advancedAIToggle);
        auto widget = viewModel.get()->advancedAIWidgetViewModel();
        auto select = state.toggle->onSelect;
        return GeometryReader([anchor, widget, select](const GeometryProxy& proxy) -> AnyView {
                   const Rect r = resolve(proxy, anchor);
                   gfx::Shadow glow;
                   glow.color = kHighlight;
                   glow.radius = 5;
                   AnyView copy = AnyView(AdvancedAIWidget(widget)) | shadow(glow) |
                                  highPriorityGesture(std::make_shared<TapGesture>(1,
                                                                                   [select] {
                                                                                       if (select) select();
                                                                                   })) |
                                  accessibilityIdentifier("advancedAIHint.toggle");
                   return AnyView(HStack(VerticalAlignment::center, 20.0,
                                         {hintText(Strings::AdvancedAI::tutorialMessage(),
                                                   gfx::TextAlignment::trailing, Alignment::trailing()),
                                          arrow(false), copy}) |
                                  frame(r.maxX(), std::nullopt) | position(r.maxX() / 2, r.midY()));
               }) |
               transition(layerTransition()) | onAppear([] { Analytics::track("Advanced AI hint shown"); });
    }

    ui::AnyView promptsLayer(const AdvancedAIHintState& state) const {
        using namespace ui;
        auto anchor = itemFrames.at(AdvancedAIHintItem::promptsButton);
        auto select = state.prompts->onSelect;
        const bool redesign = isRedesign;
        return GeometryReader([anchor, select, redesign](const GeometryProxy& proxy) -> AnyView {
                   const Rect r = resolve(proxy, anchor);
                   const double width = proxy.size.width;
                   const bool textOnLeft = r.minX() > 150 || width - r.maxX() < r.minX();
                   AnyView label;
                   if (redesign) {
                       label = image(Resource::ChatInputBar::askMirevan()) |
                               background(image(Resource::ChatInputBar::askMirevan()) | blur(9));
                   } else {
                       gfx::Shadow glow;
                       glow.color = kHighlight;
                       glow.radius = 5;
                       label = image(Resource::AdvancedAIPrompts::inputBarIcon())
                                   .renderingMode(ImageRenderingMode::template_) |
                               foregroundColor(gfx::Color::white()) | shadow(glow);
                   }
                   AnyView button =
                       label | frame(r.width(), r.height()) |
                       contentShape([](const gfx::Rect& bounds) { return gfx::Path::rect(bounds); }) |
                       highPriorityGesture(std::make_shared<TapGesture>(1,
                                                                        [select] {
                                                                            if (select) select();
                                                                        })) |
                       accessibilityIdentifier("advancedAIHint.prompts");
                   const std::string text = Strings::AdvancedAIPrompts::hintDescription();
                   if (textOnLeft)
                       return AnyView(
                           HStack(VerticalAlignment::center, 20.0,
                                  {hintText(text, gfx::TextAlignment::leading, Alignment::trailing()),
                                   arrow(false), button}) |
                           frame(r.maxX(), std::nullopt) | position(r.maxX() / 2, r.midY()));
                   return AnyView(
                       HStack(VerticalAlignment::center, 20.0,
                              {button, arrow(true),
                               hintText(text, gfx::TextAlignment::leading, Alignment::leading())}) |
                       frame(width - r.minX(), std::nullopt) | position((r.minX() + width) / 2, r.midY()));
               }) |
               transition(layerTransition()) | onAppear([] { Analytics::track("Ask Mirevan Hint shown"); });
    }
};

}  // namespace

ui::Modifier advancedAIHint(std::shared_ptr<AdvancedAIHintViewModel> viewModel, bool isRedesign) {
    return overlayItemsFrames<AdvancedAIHintItem>(
        ui::Alignment::center(), [viewModel, isRedesign](const Frames& frames) {
            if (!viewModel) return ui::AnyView(ui::EmptyView{});
            return ui::AnyView(AdvancedAIHintView{{}, viewModel, frames, isRedesign});
        });
}

}  // namespace mirevan::ChatUI
