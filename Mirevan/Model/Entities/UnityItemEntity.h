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

// An item of the 3D engine with its asset bundles.
class UnityItemEntity : public platform::db::Model<UnityItemEntity, QZBaseEntity> {
public:
    std::string rawUnityId;
    platform::db::DatabaseList<BundleInfoEntity> bundles;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
