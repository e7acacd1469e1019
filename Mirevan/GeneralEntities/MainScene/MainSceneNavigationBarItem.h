#pragma once

#include <array>
#include <cstdint>

namespace mirevan {
namespace MainScene {

// An entry of the main scene's navigation bar.
enum class NavigationBarItem : std::uint8_t {
    chatSuggestions,
    store,
    ar,
    coaching,
    memory,
    diary,
    profile,
    chatHelp
};

inline constexpr std::array<NavigationBarItem, 8> allNavigationBarItems{
    NavigationBarItem::chatSuggestions, NavigationBarItem::store,   NavigationBarItem::ar,
    NavigationBarItem::coaching,        NavigationBarItem::memory,  NavigationBarItem::diary,
    NavigationBarItem::profile,         NavigationBarItem::chatHelp};

// Which screen the navigation bar is ordered for.
enum class NavigationBarItemsOrder { mainScreen, chat };

}  // namespace MainScene
}  // namespace mirevan
