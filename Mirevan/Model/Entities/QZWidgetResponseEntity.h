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

class QZWidgetResponseEntity : public platform::db::Model<QZWidgetResponseEntity, QZBaseEntity> {
public:
    std::string id;
    std::string widgetID;
    std::optional<std::string> pickedSelectItemID;
    platform::db::DatabaseList<QZStringEntity> selectedIds;
    bool skipped = false;

    static const platform::db::ObjectSchema& schema();
    const JSONKeyPathTable& JSONKeyPathsByPropertyKey() const override;
};

}  // namespace mirevan
