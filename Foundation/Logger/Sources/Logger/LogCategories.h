#pragma once

#include <Logger/FlagSet.h>
#include <Logger/LogCategoryFlag.h>

namespace mirevan {

// A set of log categories, as the developer settings keep the enabled ones.
struct LogCategories : FlagSet<LogCategories, LogCategoryFlag> {
    using FlagSet::FlagSet;

    static const LogCategories network;
    static const LogCategories database;
    static const LogCategories store;
    static const LogCategories unity;
    static const LogCategories analytics;
    static const LogCategories avatar;
    static const LogCategories ar;
    static const LogCategories chat;
    static const LogCategories voice;
    static const LogCategories audio;
    static const LogCategories other;
    static const LogCategories authentication;
    static const LogCategories whatsNew;
    static const LogCategories navigation;
    // Every category of the list of all categories.
    static const LogCategories all;
};

inline constexpr LogCategories LogCategories::network{LogCategoryFlag::network};
inline constexpr LogCategories LogCategories::database{LogCategoryFlag::database};
inline constexpr LogCategories LogCategories::store{LogCategoryFlag::store};
inline constexpr LogCategories LogCategories::unity{LogCategoryFlag::unity};
inline constexpr LogCategories LogCategories::analytics{LogCategoryFlag::analytics};
inline constexpr LogCategories LogCategories::avatar{LogCategoryFlag::avatar};
inline constexpr LogCategories LogCategories::ar{LogCategoryFlag::ar};
inline constexpr LogCategories LogCategories::chat{LogCategoryFlag::chat};
inline constexpr LogCategories LogCategories::voice{LogCategoryFlag::voice};
inline constexpr LogCategories LogCategories::audio{LogCategoryFlag::audio};
inline constexpr LogCategories LogCategories::other{LogCategoryFlag::other};
inline constexpr LogCategories LogCategories::authentication{LogCategoryFlag::authentication};
inline constexpr LogCategories LogCategories::whatsNew{LogCategoryFlag::whatsNew};
inline constexpr LogCategories LogCategories::navigation{LogCategoryFlag::navigation};

inline constexpr LogCategories LogCategories::all = [] {
    LogCategories categories;
    for (auto category : kAllLogCategoryFlags) categories.insert(category);
    return categories;
}();

}  // namespace mirevan
