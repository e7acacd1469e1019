#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/Never.h>

#include <cstdint>
#include <optional>

namespace mirevan {

// The user's allowance of advanced-AI messages; without limits no message count applies.
struct AdvancedAIInfo {
    struct Boost {
        std::int64_t price = 0;
        std::int64_t messagesInPack = 0;
        friend bool operator==(const Boost&, const Boost&) = default;
    };
    struct Limits {
        std::int64_t availableMessages = 0;
        std::optional<Boost> boost;
        friend bool operator==(const Limits&, const Limits&) = default;
    };
    std::optional<Limits> limits;

    friend bool operator==(const AdvancedAIInfo&, const AdvancedAIInfo&) = default;
};

// The chat's entry to the advanced-AI state of the session.
class AdvancedAIInteractor {
public:
    virtual ~AdvancedAIInteractor() = default;
    // The current info (absent until loaded) and every change; subscribing starts loading it.
    virtual platform::AnyPublisher<std::optional<AdvancedAIInfo>, platform::Never> infoPublisher() const = 0;
};

}  // namespace mirevan
