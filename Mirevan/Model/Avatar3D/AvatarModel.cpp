#include <Mirevan/Model/Avatar3D/AvatarModel.h>

#include <Core/Decoder.h>
#include <Core/Encoder.h>
#include <Core/JSONValue.h>

#include <nlohmann/json.hpp>

namespace mirevan {

bool operator==(const AvatarModel& lhs, const AvatarModel& rhs) {
    return lhs.id == rhs.id && lhs.avatarType == rhs.avatarType && lhs.gender == rhs.gender &&
           lhs.availableBodyCustomizations == rhs.availableBodyCustomizations &&
           lhs.bodyCustomizations == rhs.bodyCustomizations && lhs.age == rhs.age &&
           lhs.itemsJSON == rhs.itemsJSON;
}

AvatarModel AvatarModel::decode(const platform::Decoder& decoder) {
    const auto container = decoder.container();
    AvatarModel model;
    model.id = container.decode<std::string>("id");
    model.avatarType = container.decode<std::string>("avatarType");
    model.gender = static_cast<QZGender>(container.decode<std::int64_t>("gender"));
    model.availableBodyCustomizations =
        container.decode<std::vector<std::string>>("availableBodyCustomizations");
    const auto flat = container.decode<std::vector<platform::JSONValue>>("bodyCustomizations");
    if (flat.size() % 2 != 0) {
        throw container.nestedDecoder("bodyCustomizations")
            .dataCorrupted("Expected pairs of a body part and its value");
    }
    for (std::size_t i = 0; i < flat.size(); i += 2) {
        if (!flat[i].is_string() || !flat[i + 1].is_number()) {
            throw container.nestedDecoder("bodyCustomizations")
                .dataCorrupted("Expected a body-part name followed by a number");
        }
        model.bodyCustomizations[flat[i].get<std::string>()] = flat[i + 1].get<double>();
    }
    model.age = static_cast<float>(container.decode<double>("age"));
    const auto items = container.decode<platform::JSONValue>("items");
    if (!items.is_array()) throw container.nestedDecoder("items").dataCorrupted("Expected an array of items");
    model.itemsJSON = items.dump();
    return model;
}

void AvatarModel::encode(platform::Encoder& encoder) const {
    auto container = encoder.container();
    container.encode("id", id);
    container.encode("avatarType", avatarType);
    container.encode("gender", static_cast<std::int64_t>(gender));
    container.encode("availableBodyCustomizations", availableBodyCustomizations);
    std::vector<platform::JSONValue> flat;
    for (const auto& [part, value] : bodyCustomizations) {
        flat.emplace_back(part);
        flat.emplace_back(value);
    }
    container.encode("bodyCustomizations", flat);
    container.encode("age", static_cast<double>(age));
    const auto items = platform::JSONValue::parse(itemsJSON, nullptr, false);
    container.encode("items", items.is_array() ? items : platform::JSONValue::array());
}

}  // namespace mirevan
