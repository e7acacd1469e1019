#pragma once

#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <ObjectStore/DatabaseList.h>
#include <ObjectStore/Link.h>
#include <ObjectStore/ObjectSchema.h>

#include <cstdint>
#include <optional>
#include <string>

namespace mirevan {

class QZSelectItemEntity : public platform::db::Model<QZSelectItemEntity, QZBaseEntity> {
public:
    std::optional<std::string> id;
    std::string title;
    bool sticky = false;
    std::optional<std::string> imageURL;
    std::int64_t score = 0;
    std::int64_t action = 0;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
