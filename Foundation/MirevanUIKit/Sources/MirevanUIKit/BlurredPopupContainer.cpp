#include <MirevanUIKit/BlurredPopupContainer.h>

#include <MirevanUIKit/AppearanceModifiers.h>
#include <MirevanUIKit/Blur.h>
#include <MirevanUIKit/SafeArea.h>
#include <MirevanUIKit/StyleModifiers.h>
#include <MirevanUIKit/TransitionAnimation.h>

#include <CommonAssets/Images.h>
#include <Runtime/DispatchQueue.h>
#include <Runtime/Sleep.h>
#include <UI/Button.h>
#include <UI/Environment.h>
#include <UI/GeometryReader.h>
#include <UI/ImageView.h>
#include <UI/Lifecycle.h>
#include <UI/Lists.h>
#include <UI/Modifiers.h>
#include <UI/ScrollView.h>
#include <UI/Shapes.h>
#include <UI/Stacks.h>
#include <UI/StandardEnvironment.h>
#include <UI/Transaction.h>
#include <UI/Transition.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using Detent = BlurredPopupPresentationDetent;
using DetentID = BlurredPopupContainer::DetentID;

namespace {

constexpr double kBlurReach = 10000;  // the blur and the full-screen layer reach this far past the popup

ui::Animation moveAnimation() {
    return ui::Animation::easeInOut(BlurredPopupContainer::kMoveDuration);
}

// Scrolls the band of `id` (the hidden band without one) to the top, on the next turn of the main queue.
void moveTo(const ui::ScrollViewProxy& proxy, std::optional<DetentID> id) {
    platform::DispatchQueue::main()->async([proxy, id] {
        ui::ViewId band = id ? ui::ViewId(id->rawValue) : ui::ViewId(BlurredPopupContainer::kHiddenBand);
        ui::withAnimation(moveAnimation(), [&] { proxy.scrollTo(band, gfx::Point{0.5, 0}); });
    });
}

// The first rise, a moment after the container comes on screen; an interrupted wait rises all the same.
platform::Task<void> rise(ui::ScrollViewProxy proxy, ui::State<std::optional<DetentID>> current,
                          DetentID lowest, bool presented) {
    try {
        co_await platform::sleep(BlurredPopupContainer::kRiseDelay);
    } catch (const platform::CancellationError&) {
    }
    if (!presented) co_return;
    auto target = current.get().value_or(lowest);
    current.set(target);
    moveTo(proxy, target);
}

// Brings a popup scrolled far past the container's top back to its tallest detent.
struct ScrollToTopButton {
    ui::ScrollViewProxy proxy;
    DetentID target;
    HapticActionEnvironmentKey::Value play;

    ui::AnyView body() const {
        auto label = ui::AnyView(ui::Image(Images::scrollBottomIcon().image())) |
                     ui::rotationEffect(-std::numbers::pi) | ui::frame(44, 44) | ui::background(Blur{});
        return ui::Button(label,
                          [proxy = proxy, target = target, play = play] {
                              play(HapticEvent::button());
                              moveTo(proxy, target);
                          }) |
               ui::buttonStyle(ui::PlainButtonStyle{}) |
               cornerRadiusStyle(UIRectCorner::allCorners(), false) |
               ui::accessibilityIdentifier(BlurredPopupContainer::kScrollToTopButton) |
               ui::padding(ui::EdgeInsets{0, 0, 15, 15}) |
               ui::transition(ui::Transition::opacity().animation(ui::Animation::defaultAnimation()));
    }
};

std::vector<std::string> detentIds(const std::vector<Detent>& detents) {
    std::vector<std::string> ids;
    for (const auto& d : detents) ids.push_back(d.id.rawValue);
    return ids;
}

// Everything one evaluation inside the geometry reader knows.
struct BlurredPopupLayout {
    BlurredPopupContainer popup;
    double C, T, B;
    gfx::EdgeInsets insets;
    std::vector<BlurredPopupContainer::CalculatedDetent> detents;
    double pixelLength;

    std::optional<double> offset() const { return popup.contentOffset.get(); }

    BlurredPopupContainerState state() const {
        auto o = offset();
        return {o ? std::min(C, C - *o) : 0.0, C, popup.currentDetent.get().value_or(Detent::relative(0).id)};
    }

    bool isFullscreen() const {
        return popup.isFullscreenOnly() || (popup.transitionToFullscreen && offset().value_or(C) < 1);
    }

    double cornerRadius() const {
        double r = CornerRadiusCalculator::cornerRadius(C);
        if (popup.transitionToFullscreen) r = std::min(r, std::max(offset().value_or(C), 0.0));
        return r;
    }

    std::optional<FadedEdgeMask::Configuration> topFade() const {
        if (!popup.topFade) return std::nullopt;
        auto o = offset();
        if (!o) return popup.topFade;
        auto fade = *popup.topFade;
        // A new id for every position, so the mask follows the popup.
        fade.id = double(std::hash<double>{}(popup.topFade->id) ^ (std::hash<double>{}(*o) << 1));
        double shift = std::min(*o, 0.0);
        fade.offset = [base = popup.topFade->offset, shift](const FadedEdgeMask::Geometry& g) {
            return (base ? base(g) : 0.0) - shift;
        };
        return fade;
    }

    ui::AnyView decorated(ui::AnyView content) const {
        std::vector<ui::AnyView> shape;
        if (isFullscreen())
            shape.push_back(ui::AnyView(ui::Color::black()) | ui::ignoresSafeArea() |
                            ui::padding(-kBlurReach) |
                            ui::transition(ui::Transition::opacity().animation(
                                ui::Animation::timingCurve(0.3, 0.9, 0.5, 1.0, 0.3))));
        double r = isFullscreen() ? 0 : cornerRadius();
        shape.push_back(ui::AnyView(CustomRoundedRect(r, UIRectCorner::top()).fill(gfx::Color::black())) |
                        ui::padding(ui::EdgeInsets{0, 0, -kBlurReach, 0}));
        auto fade = topFade();
        return std::move(content) |
               ui::environmentObject<ScrollViewController>(popup.nestedScrollController.get()) |
               transitionAnimation(
                   TransitionAnimationConfig::opacity(0, 1, ui::Animation::defaultAnimation())) |
               ui::animation(ui::Animation::defaultAnimation(), fade.has_value()) |
               fadedEdgeMask(ui::Edge::top, fade) |
               ui::background(Blur{} | ui::padding(-kBlurReach), ui::Alignment::center()) |
               ui::mask(ui::ZStack(ui::Alignment::center(), std::move(shape)), ui::Alignment::center());
    }

    ui::AnyView anchors() const {
        std::vector<ui::AnyView> bands;
        bands.push_back(ui::AnyView(ui::Color::clear()) | ui::frame(std::nullopt, C + T + B) |
                        ui::id(ui::ViewId(BlurredPopupContainer::kHiddenBand)));
        for (const auto& d : detents)
            bands.push_back(ui::AnyView(ui::Color::clear()) |
                            ui::frame(std::nullopt, std::max(C - d.height, 0.0)) |
                            ui::id(ui::ViewId(d.id.rawValue)));
        return ui::ZStack(ui::Alignment::bottom(), std::move(bands));
    }

    void snap(const ui::ScrollCore& core, const ScrollViewController::EndDraggingParameters& end) const {
        double key = end.targetContentOffset.y - B - T;
        auto id = BlurredPopupContainer::nearest(detents, key).id;
        popup.currentDetent.set(id);
        auto inset = core.adjustedContentInset();
        bool atEnd = core.contentOffset().y >=
                     core.contentSize.height + inset.top + inset.bottom - core.boundsSize.height;
        if (C - key > pixelLength && !atEnd) moveTo(proxy, id);
    }

    ui::ScrollViewProxy proxy{std::weak_ptr<ui::Element>()};

    ui::AnyView scrollToTop() const {
        auto o = offset();
        if (!popup.scrollToTopRequiredOffset || !o || !(*o < *popup.scrollToTopRequiredOffset))
            return ui::EmptyView();
        return ScrollToTopButton{proxy, BlurredPopupContainer::tallest(detents).id, *popup.playHaptic};
    }

    ui::AnyView body() const {
        auto self = *this;
        auto current = popup.currentDetent;
        auto offsetState = popup.contentOffset;
        auto popupView =
            decorated(popup.content(state())) | safeAreaPadding(insets) |
            measureGeometry<double>(
                [](const ui::GeometryProxy& g) -> std::optional<double> {
                    return g.frame(ui::coordinate::named(BlurredPopupContainer::kCoordinateSpace)).minY();
                },
                std::nullopt,
                [offsetState](const std::optional<double>& minY) {
                    platform::DispatchQueue::main()->async([offsetState, minY] { offsetState.set(minY); });
                });
        bool scrollable = !popup.isFullscreenOnly();
        auto nested = popup.nestedScrollController.get();
        auto updateNested = [nested, current] {
            bool large = current.get() == std::optional<DetentID>(Detent::large().id);
            nested->setProperty(ScrollViewProperties::isScrollEnabled(), std::optional<bool>(large));
        };
        auto lowestId = BlurredPopupContainer::lowest(detents).id;
        bool presented = popup.isPresented;
        auto proxyCopy = proxy;
        auto allDetents = popup.presentationDetents;
        double height = C;
        auto start = [proxyCopy, current, lowestId, presented] {
            return rise(proxyCopy, current, lowestId, presented);
        };
        return ui::AnyView(ui::ScrollView(
                   ui::ScrollAxes::vertical,
                   ui::VStack(ui::HorizontalAlignment::center, 0, {anchors(), std::move(popupView)}),
                   false)) |
               ui::ignoresSafeArea() | underlyingScrollView([scrollable](ui::ScrollCore& core) {
                   core.insetAdjustment = ui::ScrollCore::InsetAdjustment::never;
                   core.decelerationRate = ui::ScrollCore::kFastDecelerationRate;
                   core.scrollsToTop = false;
                   core.isScrollEnabled = scrollable;
               }) |
               attachScrollViewController(popup.scrollController.get()) |
               ui::coordinateSpace(BlurredPopupContainer::kCoordinateSpace) |
               ui::overlay(scrollToTop(), ui::Alignment::bottomTrailing()) |
               ui::task(std::function<platform::Task<void>()>(start)) |
               ui::onChange<std::vector<std::string>>(
                   detentIds(popup.presentationDetents),
                   [proxyCopy, current, offsetState, allDetents, height, presented](const auto&,
                                                                                    const auto&) {
                       if (!presented) return;
                       double v = offsetState.get() ? height - *offsetState.get() : 0;
                       auto best = BlurredPopupContainer::nearest(
                                       BlurredPopupContainer::calculated(allDetents, height), v)
                                       .id;
                       current.set(best);
                       moveTo(proxyCopy, best);
                   }) |
               ui::onChange<bool>(presented,
                                  [proxyCopy, current, lowestId](const bool&, const bool& now) {
                                      if (!current.get()) current.set(lowestId);
                                      moveTo(proxyCopy, now ? current.get() : std::nullopt);
                                  }) |
               ui::onAppear(updateNested) |
               ui::onChange<std::optional<DetentID>>(
                   current.get(), [updateNested](const auto&, const auto&) { updateNested(); }) |
               ui::onReceive(popup.scrollController.get()->draggingEnded, [self](auto event) {
                   if (event.first) self.snap(*event.first, event.second);
               });
    }
};

}  // namespace

std::string BlurredPopupContainerState::debugDescription() const {
    return "PopupState(\n    visibleHeight: " + decimalText(visibleHeight) +
           ",\n    containerHeight: " + decimalText(containerHeight) +
           ",\n    currentDetent: " + currentDetent.rawValue + ",\n)";
}

BlurredPopupContainer::BlurredPopupContainer(
    bool isPresented, std::vector<Detent> presentationDetents, bool transitionToFullscreen,
    std::optional<FadedEdgeMask::Configuration> topFade, std::optional<double> scrollToTopRequiredOffset,
    std::function<ui::AnyView(const BlurredPopupContainerState&)> content)
    : isPresented(isPresented),
      presentationDetents(presentationDetents.empty() ? std::vector<Detent>{Detent::relative(1.0)}
                                                      : std::move(presentationDetents)),
      transitionToFullscreen(transitionToFullscreen),
      topFade(std::move(topFade)),
      scrollToTopRequiredOffset(scrollToTopRequiredOffset),
      content(std::move(content)) {}

std::vector<BlurredPopupContainer::CalculatedDetent> BlurredPopupContainer::calculated(
    const std::vector<Detent>& detents, double containerHeight) {
    std::vector<CalculatedDetent> out;
    for (const auto& d : detents) out.push_back({d.id, d.absoluteHeight(containerHeight)});
    return out;
}

const BlurredPopupContainer::CalculatedDetent& BlurredPopupContainer::nearest(
    const std::vector<CalculatedDetent>& detents, double height) {
    const CalculatedDetent* best = &detents.front();
    for (const auto& d : detents)
        if (std::abs(d.height - height) < std::abs(best->height - height)) best = &d;
    return *best;
}

const BlurredPopupContainer::CalculatedDetent& BlurredPopupContainer::lowest(
    const std::vector<CalculatedDetent>& detents) {
    const CalculatedDetent* best = &detents.front();
    for (const auto& d : detents)
        if (d.height < best->height) best = &d;
    return *best;
}

const BlurredPopupContainer::CalculatedDetent& BlurredPopupContainer::tallest(
    const std::vector<CalculatedDetent>& detents) {
    const CalculatedDetent* best = &detents.front();
    for (const auto& d : detents)
        if (d.height > best->height) best = &d;
    return *best;
}

bool BlurredPopupContainer::isFullscreenOnly() const {
    if (!transitionToFullscreen) return false;
    return std::all_of(presentationDetents.begin(), presentationDetents.end(),
                       [](const Detent& d) { return d.id == Detent::large().id; });
}

ui::AnyView BlurredPopupContainer::body() const {
    auto self = *this;
    return ui::GeometryReader([self](const ui::GeometryProxy& g) -> ui::AnyView {
        double C = g.size.height;
        auto detents = calculated(self.presentationDetents, C);
        return ui::AnyView(
                   ui::ScrollViewReader([self, g, C, detents](ui::ScrollViewProxy proxy) -> ui::AnyView {
                       BlurredPopupLayout layout{self,
                                                 C,
                                                 g.safeAreaInsets.top,
                                                 g.safeAreaInsets.bottom,
                                                 g.safeAreaInsets,
                                                 detents,
                                                 *self.pixelLength};
                       layout.proxy = proxy;
                       return layout.body();
                   })) |
               ui::ignoresSafeArea();
    });
}

}  // namespace mirevan
