#pragma once

#include <MirevanUIKit/BlurredPopupDetents.h>
#include <MirevanUIKit/HapticEnvironment.h>
#include <MirevanUIKit/ScrollViewController.h>
#include <MirevanUIKit/Shapes.h>

#include <UI/AnyView.h>
#include <UI/Environment.h>
#include <UI/StandardEnvironment.h>
#include <UI/State.h>
#include <UI/StateObject.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// What a blurred popup's content is built from.
struct BlurredPopupContainerState {
    double visibleHeight = 0;
    double containerHeight = 0;
    Identifier<BlurredPopupPresentationDetent> currentDetent;
    std::string debugDescription() const;
    friend bool operator==(const BlurredPopupContainerState&, const BlurredPopupContainerState&) = default;
};

// A popup sheet over a blur that rises from the bottom of its container to one of its detents,
// follows drags, snaps to the nearest detent on release, and hands drags to its content's own scroll
// view at the large detent. The popup is the lower part of one full-screen scroll view's content:
// above it lie one invisible band per detent and one for the hidden position, and moving to a detent
// scrolls that band to the top.
struct BlurredPopupContainer {
    static constexpr const char* kCoordinateSpace = "ContainerCoordinateSpace";
    static constexpr const char* kHiddenBand = "PresentationDetent.hiddenPopup";
    static constexpr double kRiseDelay = 0.1;
    static constexpr double kMoveDuration = 0.35;
    static constexpr const char* kScrollToTopButton = "blurredPopup.scrollToTop";
    using DetentID = Identifier<BlurredPopupPresentationDetent>;

    BlurredPopupContainer(bool isPresented, std::vector<BlurredPopupPresentationDetent> presentationDetents,
                          bool transitionToFullscreen, std::optional<FadedEdgeMask::Configuration> topFade,
                          std::optional<double> scrollToTopRequiredOffset,
                          std::function<platform::ui::AnyView(const BlurredPopupContainerState&)> content);

    bool isPresented;
    std::vector<BlurredPopupPresentationDetent> presentationDetents;
    bool transitionToFullscreen;
    std::optional<FadedEdgeMask::Configuration> topFade;
    std::optional<double> scrollToTopRequiredOffset;
    std::function<platform::ui::AnyView(const BlurredPopupContainerState&)> content;

    platform::ui::State<std::optional<DetentID>> currentDetent{std::nullopt};
    platform::ui::State<std::optional<double>> contentOffset{std::nullopt};
    platform::ui::StateObject<ScrollViewController> scrollController{
        [] { return std::make_shared<ScrollViewController>(); }};
    platform::ui::StateObject<ScrollViewController> nestedScrollController{
        [] { return std::make_shared<ScrollViewController>(); }};
    platform::ui::Environment<HapticActionEnvironmentKey> playHaptic{};
    platform::ui::Environment<platform::ui::PixelLengthKey> pixelLength{};

    struct CalculatedDetent {
        DetentID id;
        double height = 0;
    };
    static std::vector<CalculatedDetent> calculated(
        const std::vector<BlurredPopupPresentationDetent>& detents, double containerHeight);
    // Ties go to the first in the list.
    static const CalculatedDetent& nearest(const std::vector<CalculatedDetent>& detents, double height);
    static const CalculatedDetent& lowest(const std::vector<CalculatedDetent>& detents);
    static const CalculatedDetent& tallest(const std::vector<CalculatedDetent>& detents);
    // Only the large detent, becoming full screen: the popup never moves.
    bool isFullscreenOnly() const;

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
