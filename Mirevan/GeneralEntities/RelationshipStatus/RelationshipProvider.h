#pragma once

#include <Mirevan/Services/Users/RelationshipStatusID.h>

#include <Reactive/AnyPublisher.h>

#include <optional>
#include <string>

namespace mirevan {

// The bot's current relationship status: first the current value, then every change.
class RelationshipProvider {
public:
    virtual ~RelationshipProvider() = default;
    virtual platform::AnyPublisher<std::optional<RelationshipStatusID>> relationshipStatusPublisher()
        const = 0;
};

}  // namespace mirevan
