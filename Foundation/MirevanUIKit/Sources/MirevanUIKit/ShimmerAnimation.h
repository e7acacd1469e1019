#pragma once

#include <Graphics/Color.h>
#include <UI/Animation.h>
#include <UI/AnyView.h>
#include <UI/Modifiers.h>
#include <UI/State.h>

#include <optional>

#include <memory>
#include <vector>

namespace mirevan {

// A loading placeholder: a colour that keeps cycling through a few steps, starting `startDelay`
// seconds after it appears (neighbouring blocks stagger their delays so the pulse runs across).
struct ShimmerAnimation {
    struct AnimationDescription {
        struct Component {
            platform::gfx::Color color;
            double transitionDuration = 0;  // how long the change to `color` takes
            double restDuration = 0;        // how long it is held before the next step
            friend bool operator==(const Component&, const Component&) = default;
        };
        std::vector<Component> components;  // at least one; the first is the starting colour

        double cycleDuration() const;
        // White at 0.1, to 0.05 in 0.7 s, back to 0.1 in 0.6 s, held 0.667 s.
        static AnimationDescription defaultDescription();

        class Builder {
        public:
            explicit Builder(platform::gfx::Color startColor) : components_{{startColor, 0, 0}} {}
            Builder& transition(platform::gfx::Color to, double duration);
            Builder& rest(double duration);
            AnimationDescription returnToStart(double duration, double restDuration);

        private:
            std::vector<Component> components_;
        };
    };

    explicit ShimmerAnimation(double startDelay = 0, AnimationDescription animationDescription =
                                                         AnimationDescription::defaultDescription());

    double startDelay;
    AnimationDescription animationDescription;
    platform::ui::State<platform::gfx::Color> currentColor;

    platform::ui::AnyView body() const;
};

// Masks the view with a band that sweeps a bright stripe across it from leading to trailing, one
// sweep per `animation`, again and again while `isShimmering`. The band shows the content at the
// `opacity` stops; near the ends of each sweep the whole content shows at `intermediateOpacity`
// (fading in over 0.9 s, out over 0.6 s). Not shimmering, the content shows fully; a running sweep
// still ends.
platform::ui::Modifier shimmering(bool isShimmering, std::vector<double> opacity,
                                  std::optional<double> intermediateOpacity,
                                  platform::ui::Animation animation);

// The band's horizontal offset for a sweep's progress, in widths of the masked view: −2 at the start,
// 0 at the end.
double shimmeringBandOffset(double animationProgress);

}  // namespace mirevan
