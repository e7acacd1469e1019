#include <Mirevan/Model/Entities/QZReminderEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZReminderEntity::schema() {
    static const auto schema =
        platform::db::ObjectSchema::of<QZReminderEntity>("QZReminderEntity",
                                                         {{"id", &QZReminderEntity::id},
                                                          {"startTime", &QZReminderEntity::startTime},
                                                          {"endTime", &QZReminderEntity::endTime},
                                                          {"type", &QZReminderEntity::type}},
                                                         "id");
    return schema;
}

const JSONKeyPathTable& QZReminderEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("id", "id", &QZReminderEntity::id),
        key("startTime", "start_time", &QZReminderEntity::startTime),
        key("endTime", "end_time", &QZReminderEntity::endTime),
        key("type", "type", &QZReminderEntity::type),
    };
    return table;
}

}  // namespace mirevan
