#pragma once

#include <MirevanUIKit/NavigationBar.h>
#include <MirevanUIKit/NavigationBarConfig.h>

#include <UI/AnyView.h>

#include <functional>

namespace mirevan {

// True below an installed navigation bar: only the outermost installation draws a bar.
struct NavigationBarIsPresentKey {
    using Value = bool;
    static Value defaultValue() { return false; }
};

// Puts the bar that `navBar` builds into the content's top safe-area inset, unless a bar is drawn
// above already.
platform::ui::Modifier navigationBar(std::function<platform::ui::AnyView()> navBar);
// The bar of three places built from the given items; none while hidden (it fades in and out).
template <NavigationBarCenterItem C>
platform::ui::Modifier navigationBar(bool isHidden, NavigationBarLeading leading, C center,
                                     NavigationBarTrailing trailing);
// A bar drawn from the configurations the content publishes. Nested inside another configurable bar,
// it draws nothing and lets the configuration pass up to the outer one.
platform::ui::Modifier configurableNavigationBar();
// Makes a bar installed inside draw even below another bar.
platform::ui::Modifier resetNavigationBarPresence();

namespace detail {
platform::ui::Modifier navigationBar(bool isHidden, NavigationBarLeading leading,
                                     platform::ui::AnyView center, NavigationBarTrailing trailing);
}

template <NavigationBarCenterItem C>
platform::ui::Modifier navigationBar(bool isHidden, NavigationBarLeading leading, C center,
                                     NavigationBarTrailing trailing) {
    return detail::navigationBar(isHidden, std::move(leading), platform::ui::AnyView(std::move(center)),
                                 std::move(trailing));
}

// The bar of a configuration: nothing while hidden, else the configured views in their places.
struct ConfigurableNavigationBar {
    NavigationBarConfig config;
    platform::ui::AnyView body() const;
};

}  // namespace mirevan
