#pragma once

#include <Core/Coding.h>

namespace mirevan {

// The wallet's analytics events: their names, and where the wallet was opened from (every opener
// passes one). Sent as the raw values below, capitals and blanks included.
struct WalletEvent {
    enum class Name { opened, scrolledToBottom };
    enum class Source { advancedAI, store, mainScreen, storefront, profile, wheelOfFortune, quests };
};

constexpr auto codingRawValues(WalletEvent::Name) {
    using N = WalletEvent::Name;
    return platform::rawValues<N>(
        {{N::opened, "Wallet screen opened"}, {N::scrolledToBottom, "Wallet scrolled to bottom"}});
}

constexpr auto codingRawValues(WalletEvent::Source) {
    using S = WalletEvent::Source;
    return platform::rawValues<S>({
        {S::advancedAI, "advanced ai"},
        {S::store, "store"},
        {S::mainScreen, "main screen"},
        {S::storefront, "storefront"},
        {S::profile, "profile"},
        {S::wheelOfFortune, "wof"},
        {S::quests, "quests screen"},
    });
}

}  // namespace mirevan
