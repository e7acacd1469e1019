#pragma once

#include <Core/Coding.h>

namespace mirevan {

// Where the user came from when a store or wallet screen opened; reported as the analytics
// "source" by its raw value.
enum class NavigationSource {
    homeScreen,
    storefront,
    whatsnew,
    inventory,
    widget,
    chat,
    walletEarnBanner,
    dailyReward,
    botProfile,
};

constexpr auto codingRawValues(NavigationSource) {
    using S = NavigationSource;
    return platform::rawValues<S>({
        {S::homeScreen, "home screen"},
        {S::storefront, "storefront"},
        {S::whatsnew, "whats new"},
        {S::inventory, "inventory"},
        {S::widget, "widget"},
        {S::chat, "chat"},
        {S::walletEarnBanner, "wallet_earn_banner"},
        {S::dailyReward, "daily reward"},
        {S::botProfile, "profile"},
    });
}

}  // namespace mirevan
