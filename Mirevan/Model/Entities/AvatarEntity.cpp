#include <Mirevan/Model/Entities/AvatarEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <cmath>
#include <vector>

namespace mirevan {
namespace {

// "body_type": an object of body-part name to percentage, kept as one entity per member.
JSONKeyMapping bodyCustomizations() {
    return {"bodyCustomizations", "body_type",
            [](QZBaseEntity& entity, const mapping::json& value) {
                if (!value.is_object()) mapping::mismatch("an object", value);
                auto& list = static_cast<AvatarEntity&>(entity).bodyCustomizations;
                list.clear();
                for (auto member = value.begin(); member != value.end(); ++member) {
                    const auto& number = member.value();
                    if (!number.is_number()) mapping::mismatch("a number", number);
                    auto part = std::make_shared<AvatarBodyCustomizationEntity>();
                    part->rawId = member.key();
                    // Percentages may come with a fraction, which is dropped; a value past the
                    // integer range is refused like any other.
                    part->value = mapping::integerFromJSON<std::int64_t>(
                        number.is_number_float() ? mapping::json(std::trunc(number.get<double>())) : number);
                    list.append(part);
                }
            },
            [](const QZBaseEntity& entity) {
                auto object = mapping::json::object();
                for (const auto& part : static_cast<const AvatarEntity&>(entity).bodyCustomizations)
                    if (part && part->rawId) object[*part->rawId] = part->value;
                return object;
            }};
}

const JSONKeyPathTable& avatarKeyPaths() {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &AvatarEntity::id),
        key("avatarType", "avatar_type", &AvatarEntity::avatarType),
        key("age", "age", &AvatarEntity::age),
        key("isDefault", "is_default", &AvatarEntity::isDefault),
        named("gender", "gender", &AvatarEntity::gender, QZStringToGenderTransformerName),
        key("items", "active_variations", &AvatarEntity::items),
        key("previewURL", "model.ios.image_url", &AvatarEntity::previewURL),
        key("iconURL", "model.ios.small_icon_url", &AvatarEntity::iconURL),
        key("bodyTypeParams", "body_type_params", &AvatarEntity::bodyTypeParams),
        bodyCustomizations(),
    };
    return table;
}

}  // namespace

std::vector<platform::db::Property> AvatarEntity::properties() {
    return {{"id", &AvatarEntity::id},
            {"avatarType", &AvatarEntity::avatarType},
            {"age", &AvatarEntity::age},
            {"selectionOrder", &AvatarEntity::selectionOrder},
            {"isDefault", &AvatarEntity::isDefault},
            {"gender", &AvatarEntity::gender},
            {"items", &AvatarEntity::items},
            {"previewURL", &AvatarEntity::previewURL},
            {"iconURL", &AvatarEntity::iconURL},
            {"bodyTypeParams", &AvatarEntity::bodyTypeParams},
            {"bodyCustomizations", &AvatarEntity::bodyCustomizations}};
}

const platform::db::ObjectSchema& AvatarEntity::schema() {
    static const auto schema =
        platform::db::ObjectSchema::of<AvatarEntity>("AvatarEntity", properties(), "id");
    return schema;
}

const JSONKeyPathTable& AvatarEntity::JSONKeyPathsByPropertyKey() const {
    return avatarKeyPaths();
}

const platform::db::ObjectSchema& SelectedAvatarEntity::schema() {
    static const auto schema = [] {
        auto all = properties();
        all.push_back({"type", &SelectedAvatarEntity::type});
        return platform::db::ObjectSchema::of<SelectedAvatarEntity>("SelectedAvatarEntity", std::move(all),
                                                                    "id");
    }();
    return schema;
}

const JSONKeyPathTable& SelectedAvatarEntity::JSONKeyPathsByPropertyKey() const {
    static const JSONKeyPathTable table = [] {
        auto inherited = avatarKeyPaths();
        std::erase_if(inherited, [](const JSONKeyMapping& row) { return row.property == "bodyTypeParams"; });
        return mapping::extend(inherited, {mapping::key("type", "type", &SelectedAvatarEntity::type)});
    }();
    return table;
}

}  // namespace mirevan
