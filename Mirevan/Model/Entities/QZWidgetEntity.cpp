#include <Mirevan/Model/Entities/QZWidgetEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZWidgetEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<QZWidgetEntity>(
        "QZWidgetEntity", {{"id", &QZWidgetEntity::id},
                           {"type", &QZWidgetEntity::type},
                           {"title", &QZWidgetEntity::title},
                           {"items", &QZWidgetEntity::items},
                           {"shuffle", &QZWidgetEntity::shuffle},
                           {"maximumPartySize", &QZWidgetEntity::maximumPartySize},
                           {"multipleSelection", &QZWidgetEntity::multipleSelection},
                           {"minItemSelected", &QZWidgetEntity::minItemSelected},
                           {"maxItemSelected", &QZWidgetEntity::maxItemSelected},
                           {"skipEnabled", &QZWidgetEntity::skipEnabled},
                           {"skipButtonName", &QZWidgetEntity::skipButtonName},
                           {"briefMission", &QZWidgetEntity::briefMission}});
    return schema;
}

const JSONKeyPathTable& QZWidgetEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &QZWidgetEntity::id),
        named("type", "type", &QZWidgetEntity::type, QZStringToWidgetTypeTransformerName),
        key("title", "title", &QZWidgetEntity::title),
        key("items", "items", &QZWidgetEntity::items),
        key("shuffle", "shuffle", &QZWidgetEntity::shuffle),
        key("maximumPartySize", "maximum_size", &QZWidgetEntity::maximumPartySize),
        key("multipleSelection", "multiple_selection", &QZWidgetEntity::multipleSelection),
        key("minItemSelected", "min_item_selected", &QZWidgetEntity::minItemSelected),
        key("maxItemSelected", "max_item_selected", &QZWidgetEntity::maxItemSelected),
        key("skipEnabled", "skip_enabled", &QZWidgetEntity::skipEnabled),
        key("skipButtonName", "skip_button_name", &QZWidgetEntity::skipButtonName),
        key("briefMission", "mission", &QZWidgetEntity::briefMission),
    };
    return table;
}

}  // namespace mirevan
