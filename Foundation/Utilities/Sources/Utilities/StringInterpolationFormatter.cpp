#include <Utilities/StringInterpolationFormatter.h>

#include <Utilities/StringUtilities.h>

#include <Core/Regex.h>

namespace mirevan {

StringInterpolationFormatter::StringInterpolationFormatter(std::string keyPattern,
                                                           std::map<std::string, Resolver> resolvers)
    : state_(std::make_shared<State>()) {
    state_->keyPattern = std::move(keyPattern);
    state_->resolvers = std::move(resolvers);
}

platform::Task<std::string> StringInterpolationFormatter::run(std::shared_ptr<State> state,
                                                              std::string text) {
    const platform::Regex pattern(state->keyPattern);
    std::map<std::string, std::string> resolved;
    for (const auto& match : pattern.matches(text)) {
        const std::string key = match.range().text;
        if (resolved.contains(key)) continue;
        const auto resolver = state->resolvers.find(key);
        if (resolver == state->resolvers.end()) throw FormatError::unknownKey(key);
        std::optional<std::string> cached;
        {
            std::lock_guard lock(state->mutex);
            if (auto it = state->resolveCache.find(key); it != state->resolveCache.end()) cached = it->second;
        }
        if (!cached) {
            std::string value = co_await resolver->second();
            {
                std::lock_guard lock(state->mutex);
                state->resolveCache.insert_or_assign(key, value);
            }
            cached = std::move(value);
        }
        resolved.emplace(key, std::move(*cached));
    }
    for (const auto& [key, value] : resolved) text = replacingOccurrences(text, key, value);
    co_return text;
}

}  // namespace mirevan
