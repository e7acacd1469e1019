#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// An asset bundle of the 3D engine.
class BundleInfoEntity : public platform::db::Model<BundleInfoEntity, QZBaseEntity> {
public:
    std::string id;
    std::optional<std::string> url;
    std::optional<std::string> hashStr;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
