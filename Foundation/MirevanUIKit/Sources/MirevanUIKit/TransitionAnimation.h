#pragma once

#include <UI/Animation.h>
#include <UI/AnyView.h>
#include <UI/Layout.h>

#include <functional>
#include <optional>
#include <vector>

namespace mirevan {

// A scripted entrance: an initial look and the steps that animate it to its final look. Every step
// is issued at once when the script plays; steps meant to follow one another carry a delay in their
// own animation. Building never changes a config in place.
struct TransitionAnimationConfig {
    struct ViewState {
        double rotation = 0;  // radians
        double opacity = 1;
        double scale = 1;
        platform::ui::Point offset;
        bool glow = false;

        // A copy in which each value given replaces the current one; glow stays.
        ViewState with(std::optional<double> x = {}, std::optional<double> y = {},
                       std::optional<double> rotation = {}, std::optional<double> opacity = {},
                       std::optional<double> scale = {}) const;
        friend bool operator==(const ViewState&, const ViewState&) = default;
    };
    struct AnimationConfig {
        std::function<void(ViewState&)> modifier;
        platform::ui::Animation animation;
    };

    ViewState state;
    std::vector<AnimationConfig> animations;

    TransitionAnimationConfig() = default;
    explicit TransitionAnimationConfig(ViewState initial) : state(initial) {}

    static TransitionAnimationConfig opacity(double from, double to, platform::ui::Animation animation);
    static TransitionAnimationConfig scale(double from, double to, platform::ui::Animation animation);
    static TransitionAnimationConfig rotation(double from, double to, platform::ui::Animation animation);
    static TransitionAnimationConfig offset(platform::ui::Point from, platform::ui::Point to,
                                            platform::ui::Animation animation);
    static TransitionAnimationConfig glow(bool from, bool to, platform::ui::Animation animation);
    static TransitionAnimationConfig fadeIn();
    // From the smallest positive scale, never exactly 0.
    static TransitionAnimationConfig scaleIn();
    static TransitionAnimationConfig glowIn();

    TransitionAnimationConfig then(std::function<void(ViewState&)> modifier,
                                   platform::ui::Animation animation) const;
    TransitionAnimationConfig withOpacity(double from, double to, platform::ui::Animation animation) const;
    TransitionAnimationConfig withScale(double from, double to, platform::ui::Animation animation) const;
    TransitionAnimationConfig withRotation(double from, double to, platform::ui::Animation animation) const;
    TransitionAnimationConfig withOffset(platform::ui::Point from, platform::ui::Point to,
                                         platform::ui::Animation animation) const;
    TransitionAnimationConfig withGlow(bool from, bool to, platform::ui::Animation animation) const;
    TransitionAnimationConfig thenOpacity(double value, platform::ui::Animation animation) const;
    TransitionAnimationConfig thenScale(double value, platform::ui::Animation animation) const;
    TransitionAnimationConfig thenRotation(double value, platform::ui::Animation animation) const;
    TransitionAnimationConfig thenOffset(platform::ui::Point value, platform::ui::Animation animation) const;
    TransitionAnimationConfig thenGlow(bool value, platform::ui::Animation animation) const;
};

// Plays the script when the view appears. The first config given to a view stays in effect.
platform::ui::Modifier transitionAnimation(TransitionAnimationConfig config);
// Plays the script at appearance when the flag is true and each time it turns true.
platform::ui::Modifier transitionAnimation(TransitionAnimationConfig config, bool isActive);

}  // namespace mirevan
