#pragma once

#include <Mirevan/Model/Entities/AvatarBodyCustomizationEntity.h>
#include <Mirevan/Model/Entities/AvatarCustomizationItemEntity.h>
#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZStringEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirevan {

// An avatar preset: identity, gender and age, the items it wears, preview pictures and the body parts
// that may be adjusted with their values.
class AvatarEntity : public platform::db::Model<AvatarEntity, QZBaseEntity> {
public:
    std::string id;
    std::optional<std::string> avatarType;
    float age = 0;
    std::int64_t selectionOrder = 0;
    bool isDefault = false;
    std::int64_t gender = 0;
    platform::db::DatabaseList<AvatarCustomizationItemEntity> items;
    std::optional<std::string> previewURL;
    std::optional<std::string> iconURL;
    platform::db::DatabaseList<QZStringEntity> bodyTypeParams;
    platform::db::DatabaseList<AvatarBodyCustomizationEntity> bodyCustomizations;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;

protected:
    static std::vector<platform::db::Property> properties();
};

// The bot's own avatar, kept in a table of its own so that storing presets never touches it.
class SelectedAvatarEntity : public platform::db::Model<SelectedAvatarEntity, AvatarEntity> {
public:
    std::optional<std::string> type;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
