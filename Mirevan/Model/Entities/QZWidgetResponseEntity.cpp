#include <Mirevan/Model/Entities/QZWidgetResponseEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZWidgetResponseEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZWidgetResponseEntity>(
        "QZWidgetResponseEntity",
        {{"id", &QZWidgetResponseEntity::id},
         {"widgetID", &QZWidgetResponseEntity::widgetID},
         {"pickedSelectItemID", &QZWidgetResponseEntity::pickedSelectItemID},
         {"selectedIds", &QZWidgetResponseEntity::selectedIds},
         {"skipped", &QZWidgetResponseEntity::skipped}},
        "id");
    return schema;
}

const JSONKeyPathTable& QZWidgetResponseEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &QZWidgetResponseEntity::id),
        key("widgetID", "widget_id", &QZWidgetResponseEntity::widgetID),
        key("pickedSelectItemID", "selected_item_id", &QZWidgetResponseEntity::pickedSelectItemID),
        key("selectedIds", "selected_item_ids", &QZWidgetResponseEntity::selectedIds),
        key("skipped", "skipped", &QZWidgetResponseEntity::skipped),
    };
    return table;
}

}  // namespace mirevan
