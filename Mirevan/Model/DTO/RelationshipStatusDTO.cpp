#include <Mirevan/Model/DTO/RelationshipStatusDTO.h>

namespace mirevan {

RelationshipStatusDTO RelationshipStatusDTO::decode(const platform::Decoder& decoder) {
    const auto container = decoder.container();
    RelationshipStatusDTO status;
    status.id = container.decode<std::string>("id");
    status.isDefault = container.decode<bool>("default");
    status.description = container.decode<std::string>("description");
    const auto names = container.nestedContainer("name");
    for (const auto& key : names.allKeys()) {
        const auto gender = platform::caseMatching<GenderDTO>(key);
        if (!gender)
            throw names.nestedDecoder(key).dataCorrupted(
                "Cannot initialize GenderDTO from invalid String value " + key);
        status.nameByGenderRaw.emplace(*gender, names.decode<std::string>(key));
    }
    return status;
}

void RelationshipStatusDTO::encode(platform::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("id", id);
    container.encode("default", isDefault);
    container.encode("description", description);
    auto names = container.nestedContainer("name");
    for (const auto& [gender, name] : nameByGenderRaw) names.encode(platform::rawValue(gender), name);
}

}  // namespace mirevan
