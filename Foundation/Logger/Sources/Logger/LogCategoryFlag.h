#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mirevan {

// The area that wrote a log entry. Raw values 7 and 11 are reserved and name no category.
enum class LogCategoryFlag : int {
    network = 0,
    database = 1,
    store = 2,
    unity = 3,
    analytics = 4,
    avatar = 5,
    ar = 6,
    chat = 8,
    voice = 9,
    audio = 10,
    other = 12,
    authentication = 13,
    whatsNew = 14,
    navigation = 15,
};

inline constexpr std::array<LogCategoryFlag, 14> kAllLogCategoryFlags{
    LogCategoryFlag::network,  LogCategoryFlag::database,   LogCategoryFlag::store,
    LogCategoryFlag::unity,    LogCategoryFlag::analytics,  LogCategoryFlag::avatar,
    LogCategoryFlag::ar,       LogCategoryFlag::chat,       LogCategoryFlag::voice,
    LogCategoryFlag::audio,    LogCategoryFlag::other,      LogCategoryFlag::authentication,
    LogCategoryFlag::whatsNew, LogCategoryFlag::navigation,
};

constexpr int rawValue(LogCategoryFlag category) {
    return static_cast<int>(category);
}

// The category with this raw value, or nothing for a reserved or unknown raw value.
std::optional<LogCategoryFlag> logCategoryFlagFromRawValue(long long raw);

// The case name as written in code, e.g. "whatsNew"; log lines show it in brackets.
std::string_view name(LogCategoryFlag category);

}  // namespace mirevan
