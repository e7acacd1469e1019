#pragma once

#include <Mirevan/Model/DTO/RelationshipStatusDTO.h>

#include <Core/Coding.h>

#include <optional>
#include <string>
#include <string_view>

namespace mirevan {

// The status of a wire id ("romantic", "spouse", "friend", "mentor", "sibling", "organic"); none for
// a text that is not one of the six.
inline std::optional<RelationshipStatusID> relationshipStatusFromWire(std::string_view wire) {
    return platform::caseMatching<RelationshipStatusID>(wire);
}

inline std::string wireValue(RelationshipStatusID status) {
    return std::string(platform::rawValue(status));
}

}  // namespace mirevan
