#pragma once

#include <Reactive/AnyPublisher.h>

#include <optional>
#include <string>

namespace mirevan {

// A relationship status of the bot, by its wire id: "friend", "romantic", "mentor", "sibling",
// "spouse", "organic".
struct RelationshipStatusID {
    std::string rawValue;
    friend bool operator==(const RelationshipStatusID&, const RelationshipStatusID&) = default;
};

// The bot's current relationship status: first the current value, then every change.
class RelationshipProvider {
public:
    virtual ~RelationshipProvider() = default;
    virtual platform::AnyPublisher<std::optional<RelationshipStatusID>> relationshipStatusPublisher()
        const = 0;
};

}  // namespace mirevan
