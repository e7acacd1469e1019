#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

// One adjusted body part of an avatar: its name and a percentage.
class AvatarBodyCustomizationEntity
    : public platform::db::Model<AvatarBodyCustomizationEntity, QZBaseEntity> {
public:
    std::optional<std::string> rawId;
    std::int64_t value = 0;

    static const platform::db::ObjectSchema& schema();
};

}  // namespace mirevan
