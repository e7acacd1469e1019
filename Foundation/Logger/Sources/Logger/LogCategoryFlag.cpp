#include <Logger/LogCategoryFlag.h>

namespace mirevan {

std::optional<LogCategoryFlag> logCategoryFlagFromRawValue(long long raw) {
    for (auto category : kAllLogCategoryFlags) {
        if (rawValue(category) == raw) return category;
    }
    return std::nullopt;
}

std::string_view name(LogCategoryFlag category) {
    switch (category) {
        case LogCategoryFlag::network:
            return "network";
        case LogCategoryFlag::database:
            return "database";
        case LogCategoryFlag::store:
            return "store";
        case LogCategoryFlag::unity:
            return "unity";
        case LogCategoryFlag::analytics:
            return "analytics";
        case LogCategoryFlag::avatar:
            return "avatar";
        case LogCategoryFlag::ar:
            return "ar";
        case LogCategoryFlag::chat:
            return "chat";
        case LogCategoryFlag::voice:
            return "voice";
        case LogCategoryFlag::audio:
            return "audio";
        case LogCategoryFlag::other:
            return "other";
        case LogCategoryFlag::authentication:
            return "authentication";
        case LogCategoryFlag::whatsNew:
            return "whatsNew";
        case LogCategoryFlag::navigation:
            return "navigation";
    }
    return "";
}

}  // namespace mirevan
