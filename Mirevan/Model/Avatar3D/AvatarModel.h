#pragma once

#include <Mirevan/Utilities/QZGender.h>

#include <Core/Coding.h>

#include <map>
#include <string>
#include <vector>

namespace mirevan {

// One avatar preset: what the avatar list offers, what onboarding keeps in its context and what
// becomes the bot's avatar. Body parts are named as the engine names them ("leg_top", "chest", ...).
//
// Coded as an object with every key required; "bodyCustomizations" is a flat array alternating a
// body-part name and its number. The worn items stay in their coded form (the JSON text of the
// array, written canonically) until the engine's item records exist.
struct AvatarModel {
    static constexpr std::string_view codingTypeName = "AvatarModel";

    std::string id;
    std::string avatarType;
    QZGender gender = QZGender::female;
    std::vector<std::string> availableBodyCustomizations;
    std::map<std::string, double> bodyCustomizations;
    float age = 0;
    std::string itemsJSON = "[]";

    friend bool operator==(const AvatarModel&, const AvatarModel&);

    static AvatarModel decode(const platform::Decoder& decoder);
    void encode(platform::Encoder& encoder) const;
};

}  // namespace mirevan
