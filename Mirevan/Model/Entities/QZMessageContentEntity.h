#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>
#include <Mirevan/Model/Entities/QZStringEntity.h>
#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZMessageContentEntity : public platform::db::Model<QZMessageContentEntity, QZBaseEntity> {
public:
    std::int64_t type = 0;  // QZMessageContentType
    std::optional<std::string> text;
    double duration = 0;
    platform::db::DatabaseList<QZStringEntity> images;
    std::optional<std::string> voiceMessageLink;
    std::optional<std::string> recordLink;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
