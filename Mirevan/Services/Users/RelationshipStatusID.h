#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// A relationship status of the bot, by its wire id: "romantic", "spouse", "friend", "mentor",
// "sibling", "organic".
struct RelationshipStatusID {
    std::string rawValue;
    friend bool operator==(const RelationshipStatusID&, const RelationshipStatusID&) = default;

    // The status of a wire id; none for a text that is not one of the six.
    static std::optional<RelationshipStatusID> fromWire(std::string_view wire) {
        for (std::string_view known : {"romantic", "spouse", "friend", "mentor", "sibling", "organic"})
            if (wire == known) return RelationshipStatusID{std::string(known)};
        return std::nullopt;
    }
};

}  // namespace mirevan
