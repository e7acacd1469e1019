#pragma once

#include <Core/Coding.h>

#include <map>
#include <string>
#include <vector>

namespace mirevan {

enum class GenderDTO { female, male, nonBinary };

constexpr auto codingRawValues(GenderDTO) {
    return platform::rawValues<GenderDTO>(
        {{GenderDTO::female, "female"}, {GenderDTO::male, "male"}, {GenderDTO::nonBinary, "non-binary"}});
}

enum class RelationshipStatusID { romantic, spouse, friend_, mentor, sibling, organic };

constexpr auto codingRawValues(RelationshipStatusID) {
    using S = RelationshipStatusID;
    return platform::rawValues<S>({{S::romantic, "romantic"},
                                   {S::spouse, "spouse"},
                                   {S::friend_, "friend"},
                                   {S::mentor, "mentor"},
                                   {S::sibling, "sibling"},
                                   {S::organic, "organic"}});
}

// The earlier set of four statuses.
enum class RelationshipStatusOld { romantic, friend_, mentor, organic };

constexpr auto codingRawValues(RelationshipStatusOld) {
    using S = RelationshipStatusOld;
    return platform::rawValues<S>(
        {{S::romantic, "romantic"}, {S::friend_, "friend"}, {S::mentor, "mentor"}, {S::organic, "organic"}});
}

// One relationship the user can choose with the bot, named per gender of the bot.
struct RelationshipStatusDTO {
    static constexpr std::string_view codingTypeName = "RelationshipStatusDTO";

    std::string id;
    bool isDefault = false;
    std::string description;
    // Only the genders the server names; an unknown gender fails the record.
    std::map<GenderDTO, std::string> nameByGenderRaw;

    static RelationshipStatusDTO decode(const platform::Decoder& decoder);
    void encode(platform::Encoder& encoder) const;
    friend bool operator==(const RelationshipStatusDTO&, const RelationshipStatusDTO&) = default;
};

struct RelationshipStatusListDTO {
    static constexpr std::string_view codingTypeName = "RelationshipStatusListDTO";

    std::vector<RelationshipStatusDTO> statuses;

    template <class Coder>
    void coding(Coder& c) {
        c("statuses", statuses);
    }
};

}  // namespace mirevan
