#include <Mirevan/Model/Entities/QZBotMoodEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZBotMoodEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::embedded<QZBotMoodEntity>(
        "QZBotMoodEntity", {{"hapinness", &QZBotMoodEntity::hapinness},
                            {"moodDescription", &QZBotMoodEntity::moodDescription},
                            {"moodTitle", &QZBotMoodEntity::moodTitle},
                            {"namedMoodTitle", &QZBotMoodEntity::namedMoodTitle},
                            {"animationId", &QZBotMoodEntity::animationId},
                            {"dayCounter", &QZBotMoodEntity::dayCounter}});
    return schema;
}

const JSONKeyPathTable& QZBotMoodEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("hapinness", "happiness_level", &QZBotMoodEntity::hapinness),
        key("moodDescription", "description", &QZBotMoodEntity::moodDescription),
        key("moodTitle", "title", &QZBotMoodEntity::moodTitle),
        key("namedMoodTitle", "title_with_name", &QZBotMoodEntity::namedMoodTitle),
        key("animationId", "animation_id", &QZBotMoodEntity::animationId),
    };
    return table;
}

}  // namespace mirevan
