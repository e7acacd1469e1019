#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZImageUploadDescriptorEntity
    : public platform::db::Model<QZImageUploadDescriptorEntity, QZBaseEntity> {
public:
    std::string localIdentifier;
    std::optional<std::string> uploadedURL;
    std::int64_t uploadingStage = 0;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
