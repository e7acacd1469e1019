#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZMediaPreviewEntity : public platform::db::Model<QZMediaPreviewEntity, QZBaseEntity> {
public:
    std::int64_t mediaType = 0;  // QZMediaType
    std::string mediaURL;
    std::optional<std::string> title;
    std::optional<std::string> previewDescription;
    std::optional<std::string> previewImageURL;
    std::optional<std::string> siteName;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
