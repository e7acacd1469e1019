#pragma once

#include <Mirevan/Model/Entities/BundleInfoEntity.h>
#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// An item an avatar wears.
class AvatarCustomizationItemEntity
    : public platform::db::Model<AvatarCustomizationItemEntity, QZBaseEntity> {
public:
    std::optional<std::string> rawId;
    std::optional<std::string> rawUnityId;
    std::optional<std::string> rawStoreProductId;
    platform::db::DatabaseList<BundleInfoEntity> bundles;
    std::optional<std::string> meta;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
