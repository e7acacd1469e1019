#pragma once

#include <MirevanUIKit/NavigationBar.h>

#include <UI/AnyView.h>
#include <UI/State.h>

#include <optional>
#include <string>

namespace mirevan {

// The bar's standard title: one line with an optional subtitle under it, white and centred, placed
// so that the middle of the title line is 32 points below the view's top whatever its font measures.
// Strings are shown verbatim.
struct NavigationBarTitle {
    static constexpr std::uint8_t navigationBarSlots = kNavigationBarLeading | kNavigationBarCenter;

    platform::ui::AnyView title;
    std::optional<platform::ui::AnyView> subtitle;
    platform::ui::State<std::optional<double>> titleHeight{};

    NavigationBarTitle(platform::ui::AnyView titleView, std::optional<platform::ui::AnyView> subtitleView);
    NavigationBarTitle(std::string titleText, std::optional<std::string> subtitleText);

    platform::ui::AnyView body() const;
};

}  // namespace mirevan
