#include <Mirevan/Model/Entities/QZMessageReactionEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

namespace mirevan {

const platform::db::ObjectSchema& QZMessageReactionEntity::schema() {
    static const auto schema = platform::db::ObjectSchema::of<QZMessageReactionEntity>(
        "QZMessageReactionEntity",
        {{"messageId", &QZMessageReactionEntity::messageId},
         {"reaction", &QZMessageReactionEntity::reaction}},
        "messageId");
    return schema;
}

const JSONKeyPathTable& QZMessageReactionEntity::JSONKeyPathsByPropertyKey() const {
    using namespace mapping;
    static const JSONKeyPathTable table = {
        key("messageId", "message_id", &QZMessageReactionEntity::messageId),
    };
    return table;
}

}  // namespace mirevan
