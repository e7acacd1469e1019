#include <MirevanUIKit/TransitionAnimation.h>

#include <UI/Lifecycle.h>
#include <UI/Modifiers.h>
#include <UI/NodeAnimator.h>
#include <UI/State.h>

#include <Graphics/Shadow.h>

#include <limits>

namespace mirevan {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using Config = TransitionAnimationConfig;
using ViewState = Config::ViewState;

ViewState ViewState::with(std::optional<double> x, std::optional<double> y, std::optional<double> r,
                          std::optional<double> o, std::optional<double> s) const {
    ViewState copy = *this;
    if (x) copy.offset.x = *x;
    if (y) copy.offset.y = *y;
    if (r) copy.rotation = *r;
    if (o) copy.opacity = *o;
    if (s) copy.scale = *s;
    return copy;
}

namespace {

template <class T>
Config fromDefaults(T ViewState::*field, T from, T to, ui::Animation animation) {
    ViewState initial;
    initial.*field = from;
    return Config(initial).then([field, to](ViewState& s) { s.*field = to; }, animation);
}

template <class T>
Config withField(const Config& base, T ViewState::*field, T from, T to, ui::Animation animation) {
    Config copy = base;
    copy.state.*field = from;
    return copy.then([field, to](ViewState& s) { s.*field = to; }, animation);
}

template <class T>
Config thenField(const Config& base, T ViewState::*field, T value, ui::Animation animation) {
    return base.then([field, value](ViewState& s) { s.*field = value; }, animation);
}

}  // namespace

Config Config::opacity(double from, double to, ui::Animation a) {
    return fromDefaults(&ViewState::opacity, from, to, a);
}
Config Config::scale(double from, double to, ui::Animation a) {
    return fromDefaults(&ViewState::scale, from, to, a);
}
Config Config::rotation(double from, double to, ui::Animation a) {
    return fromDefaults(&ViewState::rotation, from, to, a);
}
Config Config::offset(ui::Point from, ui::Point to, ui::Animation a) {
    return fromDefaults(&ViewState::offset, from, to, a);
}
Config Config::glow(bool from, bool to, ui::Animation a) {
    return fromDefaults(&ViewState::glow, from, to, a);
}
Config Config::fadeIn() {
    return opacity(0, 1, ui::Animation::defaultAnimation());
}
Config Config::scaleIn() {
    return scale(std::numeric_limits<double>::denorm_min(), 1, ui::Animation::defaultAnimation());
}
Config Config::glowIn() {
    return glow(false, true, ui::Animation::defaultAnimation());
}

Config Config::then(std::function<void(ViewState&)> modifier, ui::Animation animation) const {
    Config copy = *this;
    copy.animations.push_back({std::move(modifier), std::move(animation)});
    return copy;
}
Config Config::withOpacity(double from, double to, ui::Animation a) const {
    return withField(*this, &ViewState::opacity, from, to, a);
}
Config Config::withScale(double from, double to, ui::Animation a) const {
    return withField(*this, &ViewState::scale, from, to, a);
}
Config Config::withRotation(double from, double to, ui::Animation a) const {
    return withField(*this, &ViewState::rotation, from, to, a);
}
Config Config::withOffset(ui::Point from, ui::Point to, ui::Animation a) const {
    return withField(*this, &ViewState::offset, from, to, a);
}
Config Config::withGlow(bool from, bool to, ui::Animation a) const {
    return withField(*this, &ViewState::glow, from, to, a);
}
Config Config::thenOpacity(double v, ui::Animation a) const {
    return thenField(*this, &ViewState::opacity, v, a);
}
Config Config::thenScale(double v, ui::Animation a) const {
    return thenField(*this, &ViewState::scale, v, a);
}
Config Config::thenRotation(double v, ui::Animation a) const {
    return thenField(*this, &ViewState::rotation, v, a);
}
Config Config::thenOffset(ui::Point v, ui::Animation a) const {
    return thenField(*this, &ViewState::offset, v, a);
}
Config Config::thenGlow(bool v, ui::Animation a) const {
    return thenField(*this, &ViewState::glow, v, a);
}

namespace {

// What a script has brought the look to, with the animation each value moved under last. Each
// value animates along its own step's curve, so steps issued in one update keep their own timing.
struct Playback {
    Config config;
    ViewState state;
    std::optional<ui::Animation> rotation, opacity, scale, offset, glow;
    int plays = 0;

    void play() {
        for (const auto& step : config.animations) {
            ViewState next = state;
            step.modifier(next);
            if (next.rotation != state.rotation) rotation = step.animation;
            if (next.opacity != state.opacity) opacity = step.animation;
            if (next.scale != state.scale) scale = step.animation;
            if (next.offset != state.offset) offset = step.animation;
            if (next.glow != state.glow) glow = step.animation;
            state = next;
        }
        ++plays;
    }
};

struct TransitionAnimation {
    ui::AnyView content;
    bool startTransition = false;
    bool startOnAppear = false;
    // Made from the first config given to this identity; later ones are ignored.
    ui::State<std::shared_ptr<Playback>> playback;

    ui::AnyView body() const {
        const auto held = playback.get();
        const ViewState& s = held->state;
        auto play = [box = playback] {
            auto current = box.get();
            if (!current || current->config.animations.empty()) return;
            auto next = std::make_shared<Playback>(*current);
            next->play();
            box.set(next);
        };
        const bool onAppear = startOnAppear || startTransition;
        return content                                                                       //
               | ui::rotationEffect(s.rotation) | ui::animation(held->rotation, s.rotation)  //
               | ui::offset(s.offset.x, s.offset.y) | ui::animation(held->offset, s.offset)  //
               | ui::opacity(s.opacity) | ui::animation(held->opacity, s.opacity)            //
               | ui::scaleEffect(s.scale, s.scale) | ui::animation(held->scale, s.scale)     //
               | ui::shadow(gfx::Shadow{gfx::Color::white().opacity(s.glow ? 0.8 : 0), 3, 0, 0}) |
               ui::animation(held->glow, s.glow)  //
               | ui::onAppear([play, onAppear] {
                     if (onAppear) play();
                 })  //
               | ui::onChange<bool>(startTransition, [play](const bool&, const bool& now) {
                     if (now) play();
                 });
    }
};

ui::State<std::shared_ptr<Playback>> startingAt(const Config& config) {
    return ui::State<std::shared_ptr<Playback>>(
        std::make_shared<Playback>(Playback{config, config.state, {}, {}, {}, {}, {}, 0}));
}

}  // namespace

ui::Modifier transitionAnimation(TransitionAnimationConfig config) {
    return ui::Modifier([config](ui::AnyView content) {
        return ui::AnyView(TransitionAnimation{std::move(content), false, true, startingAt(config)});
    });
}

ui::Modifier transitionAnimation(TransitionAnimationConfig config, bool isActive) {
    return ui::Modifier([config, isActive](ui::AnyView content) {
        return ui::AnyView(TransitionAnimation{std::move(content), isActive, false, startingAt(config)});
    });
}

}  // namespace mirevan
